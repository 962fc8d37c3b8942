/*
 * Plays one wall of the room through taps and simulated time and checks what follows: small
 * pictures, click events, the close-up that opens, sounds, flags and carried items. A test puts
 * flags and the selected item in place, builds the wall, zooms in and then taps an object, since
 * the first tap on the whole wall just zooms. Wall points become screen points at the moment of
 * the tap, because the view moves with the zoom. Reading sounds() also empties the record, so a
 * reading covers what was played since the one before. Loops over case tables start with
 * relaunch(), which takes the flags back to a new game.
 */
#include "rooms/GameMainLayerRoomNode3.h"

#include "rooms/CloseUpTest.h"
#include "rooms/GameFlag.h"
#include "rooms/closeups/RoomNodeZoomEventBankBox.h"
#include "rooms/closeups/RoomNodeZoomEventBankBox1.h"
#include "rooms/closeups/RoomNodeZoomEventBook.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer1.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer2.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer3.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer4.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer6.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer6Panel.h"
#include "rooms/closeups/RoomNodeZoomEventGarbageCan.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using engine::Rect;
using engine::Vec2;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Info = GameMainLayerRoomNodeBase::ClickEventInfo;
using Flags = std::vector<std::pair<int, int>>;

namespace {

// Wall points of the whole-wall view that zoom in, and of the objects tapped once zoomed.
constexpr Vec2 kChestLeft { 100, 200 };
// Zooming here brings drawers 2, 3, 4 and 6, the bank box and item 4 within reach; drawer 1 is
// tapped from the left zoom instead.
constexpr Vec2 kChestRight { 216, 200 };
constexpr Vec2 kBook { 175, 148 };
constexpr Vec2 kBankBox { 217, 146 };
constexpr Vec2 kGarbageCan { 266, 221 };
constexpr Vec2 kItem14 { 86, 147 };
constexpr Vec2 kDrawer1 { 106, 168 };
constexpr Vec2 kDrawer2 { 160, 168 };
constexpr Vec2 kDrawer3 { 216, 168 };
constexpr Vec2 kDrawer4 { 216, 180 };
// Still part of the chest front but below drawer 4's own spot: a tap here opens drawer 3's
// close-up under an id of its own.
constexpr Vec2 kBelowDrawer4 { 216, 192 };
constexpr Vec2 kDrawer6 { 216, 210 };
constexpr Vec2 kItem4 { 178, 223 };

// The dial lock's dials and handle, as view points.
constexpr Vec2 kDial[] { { 64, 128 }, { 160, 128 }, { 256, 128 } };
// The handle does two jobs in turn: it takes in the selected item 15 first, and tries the dials
// once the piece is in.
constexpr Vec2 kHandle { 160, 214 };

// Must match the time one frames(1) call advances, because the lock test adds it up instead of
// reading a clock.
constexpr float kFrame = 1.0f / 60;

// Holds the wall under test and the gestures on it. The helpers that tap wall points, go back or
// inspect the wall use m_wall without a null check, so build() has to come first.
class Wall3Test : public testing_support::WallTest {
protected:
    // Pictures and pick-ups are set up from the flags while the wall is created, so flags belong
    // before this call. A second call points m_wall at the new wall; a pointer kept from the first
    // one should no longer be used.
    GameMainLayerRoomNode3* build()
    {
        m_wall = show(GameMainLayerRoomNode3::create(&m_room));
        return m_wall;
    }
    // Changes the listed flags and leaves the others as they are, so a table case relies on
    // relaunch() to start from known values.
    void setFlags(Flags const& flags)
    {
        for (auto [number, value] : flags)
            setFlag(number, value);
    }
    // A tap on the wall point under the present view.
    void tapWall(Vec2 point)
    {
        // Worked out anew at each tap: after a zoom the same wall point sits elsewhere on the
        // screen.
        Vec2 at = viewPointOf(*m_wall, point);
        tap(at.x, at.y);
    }
    // For points inside a close-up, which are fixed on the screen and need no conversion. The
    // count serves the dials, where the number of taps sets the position.
    void tapView(Vec2 point, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            tap(point.x, point.y);
    }
    // Zooms in through the whole-wall view and waits for the zoom; its sound is set aside.
    void zoomAt(Vec2 point)
    {
        tapWall(point);
        // Half a second has to outlast the zoom, since callers go on to tap objects that answer in
        // zoom mode.
        step(0.5f);
        sounds();
    }
    // Closes the open close-up through Back and waits until it is gone.
    void closeCloseUp()
    {
        // Back() merely starts the closing; without the wait the next wall tap would come while
        // the close-up is still there.
        m_wall->Back();
        step(0.3f);
        sounds();
    }
    // Being carried and being selected are separate records: the first is in the settings, the
    // second in the test's room. Loops over cases therefore reset selectedItem themselves after a
    // relaunch.
    void carryAndSelect(int item)
    {
        CSettings::sharedSettings()->AddItem(item);
        m_room.selectedItem = item;
    }
    // Keeps the order of m_clickEvents, so comparing with { 4, 14 } also checks that item 4's
    // event comes before item 14's.
    std::vector<int> pickUpIds() const
    {
        std::vector<int> ids;
        for (auto const* info : m_wall->m_clickEvents)
            if (info->m_kind == Info::KindGetItem)
                ids.push_back(info->m_id);
        return ids;
    }
    // The type of the open close-up, or "" when none is open.
    std::string openView() const
    {
        RoomNodeZoomEventBase const* view = m_wall->m_zoomEvent.get();
        // typeid on the dereferenced pointer gives the object's actual class, so a close-up
        // derived from the expected one would not match. The null test must come first, as typeid
        // of a dereferenced null pointer throws.
        return view ? typeid(*view).name() : "";
    }

    GameMainLayerRoomNode3* m_wall { nullptr };
};

// Gives the same string openView() returns for that class, which lets a case table store the
// expected close-up as text and use "" for none.
template<typename View>
std::string type() { return typeid(View).name(); }

}

// Builds the wall from several saved states and checks that it looks right at once, with no tap or
// waiting in between.
TEST_F(Wall3Test, PicturesAndPickUpsFollowTheFlagsAtStart)
{
    struct Case {
        char const* name;
        Flags flags;
        // Expected visibility. The value buttons holds for each of the marks in m_buttonMarks,
        // which appear and vanish together.
        bool item4, item14, drawer4Mark, prize, slot, buttons, lock;
        std::vector<int> pickUps;
    };
    // The cases sit on both sides of each threshold. Drawer 4's mark shows with HighWallItem at 2
    // but not 1, and the prize with BankBoxCoin at 1 but not 2. The slot needs CatItem at 3; the
    // buttons need that and CodePanelItem at 2, so the last two cases each miss one half. The lock
    // mark shows with CurtainItem at 3 or 4 but not 2.
    Case const cases[] {
        { "new game", {}, true, true, false, false, false, false, false, { 4, 14 } },
        { "bank box prepared, prize shown, lock solved",
            { { GameFlag::FloorCoin, 2 }, { GameFlag::BankBoxFirstItem, 2 }, { GameFlag::HighWallItem, 2 },
                { GameFlag::BankBoxCoin, 1 }, { GameFlag::CatItem, 3 }, { GameFlag::CodePanelItem, 2 },
                { GameFlag::CurtainItem, 4 } },
            false, false, true, true, true, true, true, {} },
        { "card in, item 11 not yet, prize taken, item 15 not yet inserted",
            { { GameFlag::FloorCoin, 1 }, { GameFlag::BankBoxFirstItem, 1 }, { GameFlag::HighWallItem, 1 },
                { GameFlag::BankBoxCoin, 2 }, { GameFlag::CatItem, 3 }, { GameFlag::CodePanelItem, 1 },
                { GameFlag::CurtainItem, 2 } },
            false, false, false, false, true, false, false, {} },
        { "item 11 in, card only taken", { { GameFlag::CatItem, 2 }, { GameFlag::CodePanelItem, 2 }, { GameFlag::CurtainItem, 3 } },
            true, true, false, false, false, false, true, { 4, 14 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        setFlags(c.flags);
        GameMainLayerRoomNode3* wall = build();
        EXPECT_EQ(wall->m_item4Sprite->isVisible(), c.item4);
        EXPECT_EQ(wall->m_item14Sprite->isVisible(), c.item14);
        EXPECT_EQ(wall->m_drawer4Mark->isVisible(), c.drawer4Mark);
        EXPECT_EQ(wall->m_prizeMark->isVisible(), c.prize);
        EXPECT_EQ(wall->m_slotMark->isVisible(), c.slot);
        for (engine::Sprite* mark : wall->m_buttonMarks)
            EXPECT_EQ(mark->isVisible(), c.buttons);
        EXPECT_EQ(wall->m_lockMark->isVisible(), c.lock);
        EXPECT_THAT(pickUpIds(), ElementsAreArray(c.pickUps));
        // Fifteen events are there in each case and a pick-up adds one: 17 in a new game, 15 once
        // both items are gone. A taken item's event is thus left out of the list, not just
        // switched off.
        EXPECT_EQ(wall->m_clickEvents.size(), 15 + c.pickUps.size());
    }
}

TEST_F(Wall3Test, TheSmallPicturesSitOnTheBankBoxAndTheLock)
{
    GameMainLayerRoomNode3* wall = build();
    // Node coordinates: origin at the wall's centre, y up.
    EXPECT_EQ(wall->m_buttonMarks[0]->boundingBox(), Rect(52, -20, 2, 2));
    // Marks 0 to 2 form the upper row and 3 to 5 the lower one, 4 points beneath. Checking the
    // ends of both rows pins down the grid.
    EXPECT_EQ(wall->m_buttonMarks[2]->boundingBox(), Rect(60, -20, 2, 2));
    EXPECT_EQ(wall->m_buttonMarks[3]->boundingBox(), Rect(52, -24, 2, 2));
    EXPECT_EQ(wall->m_buttonMarks[5]->boundingBox(), Rect(60, -24, 2, 2));
    EXPECT_EQ(wall->m_prizeMark->boundingBox(), Rect(55, -35, 4, 4));
    EXPECT_EQ(wall->m_slotMark->boundingBox(), Rect(52, -14, 10, 6));
    EXPECT_EQ(wall->m_lockMark->boundingBox(), Rect(54, -89.5f, 4, 3));
    // Node x is wall x minus 160 and node y is 120 minus wall y. The tap point (86, 147) becomes
    // (-74, -27), which lies inside this box of x -80 to -68 and y -36 to -14.
    EXPECT_EQ(wall->m_item14Sprite->boundingBox(), Rect(-80, -36, 12, 22));
    // Drawn over the background, the lock mark last.
    EXPECT_EQ(wall->m_batchNode->getChildren().back(), static_cast<engine::Node*>(wall->m_lockMark));
}

// Goes from a new wall to an open close-up in two taps, the first for the zoom and the second for
// the object, and checks view, id, state and sound right after the second.
TEST_F(Wall3Test, EachObjectOpensItsCloseUpFromTheZoomedWall)
{
    struct Case {
        char const* name;
        Vec2 zoom;
        Vec2 object;
        Flags flags;
        std::string view;
        // The id names the spot tapped, not the view. Ids 7 and 9 both lead to drawer 3's
        // close-up, while id 10 leads to the lock panel or to the open drawer, depending on
        // Drawer6Open.
        int id;
        // Played by the tap: the wall's sound, then the view's own entrance sound.
        std::vector<std::string> sounds;
    };
    Case const cases[] {
        { "garbage can", kGarbageCan, kGarbageCan, {}, type<RoomNodeZoomEventGarbageCan>(), 1, { "se01" } },
        { "book", kBook, kBook, {}, type<RoomNodeZoomEventBook>(), 3, { "se01" } },
        { "bank box", kBankBox, kBankBox, {}, type<RoomNodeZoomEventBankBox1>(), 4, { "se01" } },
        { "bank box from the right of the chest", kChestRight, kBankBox, {}, type<RoomNodeZoomEventBankBox1>(), 4, { "se01" } },
        { "drawer 1 unlocked", kChestLeft, kDrawer1, { { GameFlag::LowerRightPosterItem, 2 } },
            type<RoomNodeZoomEventDrawer1>(), 5, { "se07" } },
        { "drawer 2", kChestLeft, kDrawer2, {}, type<RoomNodeZoomEventDrawer2>(), 6, { "se07" } },
        { "drawer 2 from the right", kChestRight, kDrawer2, {}, type<RoomNodeZoomEventDrawer2>(), 6, { "se07" } },
        { "drawer 3", kChestRight, kDrawer3, {}, type<RoomNodeZoomEventDrawer3>(), 7, { "se07" } },
        { "drawer 4 unlocked", kChestRight, kDrawer4, { { GameFlag::HighWallItem, 2 } }, type<RoomNodeZoomEventDrawer4>(), 8,
            { "se07" } },
        { "the front below drawer 4", kChestRight, kBelowDrawer4, {}, type<RoomNodeZoomEventDrawer3>(), 9, { "se07" } },
        { "drawer 6 locked", kChestRight, kDrawer6, {}, type<RoomNodeZoomEventDrawer6Panel>(), 10, { "se01" } },
        { "drawer 6 once its lock is solved", kChestRight, kDrawer6, { { GameFlag::Drawer6Open, 1 } },
            type<RoomNodeZoomEventDrawer6>(), 10, { "se07" } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        setFlags(c.flags);
        build();
        zoomAt(c.zoom);
        // Stops the case if the zoom has not finished, since the next tap would then test
        // something else.
        ASSERT_EQ(m_wall->m_state, GameMainLayerRoomNodeBase::StateZoomMode);
        tapWall(c.object);
        EXPECT_EQ(openView(), c.view);
        EXPECT_EQ(m_wall->m_zoomEventId, c.id);
        EXPECT_EQ(m_wall->m_state, GameMainLayerRoomNodeBase::StateZoomEvent);
        EXPECT_EQ(sounds(), c.sounds);
    }
}

TEST_F(Wall3Test, IdsWithoutACloseUpDoNothing)
{
    GameMainLayerRoomNode3* wall = build();
    // The table of objects uses 1 and 3 to 10, so 2 is a gap inside the range and 0 and 11 are its
    // outer neighbours. The value -1 is what m_pendingZoomEvent holds when nothing is waiting.
    for (int id : { 0, 2, 11, -1 }) {
        SCOPED_TRACE(id);
        wall->ZoomEvent(id);
        EXPECT_FALSE(wall->m_zoomEvent);
        // A tap on a drawer whose key has not been found pauses input; an unknown id must not even
        // do that.
        EXPECT_EQ(wall->m_inputPause, 0);
    }
    EXPECT_THAT(sounds(), IsEmpty());
}

// One tap both uses up the key and creates the close-up, but the drawer's own sound is held back
// for half a second. Once the flag is 2, the same tap opens it with no wait.
TEST_F(Wall3Test, Item2UnlocksDrawer1WhichOpensHalfASecondLaterAndAtOnceAfterwards)
{
    setFlag(GameFlag::LowerRightPosterItem, 1);
    carryAndSelect(GameItem::Drawer1Key);
    build();
    zoomAt(kChestLeft);
    tapWall(kDrawer1);
    EXPECT_THAT(sounds(), ElementsAre("se06"));
    EXPECT_FALSE(carries(GameItem::Drawer1Key));
    // The item has to go from the carried items and also be reported to the room as deleted, so
    // both records are checked.
    EXPECT_THAT(m_room.itemsDeleted, ElementsAre(GameItem::Drawer1Key));
    EXPECT_EQ(flag(GameFlag::LowerRightPosterItem), 2);
    ASSERT_EQ(openView(), type<RoomNodeZoomEventDrawer1>());
    step(0.4f);
    EXPECT_THAT(sounds(), IsEmpty()) << "the drawer waits while the key turns";
    // Completes the half second: silent at 0.4 s, heard by 0.5 s. The wait is thereby pinned
    // between those two times.
    step(0.1f);
    EXPECT_THAT(sounds(), ElementsAre("se07"));

    closeCloseUp();
    tapWall(kDrawer1);
    EXPECT_THAT(sounds(), ElementsAre("se07"));
    EXPECT_EQ(openView(), type<RoomNodeZoomEventDrawer1>());
}

// Unlike drawer 1, this drawer takes two taps: the first spends the key and shows the mark, the
// second opens the close-up.
TEST_F(Wall3Test, Item6UnlocksDrawer4OnOneTapAndTheNextTapOpensIt)
{
    setFlag(GameFlag::HighWallItem, 1);
    carryAndSelect(GameItem::Drawer4Key);
    GameMainLayerRoomNode3* wall = build();
    zoomAt(kChestRight);
    EXPECT_FALSE(wall->m_drawer4Mark->isVisible());
    tapWall(kDrawer4);
    EXPECT_THAT(sounds(), ElementsAre("se03"));
    EXPECT_EQ(flag(GameFlag::HighWallItem), 2);
    EXPECT_FALSE(carries(GameItem::Drawer4Key));
    // The mark has to follow the flag on the living wall, without a rebuild.
    EXPECT_TRUE(wall->m_drawer4Mark->isVisible());
    EXPECT_EQ(openView(), "");
    EXPECT_EQ(wall->m_state, GameMainLayerRoomNodeBase::StateZoomMode);

    tapWall(kDrawer4);
    EXPECT_EQ(openView(), type<RoomNodeZoomEventDrawer4>());
    EXPECT_THAT(sounds(), ElementsAre("se07"));
}

TEST_F(Wall3Test, ATouchOnTheEdgeDrawers3And4ShareOpensAtMostOneDrawer)
{
    // y 174 is the lower edge of drawer 3's hotspot and the upper edge of drawer 4's, which lies
    // over it; drawer 4 has the touch whenever it answers it.
    constexpr Vec2 kBetweenDrawers3And4 { 216, 174 };
    // One touch point tried against the states of drawer 4, to show which of the two overlapping
    // hotspots takes it.
    struct Case {
        char const* name;
        int drawer4;
        int selected;
        std::string view;
        int drawer4After;
        bool paused;
    };
    Case const cases[] {
        { "no key found: the pause only", 0, GameItem::Drawer4Key, "", 0, true },
        { "unlocked with item 6: no drawer opens on this tap", 1, GameItem::Drawer4Key, "", 2, false },
        { "unlocked before: drawer 4 opens", 2, 0, type<RoomNodeZoomEventDrawer4>(), 2, false },
        { "key found, not selected: drawer 4 does nothing, so drawer 3 has the touch", 1, 0,
            type<RoomNodeZoomEventDrawer3>(), 1, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        m_room.selectedItem = 0;
        setFlag(GameFlag::HighWallItem, c.drawer4);
        if (c.selected)
            carryAndSelect(c.selected);
        GameMainLayerRoomNode3* wall = build();
        zoomAt(kChestRight);
        tapWall(kBetweenDrawers3And4);
        // Read before time moves on, because the pause runs out by itself.
        EXPECT_EQ(wall->m_inputPause > 0, c.paused);
        // Gives a delayed opening time to show, so an empty view afterwards means that no drawer
        // was on its way.
        step(0.5f);
        EXPECT_EQ(openView(), c.view);
        EXPECT_EQ(flag(GameFlag::HighWallItem), c.drawer4After);
    }
}

// A refused tap must leave the flag, the carried items and the zoom state as they were; what
// differs between cases is the sound and the pause.
TEST_F(Wall3Test, LockedDrawersStayShut)
{
    struct Case {
        char const* name;
        Vec2 drawer;
        int flagNumber;
        int value;
        int selected;
        std::vector<std::string> sounds;
        bool paused;
    };
    // With the flag at 0 the tap pauses input even though the right key is carried and selected:
    // the flag decides whether the key counts as found. Drawer 1 answers a refusal with "se05",
    // drawer 4 with silence.
    Case const cases[] {
        { "drawer 1, no key found", kDrawer1, GameFlag::LowerRightPosterItem, 0, GameItem::Drawer1Key, { "se05" }, true },
        { "drawer 1, key not selected", kDrawer1, GameFlag::LowerRightPosterItem, 1, 0, { "se05" }, false },
        { "drawer 1, the other key", kDrawer1, GameFlag::LowerRightPosterItem, 1, GameItem::Drawer4Key, { "se05" }, false },
        { "drawer 4, no key found", kDrawer4, GameFlag::HighWallItem, 0, GameItem::Drawer4Key, {}, true },
        { "drawer 4, the other key", kDrawer4, GameFlag::HighWallItem, 1, GameItem::Drawer1Key, {}, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        // The room's records belong to the fixture and live through a relaunch, so what an earlier
        // case left there has to be cleared by hand.
        m_room.itemsDeleted.clear();
        m_room.selectedItem = 0;
        setFlag(c.flagNumber, c.value);
        if (c.selected)
            carryAndSelect(c.selected);
        GameMainLayerRoomNode3* wall = build();
        zoomAt(c.drawer == kDrawer1 ? kChestLeft : kChestRight);
        tapWall(c.drawer);
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(openView(), "");
        EXPECT_EQ(wall->m_state, GameMainLayerRoomNodeBase::StateZoomMode);
        EXPECT_EQ(flag(c.flagNumber), c.value);
        EXPECT_THAT(m_room.itemsDeleted, IsEmpty());
        if (c.paused) {
            EXPECT_GT(wall->m_inputPause, 0.45f);
            tapWall(c.drawer);
            EXPECT_THAT(sounds(), IsEmpty()) << "taps wait for the pause";
        } else {
            EXPECT_EQ(wall->m_inputPause, 0);
        }
    }
}

TEST_F(Wall3Test, ItemsInTheOpenArePickedUpFromTheZoomedWall)
{
    struct Case {
        char const* name;
        Vec2 zoom;
        int zoomHotspot;
        Vec2 item;
        int id;
        int flagNumber;
        // A pointer to member, so that the table can name the sprite before any wall exists; it is
        // applied to the wall of the current case.
        engine::Sprite* GameMainLayerRoomNode3::*sprite;
    };
    Case const cases[] {
        { "item 4 on the floor", kItem4, 0, kItem4, GameItem::FloorCoin, GameFlag::FloorCoin,
            &GameMainLayerRoomNode3::m_item4Sprite },
        { "item 4 from the right", kChestRight, 2, kItem4, GameItem::FloorCoin, GameFlag::FloorCoin,
            &GameMainLayerRoomNode3::m_item4Sprite },
        // In the whole-wall view a tap on an item zooms there; zoomed, the pick-up takes it.
        { "item 14 on the wall", kItem14, 3, kItem14, GameItem::BankBoxFirstItem, GameFlag::BankBoxFirstItem,
            &GameMainLayerRoomNode3::m_item14Sprite },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        m_room.zoomModes.clear();
        GameMainLayerRoomNode3* wall = build();
        zoomAt(c.zoom);
        // The hotspot number the room was told shows which zoom area took the tap. Item 4 can be
        // reached through area 0 or area 2.
        EXPECT_THAT(m_room.zoomModes, ElementsAre(c.zoomHotspot));
        EXPECT_FALSE(carries(c.id)) << "the whole-wall view only zooms";
        tapWall(c.item);
        EXPECT_THAT(sounds(), ElementsAre("se04"));
        EXPECT_TRUE(carries(c.id));
        EXPECT_EQ(flag(c.flagNumber), 1);
        EXPECT_FALSE((wall->*c.sprite)->isVisible());
        // Picking up hides the sprite and also removes the click event; a hidden sprite with a
        // live event could be taken twice.
        EXPECT_THAT(pickUpIds(), testing::Not(Contains(c.id)));
        tapWall(c.item);
        EXPECT_THAT(sounds(), IsEmpty());
    }
}

// The flags change while the close-up is open, and the wall's small pictures stay out of date
// until the bank box close-up it opened begins to close.
TEST_F(Wall3Test, TheBankBoxPicturesRefreshWhenItsCloseUpStartsClosing)
{
    GameMainLayerRoomNode3* wall = build();
    zoomAt(kBankBox);
    tapWall(kBankBox);
    ASSERT_EQ(openView(), type<RoomNodeZoomEventBankBox1>());
    step(0.3f);
    setFlags({ { GameFlag::CatItem, 3 }, { GameFlag::CodePanelItem, 2 }, { GameFlag::BankBoxCoin, 1 } });

    // Other senders leave the pictures alone.
    auto* nested = RoomNodeZoomEventBankBox::create(wall);
    auto* book = RoomNodeZoomEventBook::create(wall);
    // The list type is spelled out because nullptr and pointers to two different classes have no
    // common type to deduce. The null entry checks that the handler copes with a missing sender.
    for (RoomNodeZoomEventBase* sender : std::initializer_list<RoomNodeZoomEventBase*> { nullptr, nested, book })
        wall->RoomNodeZoomEventDelegateEventProc(sender, 0);
    EXPECT_FALSE(wall->m_slotMark->isVisible());
    EXPECT_FALSE(wall->m_prizeMark->isVisible());
    EXPECT_FALSE(wall->m_buttonMarks[0]->isVisible());

    wall->Back();
    // Two frames are far less than the 0.3 s allowed elsewhere for a close-up to go, so the
    // refresh must come at the start of the closing and not at its end.
    frames(2);
    EXPECT_TRUE(wall->m_slotMark->isVisible());
    EXPECT_TRUE(wall->m_prizeMark->isVisible());
    for (engine::Sprite* mark : wall->m_buttonMarks)
        EXPECT_TRUE(mark->isVisible());
}

// Follows the lock from inserting item 15 to the drawer that replaces it with no further tap, then
// checks how drawer 6 opens on this wall and on a new one.
TEST_F(Wall3Test, SolvingTheDialLockOpensDrawer6ByItself)
{
    // At 2 item 15 has been picked up but is not in the lock; the handle takes it to 3, and
    // solving the dials to 4.
    setFlag(GameFlag::CurtainItem, 2);
    carryAndSelect(GameItem::Drawer6LockPiece);
    GameMainLayerRoomNode3* wall = build();
    zoomAt(kChestRight);
    tapWall(kDrawer6);
    ASSERT_EQ(openView(), type<RoomNodeZoomEventDrawer6Panel>());
    step(0.25f);
    sounds();

    EXPECT_FALSE(wall->m_lockMark->isVisible());
    tapView(kHandle);
    EXPECT_EQ(flag(GameFlag::CurtainItem), 3);
    EXPECT_TRUE(wall->m_lockMark->isVisible()) << "shown as soon as item 15 is in";
    EXPECT_EQ(openView(), type<RoomNodeZoomEventDrawer6Panel>());
    tapView(kDial[0], 1);
    tapView(kDial[1], 4);
    tapView(kDial[2], 3);
    // Drops what the dials played, so that the next reading holds the handle's sound alone.
    sounds();
    tapView(kHandle);
    EXPECT_EQ(flag(GameFlag::CurtainItem), 4);
    EXPECT_THAT(sounds(), ElementsAre("se06"));

    // The lock waits, fades out, and the drawer comes in a quarter of a second after it has gone.
    std::optional<float> drawerAt, drawerSound;
    float time = 0;
    while (time < 2 && !drawerSound) {
        // Advancing a single frame at a time makes the moments found exact to about a frame, which
        // the tolerances below build on.
        frames(1);
        time += kFrame;
        if (!drawerAt && openView() == type<RoomNodeZoomEventDrawer6>())
            drawerAt = time;
        std::vector<std::string> played = sounds();
        if (std::find(played.begin(), played.end(), "se07") != played.end())
            drawerSound = time;
    }
    ASSERT_TRUE(drawerAt && drawerSound);
    // 0.75 s of waiting plus 0.2 s of fading makes 0.95 s, with three frames, or 0.05 s, of
    // tolerance.
    EXPECT_NEAR(*drawerAt, 0.75f + 0.2f, 3 * kFrame);
    EXPECT_NEAR(*drawerSound - *drawerAt, 0.25f, 2 * kFrame);
    EXPECT_EQ(flag(GameFlag::Drawer6Open), 1);
    EXPECT_EQ(wall->m_zoomEventId, GameMainLayerRoomNode3::ZoomEventDrawer6);
    EXPECT_EQ(wall->m_state, GameMainLayerRoomNodeBase::StateZoomEvent);
    // Back at -1, the waiting request is used up and cannot open the drawer a second time.
    EXPECT_EQ(wall->m_pendingZoomEvent, -1);
    EXPECT_TRUE(wall->m_lockMark->isVisible());

    // From now on drawer 6 opens directly, with the delay while this wall lives.
    step(0.3f);
    closeCloseUp();
    tapWall(kDrawer6);
    ASSERT_EQ(openView(), type<RoomNodeZoomEventDrawer6>());
    // The cast is unchecked and relies on the type assertion just above.
    EXPECT_GT(static_cast<RoomNodeZoomEventDrawer6*>(wall->m_zoomEvent.get())->m_showDelay, 0.2f);
    EXPECT_THAT(sounds(), IsEmpty());

    // The flags are kept but the wall is new, so the delay that belonged to the wall that saw the
    // lock solved is gone.
    build();
    zoomAt(kChestRight);
    tapWall(kDrawer6);
    ASSERT_EQ(openView(), type<RoomNodeZoomEventDrawer6>());
    EXPECT_THAT(sounds(), ElementsAre("se07")) << "a rebuilt wall opens it at once";
}

// Takes an item out of an open container and checks that it reaches the room and the carried
// items, and that its flag is recorded where it has one.
TEST_F(Wall3Test, TheContainersHandTheirItemsUpThroughTheWall)
{
    struct Case {
        char const* name;
        Flags flags;
        int selected;
        Vec2 zoom;
        Vec2 object;
        // The item's spot in the close-up, as a view point.
        Vec2 itemSpot;
        int item;
        // Zero means that no flag is checked for this item, as with item 10.
        int recordFlag;
    };
    Case const cases[] {
        { "item 1 in the garbage can", {}, 0, kGarbageCan, kGarbageCan, { 160, 182 }, GameItem::GarbageCanItem,
            GameFlag::GarbageCanItem },
        { "item 10 in drawer 2", {}, 0, kChestLeft, kDrawer2, { 160, 178 }, GameItem::Drawer2Item, 0 },
        { "item 7 in drawer 1, opened with item 2", { { GameFlag::LowerRightPosterItem, 1 } }, GameItem::Drawer1Key,
            kChestLeft, kDrawer1, { 160, 176 }, GameItem::CoverTool, GameFlag::PanelCover },
        { "item 8 in the unlocked drawer 4", { { GameFlag::HighWallItem, 2 } }, 0, kChestRight, kDrawer4, { 160, 176 },
            GameItem::CatGift, GameFlag::CatEyes },
        { "item 12 in drawer 6 behind the solved lock", { { GameFlag::CurtainItem, 4 }, { GameFlag::Drawer6Open, 1 } }, 0,
            kChestRight, kDrawer6, { 160, 182 }, GameItem::TreeItem, GameFlag::TreeItem },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        m_room.itemsGiven.clear();
        m_room.selectedItem = 0;
        setFlags(c.flags);
        if (c.selected)
            carryAndSelect(c.selected);
        build();
        zoomAt(c.zoom);
        tapWall(c.object);
        // Must cover the slowest case: drawer 1, just unlocked, waits 0.5 s before it comes in,
        // which leaves 0.3 s for its entrance.
        step(0.8f);
        tapView(c.itemSpot);
        EXPECT_THAT(m_room.itemsGiven, ElementsAre(c.item));
        EXPECT_TRUE(carries(c.item));
        if (c.recordFlag) {
            EXPECT_EQ(flag(c.recordFlag), 1);
        }
    }
}
