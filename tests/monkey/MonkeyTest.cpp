// Random play of the real game from its start-up: taps, drags, several fingers at once, the back key
// and trips to the background, for a bounded number of game frames per seed, so a run plays the same
// game on every machine and in every build. Every second of game time the puzzle
// state must still be one the game can reach: each flag within its listed values, and the item
// panel showing exactly the items the progress store holds. The sanitizers of the test build turn
// any memory fault on the way into a failure.
//
// ESCAPE_MONKEY_FRAMES sets the game frames per seed (default 180000: 50 minutes of play).

#include "app/AppFixture.h"

#include "inventory/UINodeItemPanel.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The largest value each flag 1..27 takes in a game; every flag starts at 0 or above.
constexpr int kFlagMaximum[CSettings::GameFlgCount + 1] = {
    0, // no flag 0
    1, 2, 2, 2, 3, 2, 4, 0, 3, 2, // 1..10
    3, 4, 1, 3, 1, 7, 7, 7, 3, 2, // 11..20
    1, 2, 9, 9, 4, 1, 0, // 21..27
};
constexpr int kItemCount = 15;

// Points worth hitting more often than chance would: the title's new-game button and its "yes",
// the key bar, the item row and the middle of the wall.
struct Spot {
    float x;
    float y;
};
constexpr Spot kSpots[] = {
    { 88, 326 }, { 104, 297 }, { 55, 326 }, { 160, 326 }, { 265, 326 },
    { 30, 375 }, { 82, 375 }, { 134, 375 }, { 186, 375 }, { 238, 375 }, { 160, 184 },
};

long framesPerSeed()
{
    if (char const* text = std::getenv("ESCAPE_MONKEY_FRAMES"))
        if (long frames = std::atol(text); frames > 0)
            return frames;
    return 180000;
}

void collectPanels(engine::Node* node, std::vector<UINodeItemPanel*>& panels)
{
    if (auto* panel = dynamic_cast<UINodeItemPanel*>(node))
        panels.push_back(panel);
    for (engine::Node* child : node->getChildren())
        collectPanels(child, panels);
}

class Monkey : public AppFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_random.seed(GetParam());
    }

    void TearDown() override
    {
        m_application.reset();
        AppFixture::TearDown();
    }

    void launch()
    {
        m_application = std::make_unique<AppDelegate>();
        director().setFrameSize({ 320, 480 });
        m_application->initSurfaceAttributes();
        ASSERT_TRUE(m_application->applicationDidFinishLaunching());
        // Start-up seeds the game's draws from the clock; a seed of our own makes a run repeatable.
        engine::seedRandom(GetParam());
    }

    int below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    float between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_random); }

    Spot somewhere()
    {
        switch (below(4)) {
        case 0: {
            Spot spot = kSpots[below(static_cast<int>(std::size(kSpots)))];
            return { spot.x + between(-6, 6), spot.y + between(-6, 6) };
        }
        case 1:
            return { between(0, 320), between(64, 304) };
        default:
            // Now and then just outside the screen, as a finger sliding off the edge reports.
            return { between(-8, 328), between(-8, 488) };
        }
    }

    // Runs whole frames, checking the puzzle state at every full second of game time.
    void run(int count)
    {
        for (int i = 0; i < count && !HasFailure(); ++i) {
            frames(1);
            if (++m_frame % 60 == 0)
                checkState();
        }
    }

    void note(std::string action)
    {
        m_recent.push_back("frame " + std::to_string(m_frame) + ": " + std::move(action));
        if (m_recent.size() > 24)
            m_recent.pop_front();
    }

    std::string recent() const
    {
        std::ostringstream text;
        text << "seed " << GetParam() << ", the last actions:\n";
        for (std::string const& line : m_recent)
            text << "  " << line << "\n";
        return text.str();
    }

    void checkState()
    {
        CSettings* settings = CSettings::sharedSettings();
        for (int flag = 1; flag <= CSettings::GameFlgCount; ++flag) {
            int value = settings->GetGameFlg(flag);
            ASSERT_TRUE(value >= 0 && value <= kFlagMaximum[flag])
                << "flag " << flag << " holds " << value << " at game second " << m_frame / 60 << "; " << recent();
        }
        for (int flag = 1; flag <= CSettings::GameFlgCount; ++flag)
            m_flagValuesSeen[static_cast<size_t>(flag)] |= 1u << settings->GetGameFlg(flag);
        std::vector<int> stored = settings->m_item;
        m_mostItems = std::max(m_mostItems, stored.size());
        for (int id : stored)
            ASSERT_TRUE(id >= 1 && id <= kItemCount) << "item " << id << " in the store; " << recent();
        std::sort(stored.begin(), stored.end());
        ASSERT_EQ(std::adjacent_find(stored.begin(), stored.end()), stored.end()) << "an item carried twice; " << recent();

        engine::Scene* scene = director().getRunningScene();
        if (!scene)
            return;
        std::vector<UINodeItemPanel*> panels;
        collectPanels(scene, panels);
        for (UINodeItemPanel* panel : panels) {
            // Each cell of the first half has a twin in the second; the first half is the list.
            std::vector<int> shown;
            for (size_t index = 0; index < panel->m_cells.size() / 2; ++index)
                if (int tag = panel->m_cells[index]->getTag(); tag >= 1 && tag <= kItemCount)
                    shown.push_back(tag);
            std::sort(shown.begin(), shown.end());
            ASSERT_EQ(shown, stored) << "the item panel and the store differ at game second " << m_frame / 60 << "; " << recent();
        }
        ++m_checks;
        if (!panels.empty())
            ++m_checksInGame;
    }

    // One random thing a player (or a phone) might do, then the frames it takes.
    void act()
    {
        int const roll = below(100);
        if (roll < 45) {
            Spot at = somewhere();
            note("tap " + describe(at));
            tap(at.x, at.y);
            run(below(40));
        } else if (roll < 60) {
            Spot from = somewhere();
            Spot to = somewhere();
            note("drag " + describe(from) + " to " + describe(to));
            touchDown(1, from.x, from.y);
            run(1);
            int steps = 1 + below(8);
            for (int step = 1; step <= steps; ++step) {
                float t = static_cast<float>(step) / static_cast<float>(steps);
                touchMove(1, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
                run(1 + below(3));
            }
            touchUp(1, to.x, to.y);
            run(1 + below(20));
        } else if (roll < 72) {
            // Two or three fingers, lifted in any order, some while others move.
            int fingers = 2 + below(2);
            std::vector<Spot> at(static_cast<size_t>(fingers));
            std::string what = "fingers";
            for (int finger = 0; finger < fingers; ++finger) {
                at[static_cast<size_t>(finger)] = somewhere();
                what += " " + describe(at[static_cast<size_t>(finger)]);
                touchDown(finger + 1, at[static_cast<size_t>(finger)].x, at[static_cast<size_t>(finger)].y);
                run(below(3));
            }
            note(what);
            std::vector<int> order(static_cast<size_t>(fingers));
            for (int finger = 0; finger < fingers; ++finger)
                order[static_cast<size_t>(finger)] = finger;
            std::shuffle(order.begin(), order.end(), m_random);
            for (int finger : order) {
                Spot& spot = at[static_cast<size_t>(finger)];
                touchMove(finger + 1, spot.x + between(-20, 20), spot.y + between(-20, 20));
                run(below(2));
                touchUp(finger + 1, spot.x, spot.y);
                run(below(3));
            }
            run(1);
        } else if (roll < 80) {
            note("back");
            releaseKey(6);
            run(1 + below(30));
        } else if (roll < 83) {
            note("background and back");
            m_application->applicationDidEnterBackground();
            run(below(10));
            m_application->applicationWillEnterForeground();
            run(1 + below(10));
        } else {
            int wait = 1 + below(90);
            note("wait " + std::to_string(wait) + " frames");
            run(wait);
        }
    }

    static std::string describe(Spot at)
    {
        return std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
    }

    std::unique_ptr<AppDelegate> m_application;
    std::mt19937 m_random;
    std::deque<std::string> m_recent;
    long m_frame { 0 };
    int m_checks { 0 };
    int m_checksInGame { 0 };
    // How far the play got: the values each flag was seen with (one bit per value), the most items at once.
    std::array<unsigned, CSettings::GameFlgCount + 1> m_flagValuesSeen {};
    size_t m_mostItems { 0 };
};

TEST_P(Monkey, RandomPlayKeepsEveryFlagAndItemConsistent)
{
    launch();
    ASSERT_FALSE(HasFailure());
    long const budget = framesPerSeed();
    while (m_frame < budget && !HasFailure())
        act();
    run(60);
    RecordProperty("game_seconds", static_cast<int>(m_frame / 60));
    RecordProperty("checks_in_game", m_checksInGame);
    int flagValues = 0;
    int possible = 0;
    for (int flag = 1; flag <= CSettings::GameFlgCount; ++flag) {
        flagValues += std::popcount(m_flagValuesSeen[static_cast<size_t>(flag)]);
        possible += kFlagMaximum[flag] + 1;
    }
    std::printf("monkey: seed %u: %ld game seconds, %d checks, %d on the game screen, %d of %d flag values seen, up to %zu items\n",
        GetParam(), m_frame / 60, m_checks, m_checksInGame, flagValues, possible, m_mostItems);
    EXPECT_GT(m_checks, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(1u, 2u, 3u, 4u));

}
