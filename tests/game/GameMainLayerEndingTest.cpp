/*
 * Plays the two ending screens of GameMainLayer without a device: the helpers start the ending and
 * move time on, taps go in at fixed view points, and the tests read the layer's state and what the
 * host and audio recorded. The state goes from StateEnding to StateWaitTap; a tap in the picture
 * then leads through StateEnding2 to StateWaitTap2 when online, or to StateLeaving when offline.
 * The helpers build on each other, startSecondScreen calling startEnding and waitForTaps, so a
 * test calls just the furthest one it needs.
 */
#include "game/GameMainLayer.h"

#include "dialogs/DialogTest.h"
#include "dialogs/ReviewRequestWindow.h"
#include "promo/MyIconAdNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

using engine::Vec2;
using Kind = engine::RecordingAudioBackend::Kind;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Counts the title scenes the game asked for. It outlives a single test, so SetUp sets it back to
// 0, and so does each case of a loop that checks it.
int g_titleScenes = 0;
engine::Scene* MakeTitleScene()
{
    ++g_titleScenes;
    return engine::Scene::create();
}

// View points of the ending screens.
constexpr Vec2 kInPicture { 160, 226 };
// The same height as kInPicture but 65 points further left, so the two differ in x alone.
constexpr Vec2 kLeftOfPicture { 95, 226 };
constexpr Vec2 kShareButton { 134, 352 };
constexpr Vec2 kReviewButton { 214, 352 };
constexpr Vec2 kLink { 160, 200 };
constexpr Vec2 kTitleButton { 160, 396 };

class EndingTest : public testing_support::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        g_titleScenes = 0;
        GameContext::current().screens.titleScene = MakeTitleScene;
        // The share test knows this text again by its start, whatever the game puts in for %s.
        m_host.localized["TweetText2"] = "escaped %s";
        m_host.localized["ReviewRequestWindowName"] = "review_window_en.png";
        m_host.localized["Ending2Text_1"] = "Thank you";
        m_host.localized["Ending2Text_2"] = "More games";
    }

    // The game screen with the first ending screen just built.
    void startEnding()
    {
        m_scene = GameMainLayer::scene();
        runScene(m_scene);
        m_screen = dynamic_cast<GameMainLayer*>(m_scene->getChildren().front());
        // Calls the delegate method directly, so no room has to be played through to reach the
        // ending.
        m_screen->GameMainLayerRoomDelegatePlayEnding();
        frames(2);
        // A failed ASSERT leaves just this helper, not the test that called it; the same goes for
        // the two helpers below.
        ASSERT_EQ(m_screen->m_endingStep, 1);
    }
    // On to the first screen's taps.
    void waitForTaps()
    {
        // Just past the five and a half seconds from which taps count.
        step(5.6f);
        ASSERT_EQ(m_screen->m_state, GameMainLayer::StateWaitTap);
    }
    // Through the first screen, online, to the second one's taps.
    void startSecondScreen()
    {
        m_host.online = true;
        startEnding();
        waitForTaps();
        tapAt(kInPicture);
        step(0.4f);
        ASSERT_EQ(m_screen->m_state, GameMainLayer::StateWaitTap2);
    }
    void tapAt(Vec2 p) { tap(p.x, p.y); }
    std::vector<std::string> music() const { return m_audio->fileNames(Kind::PlayBackgroundMusic); }
    template <typename T> std::vector<T*> childrenOf(engine::Node const* node) const
    {
        // Looks at direct children only, in their order in the node; classes derived from T match
        // too.
        std::vector<T*> found;
        for (engine::Node* child : node->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child))
                found.push_back(typed);
        }
        return found;
    }

    engine::Scene* m_scene { nullptr };
    GameMainLayer* m_screen { nullptr };
};

}

TEST_F(EndingTest, TheMusicStartsAfterHalfASecondAndTapsCountFromFiveAndAHalf)
{
    startEnding();
    ASSERT_NE(m_screen->m_endingBatch, nullptr);
    EXPECT_EQ(m_screen->m_endingBatch->getParent(), m_screen);
    EXPECT_EQ(m_screen->m_endingBatch->getZOrder(), 20);
    ASSERT_NE(m_screen->m_shareButton, nullptr);
    EXPECT_EQ(m_screen->m_shareButton->getPosition(), gl(134, 352));
    EXPECT_EQ(m_screen->m_reviewButton->getPosition(), gl(214, 352));

    // The clock after startEnding, leaving out single frames: 0.45 s is silent, 0.55 s has the
    // music, the tap comes at 4.55 s, 5.3 s still refuses taps and 5.55 s takes them.
    step(0.45f);
    EXPECT_THAT(music(), IsEmpty());
    step(0.1f);
    EXPECT_THAT(music(), ElementsAre("bgm_ending.ogg"));
    EXPECT_FALSE(m_audio->calls.back().loop);
    // Played once, so not taken up for the return from the background.
    EXPECT_EQ(m_screen->GetCurrentBGM(), "");

    step(4.0f);
    // This early tap is dropped, not kept for later: once taps count, the state is StateWaitTap
    // and not already StateEnding2.
    tapAt(kInPicture);
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateEnding);
    step(0.75f);
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateEnding);
    step(0.25f);
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateWaitTap);
    // Both covers have gone by then.
    EXPECT_EQ(m_screen->m_endingBatch->getChildren().size(), 4u);
}

TEST_F(EndingTest, ATapInThePictureLeadsToTheSecondScreenOnlineAndToTheTitleOffline)
{
    struct Case {
        bool online;
        int next;
        int titleScenes;
    };
    for (Case c : { Case { true, GameMainLayer::StateEnding2, 0 }, Case { false, GameMainLayer::StateLeaving, 1 } }) {
        SCOPED_TRACE(c.online);
        g_titleScenes = 0;
        m_host.online = c.online;
        startEnding();
        waitForTaps();
        // A miss changes no state and plays no sound, so the tap has to hit the picture and not
        // just the screen.
        tapAt(kLeftOfPicture);
        EXPECT_EQ(m_screen->m_state, GameMainLayer::StateWaitTap);
        EXPECT_THAT(m_host.effectsPlayed(), IsEmpty());
        tapAt(kInPicture);
        frames(1);
        EXPECT_EQ(m_screen->m_state, c.next);
        EXPECT_THAT(m_host.effectsPlayed(), ElementsAre("se00"));
        EXPECT_EQ(g_titleScenes, c.titleScenes);
        // Without this the second case would still find the "se00" of the first where it expects
        // no effect yet.
        m_host.calls.clear();
    }
}

TEST_F(EndingTest, ShareSendsTheEscapedTextOnlyWhenReleasedOnTheButton)
{
    struct Case {
        Vec2 release;
        size_t shares;
    };
    // 14 points below its lower edge still counts; 14 points right of it does not.
    for (Case c : { Case { { 134, 352 + 18 + 14 }, 1 }, Case { { 134 + 46 + 14, 352 }, 0 } }) {
        // The button reaches 46 points to each side and 18 up and down from (134, 352). Its lower
        // edge is at 370 and the first release at 384; its right edge is at 180 and the second
        // release at 194.
        SCOPED_TRACE(c.shares);
        startEnding();
        waitForTaps();
        touchDown(1, kShareButton.x, kShareButton.y);
        frames(1);
        // Pressing only marks and darkens the button; sharing is decided by where the finger
        // lifts. Both cases must end with the mark and the colour taken back.
        EXPECT_EQ(m_screen->m_pressedButton, m_screen->m_shareButton);
        EXPECT_EQ(m_screen->m_shareButton->getColor(), (engine::Color3B { 128, 128, 128 }));
        touchMove(1, c.release.x, c.release.y);
        touchUp(1, c.release.x, c.release.y);
        frames(1);
        auto shares = m_host.callsTo("SendShareText");
        // Has to be an ASSERT, since shares[0] is read next.
        ASSERT_EQ(shares.size(), c.shares);
        if (c.shares) {
            EXPECT_THAT(testing_support::describe(shares[0].arguments), ElementsAre(testing::StartsWith("escaped "), "<null>"));
        }
        EXPECT_EQ(m_screen->m_pressedButton, nullptr);
        EXPECT_EQ(m_screen->m_shareButton->getColor(), (engine::Color3B { 255, 255, 255 }));
        m_host.calls.clear();
    }
}

TEST_F(EndingTest, TheReviewButtonOpensTheWindowWhichThenTakesEveryTap)
{
    startEnding();
    waitForTaps();
    tapAt(kReviewButton);
    ASSERT_NE(m_screen->m_reviewWindow, nullptr);
    EXPECT_EQ(m_screen->m_reviewWindow->getParent(), m_screen);
    EXPECT_EQ(m_screen->m_reviewWindow->getZOrder(), 20);
    EXPECT_THAT(m_host.effectsPlayed(), ElementsAre("se00"));

    // In the tests above these two points lead on and share, so nothing happening here means the
    // window took the taps.
    tapAt(kInPicture);
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateWaitTap);
    tapAt(kShareButton);
    EXPECT_THAT(m_host.callsTo("SendShareText"), IsEmpty());
}

TEST_F(EndingTest, TheSecondScreenShowsTheTextsTheIconAdAndOnlyItsOwnBatch)
{
    // Goes through the steps of startSecondScreen by hand, to look at the moment between the two
    // screens.
    m_host.online = true;
    startEnding();
    waitForTaps();
    tapAt(kInPicture);
    frames(2);
    // The first screen fades to the second one's colour before it goes.
    ASSERT_EQ(m_screen->m_state, GameMainLayer::StateEnding2);
    // The step still says 1 while the state is already StateEnding2: the first screen's nodes stay
    // until the fade is over.
    EXPECT_EQ(m_screen->m_endingStep, 1);
    // One child more than the four left once both covers have gone.
    EXPECT_EQ(m_screen->m_endingBatch->getChildren().size(), 5u);
    step(0.4f);
    ASSERT_EQ(m_screen->m_state, GameMainLayer::StateWaitTap2);

    auto batches = childrenOf<engine::SpriteBatchNode>(m_screen);
    // Exactly one batch, so the first screen's has been removed and m_endingBatch points to the
    // new one. The share button went with the old batch, and its pointer must be null.
    ASSERT_THAT(batches, ElementsAre(m_screen->m_endingBatch));
    EXPECT_EQ(m_screen->m_shareButton, nullptr);
    ASSERT_NE(m_screen->m_iconAdNode, nullptr);
    EXPECT_EQ(m_screen->m_iconAdNode->getZOrder(), 20);
    EXPECT_EQ(m_screen->m_iconAdNode->m_position, Vec2(160, 312));
    EXPECT_EQ(m_screen->m_iconAdNode->m_groupType, 2);

    auto labels = labelsOf(m_screen);
    ASSERT_EQ(labels.size(), 4u);
    struct Line {
        Vec2 position;
        engine::Color3B colour;
    };
    // Each text is two labels, a black one at view height 84 - 2 = 82 and a white one at 84. The
    // black one comes first, so labels 0 and 1 are the first text, 2 and 3 the second.
    Line expected[] = {
        { gl(160, 84 - 2), { 0, 0, 0 } },
        { gl(160, 84), { 255, 255, 255 } },
        { gl(160, 116 - 2), { 0, 0, 0 } },
        { gl(160, 116), { 255, 255, 255 } },
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels[i]->getPosition(), expected[i].position);
        EXPECT_EQ(labels[i]->getColor(), expected[i].colour);
        EXPECT_EQ(labels[i]->getZOrder(), 20);
    }
    EXPECT_EQ(labels[0]->getString(), "Thank you");
    EXPECT_EQ(labels[3]->getString(), "More games");
}

TEST_F(EndingTest, TheLinkAreaOpensThePublishersAppPage)
{
    startSecondScreen();
    // Drops the "se00" of the tap that left the first screen, so the one found below belongs to
    // the link.
    m_host.calls.clear();
    tapAt(kLink);
    auto opened = m_host.callsTo("OpenURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_THAT(testing_support::describe(opened[0].arguments), ElementsAre(testing::EndsWith("/app/")));
    EXPECT_THAT(m_host.effectsPlayed(), ElementsAre("se00"));
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateWaitTap2);
}

TEST_F(EndingTest, TheTitleButtonWorksOnlyOnceFullyShownAndOnRelease)
{
    startSecondScreen();
    m_host.calls.clear();
    // Stops shortly before the button is fully shown; the 0.2 s further down carry it past that
    // point.
    step(1.95f);
    // Still fading in.
    EXPECT_GT(m_screen->m_titleButton->getOpacity(), 0);
    EXPECT_LT(m_screen->m_titleButton->getOpacity(), 255);
    tapAt(kTitleButton);
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateWaitTap2);
    EXPECT_EQ(m_screen->m_pressedButton, nullptr);

    step(0.2f);
    EXPECT_EQ(m_screen->m_titleButton->getOpacity(), 255);
    touchDown(1, kTitleButton.x, kTitleButton.y);
    frames(1);
    EXPECT_EQ(m_screen->m_pressedButton, m_screen->m_titleButton);
    // Holding the button does nothing yet; the title scene is made after the release.
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateWaitTap2);
    EXPECT_EQ(g_titleScenes, 0);
    touchUp(1, kTitleButton.x, kTitleButton.y);
    frames(2);
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateLeaving);
    EXPECT_EQ(g_titleScenes, 1);
    // Just one sound since the calls were cleared, so the tap during the fade was silent as well.
    EXPECT_THAT(m_host.effectsPlayed(), ElementsAre("se00"));
}
