/*
 * Drives the room set, the four walls and the turning between them, through a small stage layer
 * and checks state, positions, draw commands, flags and sounds. A test stores a wall number,
 * builds the stage, then turns, taps or steps time; requests leaving the room set end in a
 * recording screen, while items go to the shared store. The curtain flag runs through many cases:
 * 0 is closed, 1 open, 2 open with the walk complete, 3 panel revealed. The settings are shared by
 * the whole program, so flags must be put in place before the behaviour that reads them.
 */
#include "app/MainAtlasRegions.h"
#include "game/GameMainLayerRoomNode.h"

#include "game/GameMainLayerRoomDelegate.h"
#include "rooms/GameFlag.h"
#include "rooms/GameMainLayerRoomNode1.h"
#include "rooms/GameMainLayerRoomNode2.h"
#include "rooms/GameMainLayerRoomNode3.h"
#include "rooms/GameMainLayerRoomNode4.h"
#include "rooms/CloseUpTest.h"
#include "rooms/WallTestStage.h"
#include "rooms/closeups/RoomNodeZoomEventBase.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <map>
#include <typeinfo>

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;
using Room = GameMainLayerRoomNode;

namespace {

constexpr int kNext = Room::ScrollNext;
constexpr int kPrevious = Room::ScrollPrevious;

// Stands in for the game screen: records every request of the room set; items go to the store.
class TestScreen : public GameMainLayerRoomDelegate {
public:
    // The tests see 1 arrive when a wall is zoomed and 0 when the room is back at the whole wall.
    void GameMainLayerRoomDelegateChangeState(int state) override { states.push_back(state); }
    void GameMainLayerRoomDelegateGetItem(int item) override { CSettings::sharedSettings()->AddItem(item); }
    void GameMainLayerRoomDelegateDeleteItem(int item) override { CSettings::sharedSettings()->DeleteItem(item); }
    void GameMainLayerRoomDelegatePushKey(int key) override { keys.push_back(key); }
    bool GameMainLayerRoomDelegateIsEquipItem(int item) override { return item == selectedItem; }
    void GameMainLayerRoomDelegateSetEnableKey(int key, bool enable) override
    {
        // The list keeps order and repeats, so a test can count switches; the map keeps just the
        // latest value for a key.
        keySwitches.emplace_back(key, enable);
        keyEnabled[key] = enable;
    }
    void GameMainLayerRoomDelegatePlayEnding() override { ++endings; }

    std::vector<int> states;
    std::vector<int> keys;
    std::vector<std::pair<int, bool>> keySwitches;
    std::map<int, bool> keyEnabled;
    int selectedItem { 0 };
    int endings { 0 };
};

// The game screen's part around the room set: the first finger goes to it, and it ticks each frame.
class RoomStageLayer : public engine::Layer {
public:
    static RoomStageLayer* create(GameMainLayerRoomDelegate* screen)
    {
        auto* layer = new RoomStageLayer();
        layer->init();
        layer->autorelease();
        layer->setTouchEnabled(true);
        // The touch and tick handlers below use this pointer without a null check, so it has to be
        // set before the layer gets its first touch or frame.
        layer->m_room = Room::create(screen);
        layer->addChild(layer->m_room, 0);
        layer->scheduleUpdate();
        return layer;
    }
    // front() needs a list with at least one touch; further fingers in the same list are dropped
    // here.
    void ccTouchesBegan(engine::TouchList const& touches) override { m_room->TouchBegan(touches.front()); }
    void ccTouchesEnded(engine::TouchList const& touches) override { m_room->TouchEnded(touches.front()); }
    void update(float dt) override { m_room->tick(dt); }

    Room* m_room { nullptr };
};

class RoomSetTest : public testing_support::WallTest {
protected:
    // Stores the wall number before the room set exists, because the room set takes its first wall
    // from there. The single frame at the end lets the scene start. It replaces m_stage and m_set,
    // so pointers kept from an earlier build must not be used afterwards.
    Room* build(int storedWall = 0)
    {
        CSettings::sharedSettings()->m_currentRoomNo = storedWall;
        auto* scene = engine::Scene::create();
        m_stage = RoomStageLayer::create(&m_screen);
        scene->addChild(m_stage);
        director().runWithScene(scene);
        frames(1);
        m_set = m_stage->m_room;
        return m_set;
    }
    // One whole turn: the set-up frame and the 0.45 s slide.
    void turn(int direction)
    {
        // 0.5 s is 30 frames at 60 a second. The set-up frame and the 27 frames of the slide make
        // 28, which leaves two to spare.
        m_set->Scroll(direction);
        step(0.5f);
    }
    void walk(std::vector<int> const& directions)
    {
        for (int direction : directions)
            turn(direction);
    }
    // A key that was not switched yet gets a new map entry with the value false, so it reads as
    // off.
    bool key2() { return m_screen.keyEnabled[2]; }
    // Positions inside the room set, in the order wall 1 to wall 4. The slide moves the room set
    // itself, so its offset is not part of these numbers.
    std::vector<float> wallXs()
    {
        std::vector<float> xs;
        for (auto const& wall : m_set->m_walls)
            xs.push_back(wall->getPositionX());
        return xs;
    }

    TestScreen m_screen;
    RoomStageLayer* m_stage { nullptr };
    Room* m_set { nullptr };
};

// View points of hotspots on the whole walls.
constexpr Vec2 kWall1Door { 128, 64 + 149 };
constexpr Vec2 kWall1Corner { 289, 64 + 206 };
constexpr Vec2 kWall4Curtain { 224, 64 + 116 };
constexpr Vec2 kWall4Posters { 64, 64 + 108 };

// From wall 4: next, next, previous, next, next, next, back at wall 4.
std::vector<int> const kWalk { kNext, kNext, kPrevious, kNext, kNext, kNext };

}

TEST_F(RoomSetTest, TheStoredWallIsShownAndTheOthersStandAside)
{
    for (int stored = 0; stored < Room::WallCount; ++stored) {
        SCOPED_TRACE(stored);
        build(stored);
        ASSERT_EQ(m_set->m_walls.size(), 4u);
        GameMainLayerRoomNodeBase const& wall1 = *m_set->m_walls[0];
        GameMainLayerRoomNodeBase const& wall2 = *m_set->m_walls[1];
        GameMainLayerRoomNodeBase const& wall3 = *m_set->m_walls[2];
        GameMainLayerRoomNodeBase const& wall4 = *m_set->m_walls[3];
        // typeid on a reference to a polymorphic object gives its real class, so a wall of the
        // wrong class, or in the wrong place of the list, fails here.
        EXPECT_EQ(typeid(wall1), typeid(GameMainLayerRoomNode1));
        EXPECT_EQ(typeid(wall2), typeid(GameMainLayerRoomNode2));
        EXPECT_EQ(typeid(wall3), typeid(GameMainLayerRoomNode3));
        EXPECT_EQ(typeid(wall4), typeid(GameMainLayerRoomNode4));
        for (int index = 0; index < Room::WallCount; ++index) {
            auto const& wall = m_set->m_walls[static_cast<size_t>(index)];
            // The shown wall is centred at x 160; the others wait one wall width of 320 further
            // right, at 480.
            EXPECT_EQ(wall->getPosition(), Vec2(index == stored ? 160 : 480, 296)) << index;
            EXPECT_EQ(wall->getParent(), m_set);
        }
        EXPECT_EQ(m_set->CurrentWall(), m_set->m_walls[static_cast<size_t>(stored)].get());
        relaunch();
    }
}

TEST_F(RoomSetTest, AStoredWallOutsideTheRoomIsReadIntoItAndTurns)
{
    struct Case {
        int stored, shown;
    };
    // The number is wrapped by four into 0 to 3, upwards for negatives: -1 gives 3, 7 gives 3.
    // INT_MIN is a multiple of four and gives 0, while INT_MAX is one less than a multiple and
    // gives 3.
    for (Case c : { Case { -1, 3 }, Case { 4, 0 }, Case { 7, 3 }, Case { INT_MIN, 0 }, Case { INT_MAX, 3 } }) {
        SCOPED_TRACE(c.stored);
        build(c.stored);
        EXPECT_EQ(m_set->m_currentWall, c.shown);
        ASSERT_NE(m_set->CurrentWall(), nullptr) << "a wall is shown before the first turn";
        EXPECT_EQ(m_set->CurrentWall()->getPositionX(), 160);
        // Both ways, so that the overflow of a step down from the lowest integer would show.
        turn(kPrevious);
        // Adding 3 and taking the remainder is one step back without going below zero: from 0 it
        // gives 3. The two turns forward that follow then end one wall past the start.
        EXPECT_EQ(m_set->m_currentWall, (c.shown + 3) % 4);
        turn(kNext);
        turn(kNext);
        EXPECT_EQ(m_set->m_currentWall, (c.shown + 1) % 4);
        // The number out of range has been replaced in the store as well, by the wall reached.
        EXPECT_EQ(CSettings::sharedSettings()->m_currentRoomNo, (c.shown + 1) % 4);
        relaunch();
    }
}

TEST_F(RoomSetTest, TurningWrapsAroundAndIsRemembered)
{
    struct Case {
        int from, direction, to;
    };
    // The first two cases cross the seam between wall 4 and wall 1, one in each direction; the
    // other two turn between inner walls.
    for (Case c : { Case { 3, kNext, 0 }, Case { 0, kPrevious, 3 }, Case { 1, kNext, 2 }, Case { 2, kPrevious, 1 } }) {
        SCOPED_TRACE(c.from);
        build(c.from);
        // Drops what has been heard so far, so that the check at the end sees the sound of this
        // turn alone.
        sounds();
        turn(c.direction);
        EXPECT_EQ(m_set->m_currentWall, c.to);
        EXPECT_EQ(CSettings::sharedSettings()->m_currentRoomNo, c.to);
        EXPECT_EQ(m_set->m_state, Room::StateIdle);
        // The slide moves the whole room set. At its end the set must jump back to the origin
        // while the new wall takes the middle, or the offset would add up from turn to turn.
        EXPECT_EQ(m_set->getPosition(), Vec2(0, 0));
        // Round brackets matter: this is four elements of 480, whereas braces would make two
        // elements, 4 and 480. For a turn to wall index 2 the expectation becomes 480, 480, 160,
        // 480.
        std::vector<float> expected(4, 480);
        expected[static_cast<size_t>(c.to)] = 160;
        EXPECT_EQ(wallXs(), expected);
        EXPECT_THAT(sounds(), ElementsAre("se01"));
        relaunch();
    }
}

TEST_F(RoomSetTest, TheSlideEasesOutOverItsTimeAndIgnoresASecondTurn)
{
    build(0);
    m_set->Scroll(kNext);
    frames(1);
    ASSERT_EQ(m_set->m_state, Room::StateScroll);
    // Laid out to the right of the wall shown, in the direction of the turn.
    EXPECT_THAT(wallXs(), ElementsAre(160, 480, 800, 1120));
    // The current wall changes as the slide begins, so code that reads it during the slide already
    // gets the wall being turned to.
    EXPECT_EQ(m_set->m_currentWall, 1);
    // Not yet stored: that happens when the slide ends.
    EXPECT_EQ(CSettings::sharedSettings()->m_currentRoomNo, 0);

    frames(6);
    float shortlyAfter = m_set->getPositionX();
    // The way covered follows the square root of the elapsed share. Six frames are 0.1 s, a share
    // of 0.222 with root 0.471, so the set stands near -150.8.
    EXPECT_NEAR(shortlyAfter, -320 * std::sqrt((6.0f / 60) / 0.45f), 0.01f);
    EXPECT_TRUE(m_set->IsStateScroll());
    // Neither call may reverse the slide, restart it or wait in a queue: the test still ends on
    // wall index 1.
    m_set->Scroll(kPrevious);
    m_set->Scroll(kNext);
    frames(6);
    // The second stretch of the same length covers less ground than the first.
    EXPECT_LT(m_set->getPositionX() - shortlyAfter, 0);
    // Both distances are negative, so greater means shorter. After 12 frames the set is near
    // -213.3, which makes the second stretch about -62.5 against -150.8 for the first.
    EXPECT_GT(m_set->getPositionX() - shortlyAfter, shortlyAfter);

    // With the 12 slide frames before, this makes 26, or 0.433 s, just short of 0.45 s. The one
    // frame that follows is the 27th and ends the slide.
    frames(14);
    EXPECT_TRUE(m_set->IsStateScroll());
    frames(1);
    EXPECT_EQ(m_set->m_state, Room::StateIdle);
    EXPECT_EQ(m_set->m_currentWall, 1);
    EXPECT_EQ(CSettings::sharedSettings()->m_currentRoomNo, 1);
    EXPECT_THAT(wallXs(), ElementsAre(480, 160, 480, 480));
}

TEST_F(RoomSetTest, TheTurningMarkTurnsTheWayOfTheRoomThenFadesAndGoes)
{
    struct Case {
        int direction;
        float degrees;
    };
    for (Case c : { Case { kNext, 90 }, Case { kPrevious, -90 } }) {
        SCOPED_TRACE(c.direction);
        build(1);
        m_set->Scroll(c.direction);
        frames(1);
        auto children = m_stage->getChildren();
        // The mark is a child of the stage and not of the room set, so the slide does not carry it
        // along. The two children are the room set and the mark.
        ASSERT_EQ(children.size(), 2u);
        // Relies on the mark coming last among the children; its order of 10 is above the room
        // set's 0, which the next check confirms.
        engine::Node* mark = children.back();
        EXPECT_EQ(mark->getZOrder(), 10);
        EXPECT_EQ(mark->getPosition(), Vec2(160, 296));
        EXPECT_EQ(mark->getOpacity(), 127);
        EXPECT_FLOAT_EQ(mark->getScale(), 2);
        // The quarter turn takes as long as the slide. The mark is still there when it ends, and
        // the fade needs part of the next 0.25 s.
        step(0.45f);
        EXPECT_NEAR(mark->getRotation(), c.degrees, 0.01f);
        EXPECT_EQ(m_stage->getChildrenCount(), 2u);
        step(0.25f);
        // The mark has been removed from the stage by now, so the pointer taken above must not be
        // read any more.
        EXPECT_EQ(m_stage->getChildrenCount(), 1u);
        relaunch();
    }
}

TEST_F(RoomSetTest, DrawingIsClippedToTheWallAreaAndMovesWithTheSlide)
{
    build(0);
    frames(1);
    auto const& idle = m_renderer.commands();
    // At least the two clip commands and one drawing between them.
    ASSERT_GE(idle.size(), 3u);
    // get_if gives null when the first command is of another kind, so the check below also proves
    // that the clip starts before anything is drawn.
    auto const* on = std::get_if<engine::RecordingRenderer::ScissorOn>(&idle.front());
    ASSERT_NE(on, nullptr);
    // In height the area runs from 176 to 416, which is 120 to either side of the walls' centre at
    // 296. In width it covers three walls of 320.
    EXPECT_EQ(on->rect, Rect(-320, 176, 960, 240));
    EXPECT_TRUE(std::holds_alternative<engine::RecordingRenderer::ScissorOff>(idle.back()));

    m_set->Scroll(kNext);
    // One set-up frame and six of the slide: the set is near -150.8, so the left edge of the clip
    // should be near -470.8.
    frames(7);
    auto const& sliding = m_renderer.commands();
    on = std::get_if<engine::RecordingRenderer::ScissorOn>(&sliding.front());
    ASSERT_NE(on, nullptr);
    EXPECT_NEAR(on->rect.origin.x, -320 + m_set->getPositionX(), 0.01f);
    EXPECT_EQ(on->rect.origin.y, 176);
    // The turning mark belongs to the screen and is drawn after the clip has ended.
    ASSERT_GE(sliding.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<engine::RecordingRenderer::ScissorOff>(sliding[sliding.size() - 2]));
    EXPECT_TRUE(std::holds_alternative<engine::QuadCommand>(sliding.back()));
}

TEST_F(RoomSetTest, ACloseUpOpenedOnAWallIsDrawnInsideTheClip)
{
    build(3);
    // The first tap only zooms onto the posters. It takes a second one, at a point of the zoomed
    // view, to open a close-up.
    tap(kWall4Posters.x, kWall4Posters.y);
    step(0.5f);
    ASSERT_EQ(m_set->m_state, Room::StateZoomMode);
    // The upper left poster, in the zoomed view.
    tap(96, 64 + 60);
    step(0.5f);
    GameMainLayerRoomNodeBase* wall = m_set->CurrentWall();
    ASSERT_EQ(wall->m_state, GameMainLayerRoomNodeBase::StateZoomEvent);
    // The close-up hangs on the room set and not on the wall, which is why it falls between the
    // set's clip commands.
    EXPECT_EQ(wall->m_zoomEvent->getParent(), m_set);
    auto const& commands = m_renderer.commands();
    EXPECT_TRUE(std::holds_alternative<engine::RecordingRenderer::ScissorOn>(commands.front()));
    // With no turning mark on the stage, the end of the clip is the very last command.
    EXPECT_TRUE(std::holds_alternative<engine::RecordingRenderer::ScissorOff>(commands.back()));
}

TEST_F(RoomSetTest, AZoomTellsTheScreenAndBackAtTheWholeWallReturnsToIdle)
{
    build(0);
    sounds();
    // The zoom is reported within the tap itself, before its movement has had time to finish.
    tap(kWall1Corner.x, kWall1Corner.y);
    EXPECT_THAT(m_screen.states, ElementsAre(1));
    EXPECT_EQ(m_set->m_state, Room::StateZoomMode);
    step(0.5f);

    // Turning is not possible while zoomed.
    m_set->Scroll(kNext);
    // One frame is enough to expose a turn, since an accepted one has changed the current wall by
    // then.
    frames(1);
    EXPECT_EQ(m_set->m_currentWall, 0);

    // Back from a zoomed wall goes through two waiting states before idle. The screen gets its 0
    // later than the call, so the tap below still finds a single entry.
    m_set->Back();
    EXPECT_EQ(m_set->m_state, Room::StateInitChangeToIdle);
    // Touches are held back until the room is idle again.
    tap(kWall1Corner.x, kWall1Corner.y);
    EXPECT_THAT(m_screen.states, ElementsAre(1));
    step(0.15f);
    EXPECT_EQ(m_set->m_state, Room::StateChangeToIdle);
    // A quarter of a second after Back, both waiting states are over.
    step(0.1f);
    EXPECT_EQ(m_set->m_state, Room::StateIdle);
    EXPECT_THAT(m_screen.states, ElementsAre(1, 0));
    EXPECT_EQ(m_set->CurrentWall()->m_state, GameMainLayerRoomNodeBase::StateIdle);
}

TEST_F(RoomSetTest, TouchesAreHeldBackDuringTheSlide)
{
    build(0);
    // Wall 1 turned backwards leads to wall 4, index 3.
    m_set->Scroll(kPrevious);
    frames(3);
    // Where wall 4's curtain will be once it is shown.
    tap(kWall4Curtain.x, kWall4Curtain.y);
    step(0.5f);
    EXPECT_EQ(m_set->m_currentWall, 3);
    EXPECT_EQ(flag(GameFlag::Curtain), 0);
    // The same point works once the slide is over, which proves that the first tap was lost to the
    // slide and not to a wrong position.
    tap(kWall4Curtain.x, kWall4Curtain.y);
    EXPECT_EQ(flag(GameFlag::Curtain), 1);
}

TEST_F(RoomSetTest, TheWalkFromWall4WithTheCurtainOpenEnablesKey2UntilWall4IsLeft)
{
    build(3);
    setFlag(GameFlag::Curtain, 1);
    // Five of the six turns, visiting the indices 0, 1, 0, 1, 2. The walk does not count before
    // the last turn has brought wall 4 back.
    walk({ kWalk.begin(), kWalk.end() - 1 });
    EXPECT_EQ(flag(GameFlag::Curtain), 1);
    EXPECT_FALSE(key2());
    turn(kWalk.back());
    EXPECT_EQ(m_set->m_currentWall, 3);
    EXPECT_EQ(flag(GameFlag::Curtain), 2);
    EXPECT_TRUE(key2());

    turn(kNext);
    // Leaving wall 4 takes a completed walk back to a merely open curtain, so it has to be walked
    // again from the start.
    EXPECT_EQ(flag(GameFlag::Curtain), 1);
    EXPECT_FALSE(key2());
    // Coming back the short way is not the walk.
    turn(kPrevious);
    EXPECT_EQ(flag(GameFlag::Curtain), 1);
    EXPECT_FALSE(key2());
}

TEST_F(RoomSetTest, OnlyTheWholeWalkWithTheCurtainOpenAndNoItemDroppedCounts)
{
    struct Case {
        char const* what;
        int curtain, item15;
        // The wall the turns start from, and the turns.
        int from;
        std::vector<int> turns;
        // After that many turns a tap hotspot of wall 1 is hit; -1 none.
        int tapAfter;
        bool enabled;
    };
    // This route visits 2, 1, 2, 1, 0 and ends on index 3 like the real walk. Being back at wall 4
    // is therefore not enough; the directions themselves are compared.
    std::vector<int> mirrored { kPrevious, kPrevious, kNext, kPrevious, kPrevious, kPrevious };
    std::vector<int> fromWall3 { kNext };
    // Seven turns in all: one from index 2 into wall 4, then the six of the walk.
    fromWall3.insert(fromWall3.end(), kWalk.begin(), kWalk.end());
    std::vector<Case> const cases {
        { "the walk", 1, 0, 3, kWalk, -1, true },
        { "curtain closed", 0, 0, 3, kWalk, -1, false },
        { "item 15 already dropped", 1, 1, 3, kWalk, -1, false },
        { "a tap hotspot on wall 1 on the way", 1, 0, 3, kWalk, 3, false },
        { "the walk mirrored", 1, 0, 3, mirrored, -1, false },
        // Leaving wall 4 forgets the turns that led there.
        { "from wall 3 into wall 4, then the walk", 1, 0, 2, fromWall3, -1, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch();
        setFlag(GameFlag::Curtain, c.curtain);
        setFlag(GameFlag::CurtainItem, c.item15);
        // Assigns in place, so the address given to the room set stays valid while the records of
        // the previous case are emptied.
        m_screen = {};
        build(c.from);
        for (size_t i = 0; i < c.turns.size(); ++i) {
            if (static_cast<int>(i) == c.tapAfter) {
                // After three turns from wall 4 the room has been at 0, 1 and 0, so wall 1 is
                // shown and its door can be tapped.
                ASSERT_EQ(m_set->m_currentWall, 0);
                tap(kWall1Door.x, kWall1Door.y);
                step(0.5f);
            }
            turn(c.turns[i]);
        }
        EXPECT_EQ(m_set->m_currentWall, 3);
        EXPECT_EQ(key2(), c.enabled);
        // A walk that does not count leaves the flag exactly as it was set up, whether closed or
        // open.
        EXPECT_EQ(flag(GameFlag::Curtain), c.enabled ? 2 : c.curtain);
        relaunch();
    }
}

TEST_F(RoomSetTest, LeavingWall4AlwaysSwitchesKey2Off)
{
    build(3);
    // With these flags the turns are not recorded at all, so the history stays empty even after
    // turns that do not touch wall 4.
    setFlag(GameFlag::CurtainItem, 2);
    setFlag(GameFlag::Curtain, 3);
    turn(kPrevious);
    // The switch off is sent although key 2 was not on, and just once for the turn.
    EXPECT_THAT(m_screen.keySwitches, ElementsAre(std::pair { 2, false }));
    EXPECT_THAT(m_set->m_scrollHistory, IsEmpty());
    turn(kPrevious);
    turn(kNext);
    EXPECT_THAT(m_set->m_scrollHistory, IsEmpty());
    // Leaving wall 4 lowers a 2 to 1, but a revealed panel stays at 3.
    EXPECT_EQ(flag(GameFlag::Curtain), 3);
}

TEST_F(RoomSetTest, TheHistoryKeepsTheLastSevenTurns)
{
    build(0);
    setFlag(GameFlag::Curtain, 1);
    // The eight turns visit 1, 0, 1, 2, 1, 0, 1, 0. They keep clear of wall 4, because leaving it
    // would empty the history.
    std::vector<int> turns { kNext, kPrevious, kNext, kNext, kPrevious, kPrevious, kNext, kPrevious };
    walk(turns);
    EXPECT_EQ(m_set->m_currentWall, 0);
    // With the eighth turn the oldest entry falls out, so the expected list starts at the second
    // turn.
    EXPECT_EQ(m_set->m_scrollHistory, std::vector<int>(turns.begin() + 1, turns.end()));
}

TEST_F(RoomSetTest, TapAndZoomHotspotsRestartTheWalk)
{
    struct Case {
        char const* what;
        int curtain;
        Vec2 at;
        int curtainAfter;
        std::vector<std::pair<int, bool>> keySwitches;
    };
    std::vector<Case> const cases {
        { "tap hotspot, walk complete", 2, kWall1Door, 1, { { 2, false } } },
        { "tap hotspot, panel revealed", 3, kWall1Door, 1, {} },
        { "tap hotspot, curtain open", 1, kWall1Door, 1, {} },
        { "tap hotspot, curtain closed", 0, kWall1Door, 0, {} },
        { "zoom hotspot, walk complete", 2, kWall1Corner, 1, {} },
        { "zoom hotspot, curtain closed", 0, kWall1Corner, 0, {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        m_screen = {};
        build(0);
        // An open curtain makes the two turns below count for the history. The value under test is
        // set after them, so that every case starts with two entries.
        setFlag(GameFlag::Curtain, 1);
        turn(kNext);
        turn(kPrevious);
        ASSERT_EQ(m_set->m_scrollHistory.size(), 2u);
        setFlag(GameFlag::Curtain, c.curtain);
        tap(c.at.x, c.at.y);
        EXPECT_EQ(flag(GameFlag::Curtain), c.curtainAfter);
        // With the curtain closed a hotspot leaves the history alone; from 1 upwards it empties
        // it.
        EXPECT_EQ(m_set->m_scrollHistory.empty(), c.curtain >= 1);
        // The tap hotspot switches key 2 off when it undoes a completed walk. The zoom hotspot
        // undoes it without a switch, as a zoom is reported to the screen as a state of its own.
        EXPECT_EQ(m_screen.keySwitches, c.keySwitches);
        relaunch();
    }
}

TEST_F(RoomSetTest, TheCurtainStaysAsItIsOnceTheWalkIsCompleteOrThePanelRevealed)
{
    // How the curtain came to be as it is before the tap under test.
    enum class Before { Set, Walked, Revealed, RevealedThenZoomed };
    // Curtain and panel are the flags before the wall is built, reacts tells whether the tap moves
    // the curtain, and after is the curtain flag following the tap.
    struct Case {
        char const* what;
        Before before;
        int curtain, panel;
        bool reacts;
        int after;
    };
    Case const cases[] {
        { "closed", Before::Set, 0, 0, true, 1 },
        { "open", Before::Set, 1, 0, true, 0 },
        { "walk complete", Before::Walked, 1, 0, false, 2 },
        { "panel revealed", Before::Revealed, 1, 0, false, 3 },
        // The zoom puts flag 14 back to 1; flag 26 still tells that the panel is revealed.
        { "panel revealed, then a zoom", Before::RevealedThenZoomed, 1, 0, false, 1 },
        { "a store saved so: open, panel revealed", Before::Set, 1, 1, false, 1 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left behind. A dropped item 15 in particular would keep
        // the next walk from counting.
        CSettings::sharedSettings()->InitGameFlg();
        m_screen = {};
        setFlag(GameFlag::Curtain, c.curtain);
        setFlag(GameFlag::CurtainPanel, c.panel);
        build(3);
        // The cast is unchecked and holds because the stage was built with index 3, which is wall
        // 4.
        auto* wall = static_cast<GameMainLayerRoomNode4*>(m_set->CurrentWall());
        if (c.before != Before::Set) {
            walk(kWalk);
            ASSERT_TRUE(key2());
        }
        if (c.before == Before::Revealed || c.before == Before::RevealedThenZoomed) {
            // Back on the whole wall after the walk reveals the panel; the second that follows is
            // for the item to drop.
            m_set->Back();
            step(1.0f);
            ASSERT_EQ(flag(GameFlag::CurtainItem), 1);
        }
        if (c.before == Before::RevealedThenZoomed) {
            tap(kWall4Posters.x, kWall4Posters.y);
            step(0.5f);
            m_set->Back();
            step(0.5f);
            ASSERT_EQ(m_set->m_state, Room::StateIdle);
        }
        std::vector<int> history = m_set->m_scrollHistory;
        bool key2Before = key2();
        sounds();

        tap(kWall4Curtain.x, kWall4Curtain.y);
        EXPECT_EQ(flag(GameFlag::Curtain), c.after);
        EXPECT_EQ(sounds(), c.reacts ? std::vector<std::string> { "se11" } : std::vector<std::string> {});
        // The picture has just two forms: closed for 0, and open for 1, 2 and 3 alike.
        EXPECT_EQ(testing_support::atlasRect(wall->m_curtainSprite),
            c.after == 0 ? atlas::rect("wall4.curtainClosed") : atlas::rect("wall4.curtainOpen"));
        if (c.reacts) {
            EXPECT_THAT(m_set->m_scrollHistory, IsEmpty());
        } else {
            EXPECT_EQ(m_set->m_scrollHistory, history) << "the walk is not restarted";
            EXPECT_EQ(key2(), key2Before);
        }
        // After the walk, Back still reveals the panel.
        if (c.before == Before::Walked) {
            // Shows that the ignored tap has not used up the walk: the flag can still go from 2 to
            // 3.
            m_set->Back();
            EXPECT_EQ(flag(GameFlag::Curtain), 3);
        }
        relaunch();
    }
}

TEST_F(RoomSetTest, BackInWall4AfterTheWalkRevealsThePanelButAZoomFirstUndoesTheWalk)
{
    build(3);
    setFlag(GameFlag::Curtain, 1);
    walk(kWalk);
    ASSERT_TRUE(key2());
    // Remembers the count, so that the check after the zoom can tell that the room set sent no
    // further switch for key 2.
    size_t switches = m_screen.keySwitches.size();
    // A zoom on wall 4 puts the walk back to 1, so zooming out again does not bring key 2 back.
    tap(kWall4Posters.x, kWall4Posters.y);
    step(0.5f);
    EXPECT_EQ(flag(GameFlag::Curtain), 1);
    m_set->Back();
    step(0.5f);
    EXPECT_EQ(m_set->m_state, Room::StateIdle);
    EXPECT_THAT(m_screen.states, ElementsAre(1, 0));
    EXPECT_EQ(m_screen.keySwitches.size(), switches);

    // Walked again; this time Back reveals the panel, and item 15 drops.
    walk(kWalk);
    ASSERT_EQ(flag(GameFlag::Curtain), 2);
    sounds();
    m_set->Back();
    // This Back is spent on the panel. The room does not pass through the states that lead out of
    // a zoom.
    EXPECT_EQ(m_set->m_state, Room::StateIdle);
    EXPECT_EQ(flag(GameFlag::Curtain), 3);
    EXPECT_FALSE(key2());
    step(1.0f);
    EXPECT_EQ(flag(GameFlag::CurtainItem), 1);
    EXPECT_THAT(sounds(), ElementsAre("se04", "se15"));
}

TEST_F(RoomSetTest, ItemsKeysAndTheEndingGoUpToTheScreen)
{
    build(0);
    m_screen.selectedItem = 13;
    m_set->GameMainLayerRoomNodeDelegateGetItem(7);
    m_set->GameMainLayerRoomNodeDelegateGetItem(13);
    m_set->GameMainLayerRoomNodeDelegateDeleteItem(7);
    m_set->GameMainLayerRoomNodeDelegatePushKey(2);
    m_set->GameMainLayerRoomNodeDelegateSetEnableKey(3, false);
    EXPECT_TRUE(m_set->GameMainLayerRoomNodeDelegateIsEquipItem(13));
    EXPECT_FALSE(m_set->GameMainLayerRoomNodeDelegateIsEquipItem(7));
    m_set->GameMainLayerRoomNodeDelegatePlayEnding();
    // Items 7 and 13 were added and 7 taken away again, so one is left in the store.
    EXPECT_THAT(CSettings::sharedSettings()->m_item, ElementsAre(13));
    EXPECT_THAT(m_screen.keys, ElementsAre(2));
    EXPECT_THAT(m_screen.keySwitches, ElementsAre(std::pair { 3, false }));
    EXPECT_EQ(m_screen.endings, 1);
}

TEST_F(RoomSetTest, WallEventsAndTheWallsOwnReturnToIdle)
{
    struct Case {
        int wall;
        bool toIdle;
    };
    // The same event means different things by sender: wall 2 brings the room back to idle, wall 4
    // empties the history, and walls 1 and 3 change neither.
    for (Case c : { Case { 0, false }, Case { 1, true }, Case { 2, false }, Case { 3, false } }) {
        SCOPED_TRACE(c.wall);
        m_screen = {};
        build(c.wall);
        // State and history are forced by hand, so that a return to idle or an emptied history can
        // be told from the state after building.
        m_set->m_state = Room::StateZoomMode;
        m_set->m_scrollHistory = { kNext };
        m_set->GameMainLayerRoomNodeDelegateEventProc(m_set->m_walls[static_cast<size_t>(c.wall)].get(), 0);
        EXPECT_EQ(m_set->m_state, c.toIdle ? Room::StateIdle : Room::StateZoomMode);
        EXPECT_EQ(m_screen.states, c.toIdle ? std::vector<int> { 0 } : std::vector<int> {});
        EXPECT_EQ(m_set->m_scrollHistory.empty(), c.wall == 3);
        relaunch();
    }
    m_screen = {};
    build(0);
    m_set->m_state = Room::StateZoomMode;
    // A null sender matches no wall and must leave the state alone.
    m_set->GameMainLayerRoomNodeDelegateEventProc(nullptr, 0);
    EXPECT_EQ(m_set->m_state, Room::StateZoomMode);
    // The direct request does what the event of wall 2 does: idle again, and a 0 for the screen.
    m_set->GameMainLayerRoomNodeDelegateChangeStateToIdle();
    EXPECT_EQ(m_set->m_state, Room::StateIdle);
    EXPECT_THAT(m_screen.states, ElementsAre(0));
}
