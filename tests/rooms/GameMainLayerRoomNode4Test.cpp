/*
 * Checks a wall with a curtain, four posters and two items to pick up, by building it from flags
 * and then tapping or going back. The Curtain flag leads the main path: taps switch it between 0
 * and 1, and at 2 the back key reveals the panel, sets it to 3 and makes item 15 fall to the
 * floor. The fall is followed frame by frame, so its timing is part of what is checked. The poster
 * tests zoom in first and then follow which close-up owns the touch. Walls take their look from
 * the flags when created, so tests set flags before build().
 */
#include "app/MainAtlasRegions.h"
#include "rooms/GameMainLayerRoomNode4.h"

#include "rooms/CloseUpTest.h"
#include "rooms/GameFlag.h"
#include "rooms/WallTestStage.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUnder.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUnderLeft.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUpper.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUpperLeft.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

#include <cmath>
#include <optional>

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::atlasRect;
using Info = GameMainLayerRoomNodeBase::ClickEventInfo;
using Wall = GameMainLayerRoomNode4;

namespace {

constexpr Rect kCurtainClosed = atlas::rect("wall4.curtainClosed");
constexpr Rect kCurtainOpen = atlas::rect("wall4.curtainOpen");
constexpr Rect kPosterView { 0, 50, 160, 120 };
// A quarter of the wall each way, where the poster view is half. It contains item 6's point (160,
// 32), so that point can be tapped again after the zoom.
constexpr Rect kUpperView { 120, 0, 80, 60 };
// Wall points: the curtain, the two zoom areas, item 6, item 15 on the floor.
constexpr Vec2 kCurtain { 224, 116 };
constexpr Vec2 kPosters { 64, 108 };
constexpr Vec2 kItem6 { 160, 32 };
constexpr Vec2 kItem15OnFloor { 277, 220 };
// Where item 15 stands before and after its fall (wall points (277, 155) and (277, 219)), in the
// wall's node coordinates.
constexpr Vec2 kItem15Hidden { 117, -35 };
// Node x is wall x minus 160 and node y is 120 minus wall y, so (277, 219) gives (117, -99). That
// is 64 points below the hidden place, the distance the fall's timing is based on.
constexpr Vec2 kItem15Landed { 117, -99 };

// Kind and id are both compared because ids are numbered separately for each kind; the posters'
// close-ups use small numbers too.
bool hasPickUp(Wall const* wall, int item)
{
    for (auto const* info : wall->m_clickEvents) {
        if (info->m_kind == Info::KindGetItem && info->m_id == item)
            return true;
    }
    return false;
}

// A plain function for each class, so a case table can hold it as a function pointer. With no
// close-up open the cast of null gives null and the answer is false.
template<typename View>
bool isA(RoomNodeZoomEventBase* view)
{
    return dynamic_cast<View*>(view) != nullptr;
}

// Keeps the wall built last; the tapping helpers use it unchecked, so build() comes before them.
class Wall4Test : public testing_support::WallTest {
protected:
    Wall* build() { return m_wall = show(Wall::create(&m_room)); }
    // A tap on a wall point, wherever the wall's present view shows it.
    void tapOnWall(Vec2 p)
    {
        Vec2 at = viewPointOf(*m_wall, p);
        tap(at.x, at.y);
    }
    void zoomInto(Vec2 area)
    {
        tapOnWall(area);
        step(0.5f);
        // Removes the zoom's own sound, so that the next reading belongs to the next tap.
        sounds();
    }

    Wall* m_wall { nullptr };
};

}

// Sets all four flags in each case, so nothing carries over from the case before and no relaunch
// is needed.
TEST_F(Wall4Test, TheWallIsBuiltFromTheFlags)
{
    struct Case {
        char const* what;
        int item6, curtain, item15, panel;
        bool mark, behind;
        Rect curtainPicture;
        bool item15Shown;
        Vec2 item15At;
        bool item6Offered, item15Offered;
    };
    // Each flag governs its own part. Item 6 is offered at 0 and its mark shown from 1 on. The
    // curtain is drawn closed at 0 and open at 1, 2 and 3. Item 15 is visible and offered at 1
    // alone, but stands at the landing place for each value but 0. The last case shows that the
    // panel follows CurtainPanel and not the curtain.
    Case const cases[] {
        { "new game", 0, 0, 0, 0, false, false, kCurtainClosed, false, kItem15Hidden, true, false },
        { "item 6 taken", 1, 0, 0, 0, true, false, kCurtainClosed, false, kItem15Hidden, false, false },
        { "item 6 used", 2, 1, 0, 0, true, false, kCurtainOpen, false, kItem15Hidden, false, false },
        { "walk complete", 0, 2, 0, 0, false, false, kCurtainOpen, false, kItem15Hidden, true, false },
        { "item 15 on the floor", 1, 3, 1, 1, true, true, kCurtainOpen, true, kItem15Landed, false, true },
        { "item 15 taken", 1, 3, 2, 1, true, true, kCurtainOpen, false, kItem15Landed, false, false },
        { "revealed, curtain closed again", 1, 0, 4, 1, true, true, kCurtainClosed, false, kItem15Landed, false, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        setFlag(GameFlag::HighWallItem, c.item6);
        setFlag(GameFlag::Curtain, c.curtain);
        setFlag(GameFlag::CurtainItem, c.item15);
        setFlag(GameFlag::CurtainPanel, c.panel);
        Wall* wall = build();
        EXPECT_EQ(wall->m_item6Mark->isVisible(), c.mark);
        EXPECT_EQ(wall->m_behindCurtainSprite->isVisible(), c.behind);
        EXPECT_EQ(atlasRect(wall->m_curtainSprite), c.curtainPicture);
        EXPECT_EQ(wall->m_item15Sprite->isVisible(), c.item15Shown);
        EXPECT_EQ(wall->m_item15Sprite->getPosition(), c.item15At);
        EXPECT_EQ(hasPickUp(wall, GameItem::Drawer4Key), c.item6Offered);
        EXPECT_EQ(hasPickUp(wall, GameItem::Drawer6LockPiece), c.item15Offered);
    }
}

TEST_F(Wall4Test, TheSpritesStandAtTheirPlacesInDrawingOrder)
{
    Wall* wall = build();
    auto const& children = wall->m_batchNode->getChildren();
    // Guards the indexing below: with fewer children it would read past the end.
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(atlasRect(static_cast<engine::Sprite*>(children[0])), atlas::rect("wall4.background"));
    EXPECT_EQ(children[0]->boundingBox(), Rect(-160, -120, 320, 240));
    EXPECT_EQ(children[1], wall->m_behindCurtainSprite);
    EXPECT_EQ(children[2], wall->m_item15Sprite);
    // Drawn after the panel and item 15, the curtain covers them; moved earlier in the list, it
    // would leave them in front.
    EXPECT_EQ(children[3], wall->m_curtainSprite);
    EXPECT_EQ(children[4], wall->m_item6Mark);
    EXPECT_EQ(wall->m_behindCurtainSprite->boundingBox(), Rect(0, -26, 128, 80));
    // The middle of this box is (105 + 12, -44 + 9) = (117, -35), the hidden place from which the
    // fall starts.
    EXPECT_EQ(wall->m_item15Sprite->boundingBox(), Rect(105, -44, 24, 18));
    EXPECT_EQ(wall->m_curtainSprite->boundingBox(), Rect(0, -46, 128, 100));
    EXPECT_EQ(wall->m_item6Mark->boundingBox(), Rect(-2, 86, 4, 4));
    EXPECT_EQ(atlasRect(wall->m_behindCurtainSprite), atlas::rect("wall4.behindCurtain"));
    // Item 15 uses the atlas region named for the other wall's lock mark, so a change to that
    // region shows here as well.
    EXPECT_EQ(atlasRect(wall->m_item15Sprite), atlas::rect("wall3.lockMark"));
    EXPECT_EQ(atlasRect(wall->m_item6Mark), atlas::rect("wall4.item6Mark"));
}

// Taps switch the flag between 0 and 1 and the picture with it. From 2 on the curtain stays open
// and a tap causes no sound and no room event.
TEST_F(Wall4Test, TheCurtainOpensAndClosesOnTapsUntilTheWalkIsDone)
{
    Wall* wall = build();
    tapOnWall(kCurtain);
    EXPECT_EQ(flag(GameFlag::Curtain), 1);
    EXPECT_EQ(atlasRect(wall->m_curtainSprite), kCurtainOpen);
    EXPECT_THAT(sounds(), ElementsAre("se11"));
    EXPECT_THAT(m_room.events, ElementsAre(0)) << "the room set empties its direction history";
    EXPECT_THAT(m_room.tapEvents, ElementsAre(2));
    tapOnWall(kCurtain);
    EXPECT_EQ(flag(GameFlag::Curtain), 0);
    EXPECT_EQ(atlasRect(wall->m_curtainSprite), kCurtainClosed);
    EXPECT_THAT(sounds(), ElementsAre("se11"));

    for (int curtain : { 2, 3 }) {
        SCOPED_TRACE(curtain);
        setFlag(GameFlag::Curtain, curtain);
        m_room.events.clear();
        wall = build();
        tapOnWall(kCurtain);
        EXPECT_EQ(flag(GameFlag::Curtain), curtain);
        EXPECT_EQ(atlasRect(wall->m_curtainSprite), kCurtainOpen);
        EXPECT_THAT(sounds(), IsEmpty());
        EXPECT_THAT(m_room.events, IsEmpty());
    }
}

// Runs the reveal from the back key to the item in hand. Back() returns false here because the
// press was spent on the reveal and not on a step back.
TEST_F(Wall4Test, BackAfterTheWalkRevealsThePanelAndDropsItem15)
{
    setFlag(GameFlag::Curtain, 2);
    Wall* wall = build();
    wall->ChangedToStateIdle();
    EXPECT_THAT(m_room.keySwitches, ElementsAre(std::pair(2, true)));

    EXPECT_FALSE(wall->Back());
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_EQ(flag(GameFlag::Curtain), 3);
    EXPECT_EQ(flag(GameFlag::CurtainPanel), 1);
    EXPECT_FALSE(m_room.keyEnabled[2]);
    EXPECT_TRUE(wall->m_behindCurtainSprite->isVisible());
    EXPECT_EQ(wall->m_state, GameMainLayerRoomNodeBase::StateIdle);

    // Half a second later item 15 drops: eased in, "se15" as it lands, then a small bounce.
    struct Seen {
        // The moments of the fall in the order they must happen; each is filled once and needs the
        // one before it.
        std::optional<double> drop, land, bounceTop, settled;
        float halfwayDrop { 0 };
    } seen;
    constexpr double frame = 1.0 / 60;
    // Ninety frames are 1.5 s, enough for the expected 0.5 s wait, 0.4 s fall and two bounce
    // halves of 0.1 s, 1.1 s in all.
    for (int index = 1; index <= 90; ++index) {
        frames(1);
        double time = index * frame;
        Vec2 at = wall->m_item15Sprite->getPosition();
        // The flag turns to 1 when the fall starts, not when it ends, so the item is visible and
        // can be picked up while still in the air.
        if (!seen.drop && flag(GameFlag::CurtainItem) == 1) {
            seen.drop = time;
            EXPECT_TRUE(wall->m_item15Sprite->isVisible());
            EXPECT_TRUE(hasPickUp(wall, GameItem::Drawer6LockPiece));
        }
        // Samples the distance once, about halfway through the 0.4 s fall. The limit sits just
        // under 0.2 s so that rounding in the frame times cannot push the sample a frame later.
        if (seen.drop && !seen.land && time - *seen.drop >= 0.195 && seen.halfwayDrop == 0)
            seen.halfwayDrop = kItem15Hidden.y - at.y;
        std::vector<std::string> played = sounds();
        if (!played.empty()) {
            EXPECT_THAT(played, ElementsAre("se15"));
            // Fails if the landing sound comes a second time, for instance after the bounce.
            EXPECT_FALSE(seen.land);
            seen.land = time;
            EXPECT_EQ(at.x, kItem15Landed.x);
            EXPECT_NEAR(at.y, kItem15Landed.y, 1.5) << "at most a frame into the bounce";
        }
        // 8 points up, give or take the part of a frame already on the way back.
        if (seen.land && !seen.bounceTop && at.y >= kItem15Landed.y + 6.5f)
            seen.bounceTop = time;
        if (seen.bounceTop && !seen.settled && std::abs(at.y - kItem15Landed.y) < 0.01f)
            seen.settled = time;
    }
    // The times are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(seen.drop && seen.land && seen.bounceTop && seen.settled);
    constexpr double slack = 2 * frame;
    EXPECT_NEAR(*seen.drop, 0.5, slack);
    // A fall of 64 points: (64 x 0.125)^(1/3) x 0.2 s.
    EXPECT_NEAR(*seen.land - *seen.drop, 0.4, slack);
    EXPECT_LT(seen.halfwayDrop, 27) << "eased in: slower at the start (a plain move is past 30)";
    EXPECT_GT(seen.halfwayDrop, 10);
    EXPECT_NEAR(*seen.bounceTop - *seen.land, 0.1, slack);
    EXPECT_NEAR(*seen.settled - *seen.bounceTop, 0.1, slack);
    // A wall built now, with the item on the floor, draws it just where the fall ended.
    Vec2 settledAt = wall->m_item15Sprite->getPosition();
    // The animated end and the position set at creation come from different paths; if they
    // differed, the item would jump when the wall is rebuilt.
    EXPECT_EQ(Wall::create(&m_room)->m_item15Sprite->getPosition(), settledAt);

    tapOnWall(kItem15OnFloor);
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_THAT(m_room.itemsGiven, ElementsAre(GameItem::Drawer6LockPiece));
    EXPECT_EQ(flag(GameFlag::CurtainItem), 2);
    EXPECT_FALSE(wall->m_item15Sprite->isVisible());
    EXPECT_FALSE(hasPickUp(wall, GameItem::Drawer6LockPiece));
}

TEST_F(Wall4Test, BackRevealsNothingWithoutTheWalkOrWhileTheWallMoves)
{
    for (int curtain : { 0, 1, 3 }) {
        SCOPED_TRACE(curtain);
        setFlag(GameFlag::Curtain, curtain);
        Wall* wall = build();
        wall->ChangedToStateIdle();
        EXPECT_TRUE(wall->Back()) << "the base's step back";
        EXPECT_THAT(sounds(), ElementsAre("se01"));
        EXPECT_EQ(flag(GameFlag::Curtain), curtain);
        EXPECT_EQ(flag(GameFlag::CurtainPanel), 0);
        // Curtain at 3 means the reveal has already happened, so Back() must act as usual and
        // leave key 2 alone, just as at 0 and 1.
        EXPECT_THAT(m_room.keySwitches, IsEmpty());
    }

    // The back key can still be lit for a moment after a zoom; the zoom-out must end first.
    setFlag(GameFlag::Curtain, 2);
    Wall* wall = build();
    zoomInto(kPosters);
    EXPECT_TRUE(wall->Back());
    // The first Back() starts the zoom-out and this one comes while it runs. The reveal returns
    // false as well, so the return value cannot tell the two apart and the flags are checked.
    EXPECT_FALSE(wall->Back());
    EXPECT_EQ(flag(GameFlag::Curtain), 2);
    EXPECT_EQ(flag(GameFlag::CurtainPanel), 0);
    step(0.5f);
    EXPECT_FALSE(wall->Back());
    EXPECT_EQ(flag(GameFlag::Curtain), 3);
}

// Reaching the idle state switches key 2 on when the flag is exactly 2; for 0, 1 and 3 the wall
// sends no key change of its own.
TEST_F(Wall4Test, TheBackKeyStaysOnAfterAZoomOnlyWhileTheWalkIsComplete)
{
    for (int curtain : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(curtain);
        setFlag(GameFlag::Curtain, curtain);
        m_room.keySwitches.clear();
        build()->ChangedToStateIdle();
        if (curtain == 2)
            EXPECT_THAT(m_room.keySwitches, ElementsAre(std::pair(2, true)));
        else
            EXPECT_THAT(m_room.keySwitches, IsEmpty());
    }
}

// The first tap on the item's point just zooms in, and the second, at the same wall point, picks
// it up.
TEST_F(Wall4Test, ItemSixIsTakenFromTheZoomedUpperArea)
{
    Wall* wall = build();
    tapOnWall(kItem6);
    EXPECT_THAT(m_room.itemsGiven, IsEmpty()) << "not from the whole wall";
    step(0.5f);
    sounds();
    EXPECT_EQ(wall->m_viewRect, kUpperView);

    tapOnWall(kItem6);
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_THAT(m_room.itemsGiven, ElementsAre(GameItem::Drawer4Key));
    EXPECT_EQ(flag(GameFlag::HighWallItem), 1);
    EXPECT_TRUE(wall->m_item6Mark->isVisible());
    tapOnWall(kItem6);
    EXPECT_THAT(m_room.itemsGiven, ElementsAre(GameItem::Drawer4Key)) << "taken once";
}

TEST_F(Wall4Test, EachPosterOpensItsCloseUpAndATapOnAnotherSwitchesAtOnce)
{
    struct Case {
        char const* what;
        Vec2 at;
        int id;
        bool (*is)(RoomNodeZoomEventBase*);
    };
    // The order matters: the upper left poster comes last because the tap after the loop expects
    // it to be the open one.
    Case const cases[] {
        { "upper right", { 80, 86 }, 1, isA<RoomNodeZoomEventPosterUpper> },
        { "lower left", { 48, 130 }, 4, isA<RoomNodeZoomEventPosterUnderLeft> },
        { "lower right", { 80, 130 }, 2, isA<RoomNodeZoomEventPosterUnder> },
        { "upper left", { 48, 86 }, 3, isA<RoomNodeZoomEventPosterUpperLeft> },
    };
    Wall* wall = build();
    zoomInto(kPosters);
    ASSERT_EQ(wall->m_viewRect, kPosterView);

    engine::Ref<RoomNodeZoomEventBase> previous;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        tapOnWall(c.at);
        RoomNodeZoomEventBase* view = wall->m_zoomEvent.get();
        ASSERT_TRUE(c.is(view));
        // The close-up hangs on the layer's room node and not on the wall, so the wall's zoom does
        // not scale it.
        EXPECT_EQ(view->getParent(), m_layer->m_room);
        EXPECT_EQ(wall->m_state, GameMainLayerRoomNodeBase::StateZoomEvent);
        EXPECT_EQ(wall->m_zoomEventId, c.id);
        EXPECT_THAT(sounds(), ElementsAre("se02")) << "the new poster's opening only, no closing";
        if (previous) {
            EXPECT_EQ(previous->getParent(), nullptr) << "the poster before is gone at once";
        }
        // Holding a reference keeps the replaced poster alive, so that its parent can still be
        // asked for on the next round.
        previous = view;
    }
    EXPECT_THAT(m_room.pushedKeys, IsEmpty());

    // A tap on the open poster itself goes to it: the upper left one asks to close.
    tapOnWall({ 48, 86 });
    EXPECT_EQ(wall->m_zoomEvent.get(), previous.get());
    EXPECT_THAT(m_room.pushedKeys, ElementsAre(2));
}

// While a poster is open, taps that hit no other poster go to it, whether they land on something
// it shows or beside it.
TEST_F(Wall4Test, ATapBesideThePostersGoesToTheOpenPoster)
{
    Wall* wall = build();
    zoomInto(kPosters);
    tapOnWall({ 80, 86 });
    // Held, so that a poster opened in its place could not take over its address.
    engine::Ref<RoomNodeZoomEventBase> upper = wall->m_zoomEvent;
    ASSERT_TRUE(upper);
    sounds();

    // Item 3 lies on the poster, over the poster's own hotspot, which stays off while it is open.
    tapOnWall({ 88, 76 });
    EXPECT_EQ(wall->m_zoomEvent.get(), upper.get());
    EXPECT_THAT(m_room.itemsGiven, ElementsAre(GameItem::PosterCoin));
    // Beside every poster: the open one keeps the touch and stays.
    tapOnWall({ 140, 160 });
    EXPECT_EQ(wall->m_zoomEvent.get(), upper.get());
    // The id is checked too, since a reopened close-up could otherwise pass for one that was never
    // touched.
    EXPECT_EQ(wall->m_zoomEventId, 1);
    EXPECT_THAT(m_room.pushedKeys, IsEmpty());
}
