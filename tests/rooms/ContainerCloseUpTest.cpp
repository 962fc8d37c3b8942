/*
 * Runs the container and poster close-ups through shared tables: open, take the item if there is
 * one, close, and open again to find it gone. A tap that asks for closing merely pushes key 2,
 * which the test room records; the view stays until the test calls Back on the wall. This is why
 * one open view can be probed at many points. Further tests cover the edges of the tap areas, the
 * delayed entrance of some drawers, the back key during an entrance and the growing pictures.
 * Flags and carried items persist between table rows, so rows that depend on them reset them
 * first.
 */
#include "app/MainAtlasRegions.h"
#include "rooms/CloseUpTest.h"
#include "rooms/GameFlag.h"
#include "rooms/closeups/RoomNodeZoomEventBook.h"
#include "rooms/closeups/RoomNodeZoomEventColorBox.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer1.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer2.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer3.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer4.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer6.h"
#include "rooms/closeups/RoomNodeZoomEventGarbageCan.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUnder.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUnderLeft.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUpper.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUpperLeft.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::atlasRect;
using testing_support::CloseUpTest;
using testing_support::TestWall;

namespace {

// Wraps a view's create function for the wall, which calls it later with itself as the owner when
// the hotspot is tapped.
template<typename View>
TestWall::Factory Plain()
{
    return [](RoomNodeZoomEventDelegate* owner) { return View::create(owner); };
}

template<typename View>
TestWall::Factory Delayed(float delay)
{
    // The delay is captured by value because the factory runs after this function has returned.
    return [delay](RoomNodeZoomEventDelegate* owner) { return View::create(owner, delay); };
}

// A view point on the wall area, from a wall-area point.
constexpr Vec2 onWall(float x, float y) { return { x, y + 64 }; }

// The middle of the drawer front, where a tap closes the drawers.
constexpr Vec2 kDrawerFront = onWall(160, 186);

// One row of expectations for a container. A null sound means that the container is silent at that
// moment.
struct Container {
    char const* name;
    TestWall::Factory factory;
    Rect picture;
    // Whether the view keeps a pointer to its picture in m_pictureSprite; when false, that member
    // must be null although the picture is drawn.
    bool pictureKept;
    // The item offered (0: none), the flag that records it (0: being carried records it) and a
    // tap point on its spot.
    int item;
    int flag;
    Vec2 itemTap;
    char const* showSound;
    char const* closeSound;
    // True for views that also ask to be closed by a tap at kDrawerFront; the others need Back.
    bool closesOnFront;
};

std::vector<Container> const& containers()
{
    static std::vector<Container> const all {
        { "garbage can", Plain<RoomNodeZoomEventGarbageCan>(), atlas::rect("closeup.garbageCan"), false, GameItem::GarbageCanItem,
            GameFlag::GarbageCanItem, onWall(160, 118), nullptr, "se01", false },
        { "book", Plain<RoomNodeZoomEventBook>(), atlas::rect("closeup.book"), true, 0, 0, {}, nullptr, "se01", false },
        { "colour box", Plain<RoomNodeZoomEventColorBox>(), atlas::rect("closeup.colourBox"), false, 0, 0, {}, "se07", "se07", true },
        { "drawer 1", Delayed<RoomNodeZoomEventDrawer1>(0), atlas::rect("closeup.drawer1"), true, GameItem::CoverTool,
            GameFlag::PanelCover, onWall(160, 112), "se07", "se07", true },
        { "drawer 2", Plain<RoomNodeZoomEventDrawer2>(), atlas::rect("closeup.drawer"), true, GameItem::Drawer2Item, 0,
            onWall(160, 114), "se07", "se07", true },
        { "drawer 3", Plain<RoomNodeZoomEventDrawer3>(), atlas::rect("closeup.drawer"), true, 0, 0, {}, "se07", "se07", true },
        { "drawer 4", Plain<RoomNodeZoomEventDrawer4>(), atlas::rect("closeup.drawer"), true, GameItem::CatGift, GameFlag::CatEyes,
            onWall(160, 112), "se07", "se07", true },
        { "drawer 6", Delayed<RoomNodeZoomEventDrawer6>(0), atlas::rect("closeup.drawer6"), true, GameItem::TreeItem,
            GameFlag::TreeItem, onWall(160, 118), "se07", "se07", true },
    };
    return all;
}

std::vector<std::string> sequence(char const* sound)
{
    // A null sound becomes an empty list, so the same comparison also proves silence.
    return sound ? std::vector<std::string> { sound } : std::vector<std::string> {};
}

// Points are wall-area points; onWall adds 64 to y, so (144, 174) is tapped at (144, 238).
struct CloseCase {
    Vec2 wallPoint;
    bool closes;
};

class ContainerTest : public CloseUpTest {
protected:
    // Taps each wall-area point on the open view and checks whether it asked to be closed.
    void expectClosesAt(std::initializer_list<CloseCase> cases)
    {
        for (CloseCase c : cases) {
            SCOPED_TRACE(testing::Message() << c.wallPoint.x << ", " << c.wallPoint.y);
            // The view stays open after a push, so the record is emptied before each tap to tie a
            // push to its own point.
            m_room.pushedKeys.clear();
            tapAt(onWall(c.wallPoint.x, c.wallPoint.y));
            EXPECT_EQ(m_room.pushedKeys, c.closes ? std::vector<int> { 2 } : std::vector<int> {});
        }
    }
    RoomNodeZoomEventContainer* openContainer(TestWall::Factory factory)
    {
        return open<RoomNodeZoomEventContainer>(std::move(factory));
    }
};

}

TEST_F(ContainerTest, EachContainerOffersItsItemOnceAndClosesWithItsSound)
{
    for (Container const& c : containers()) {
        SCOPED_TRACE(c.name);
        // Uses start and waits by hand, because open would throw away the entrance sound checked
        // next.
        start(c.factory);
        step(0.25f);
        EXPECT_EQ(sounds(), sequence(c.showSound));
        auto* view = dynamic_cast<RoomNodeZoomEventContainer*>(m_wall->m_zoomEvent.get());
        ASSERT_NE(view, nullptr);
        ASSERT_GE(view->m_fadeSprites.size(), 2u) << "the veil, then the picture";
        engine::Sprite* picture = view->m_fadeSprites[1].get();
        EXPECT_EQ(atlasRect(picture), c.picture);
        // The picture is second in the fade list, after the veil. The garbage can and the colour
        // box draw it without keeping a pointer to it.
        EXPECT_EQ(view->m_pictureSprite, c.pictureKept ? picture : nullptr);

        if (c.item != 0) {
            ASSERT_NE(view->m_itemSprite, nullptr);
            EXPECT_TRUE(view->m_itemSprite->isVisible());
            // Every view may be told about an item that is not its own; the offer must survive
            // that.
            view->GetItemProc(GameItem::ExitKey);
            EXPECT_NE(view->m_itemSprite, nullptr) << "another item's id changes nothing";
            tapAt(c.itemTap);
            EXPECT_THAT(sounds(), ElementsAre("se04"));
            EXPECT_TRUE(carries(c.item));
            // Drawer 2 has no flag: carrying its item is the whole record.
            if (c.flag != 0) {
                EXPECT_EQ(flag(c.flag), 1);
            }
            // Taking the item drops its sprite and its tap event together, so a second tap cannot
            // take it again.
            EXPECT_EQ(view->m_itemSprite, nullptr);
            EXPECT_THAT(view->m_itemEvents, IsEmpty());
        } else {
            EXPECT_EQ(view->m_itemSprite, nullptr);
            EXPECT_THAT(view->m_itemEvents, IsEmpty());
        }

        m_wall->Back();
        frames(1);
        EXPECT_EQ(sounds(), sequence(c.closeSound));
        // The view is still fading out here and can be read. After the next step the wall has let
        // go of it, so this pointer must not be used any more.
        EXPECT_EQ(view->m_pictureSprite, nullptr);
        step(0.25f);
        EXPECT_EQ(m_wall->m_zoomEvent.get(), nullptr) << "faded out and removed";

        // Taking it wrote the record, so the container opens empty.
        auto* again = openContainer(c.factory);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->m_itemSprite, nullptr);
        EXPECT_THAT(again->m_itemEvents, IsEmpty());
    }
}

TEST_F(ContainerTest, ATapOnTheDrawerFrontClosesOnlyTheDrawersAndTheColourBox)
{
    for (Container const& c : containers()) {
        SCOPED_TRACE(c.name);
        m_room.pushedKeys.clear();
        openContainer(c.factory);
        // The items are still lying in their containers here, so this also shows that no item spot
        // reaches the front.
        tapAt(kDrawerFront);
        EXPECT_EQ(m_room.pushedKeys, c.closesOnFront ? std::vector<int> { 2 } : std::vector<int> {});
        // The tap itself is silent; the closing sound comes when Back starts the closing.
        EXPECT_THAT(sounds(), IsEmpty());
    }
}

TEST_F(ContainerTest, TheDrawerFrontIncludesItsEdgesAndDoesNotReachFurtherDown)
{
    // Marks the item as taken, so the taps below meet nothing but the closing area.
    setFlag(GameFlag::PanelCover, 1);
    openContainer(Delayed<RoomNodeZoomEventDrawer1>(0));
    // The area runs from x 144 to 176 and y 174 to 198, and both corners count as inside. One
    // point further left, up or down is already outside.
    expectClosesAt({ { { 144, 174 }, true }, { { 176, 198 }, true }, { { 143, 186 }, false }, { { 160, 173 }, false },
        { { 160, 199 }, false } });
}

TEST_F(ContainerTest, Drawer1ItemSpotReachesTenPointsBelowButNotToTheFront)
{
    auto* view = openContainer(Delayed<RoomNodeZoomEventDrawer1>(0));
    // Lies in the gap between the item spot and the front, which starts at y 174, so it neither
    // takes the item nor asks for closing.
    tapAt(onWall(160, 160));
    EXPECT_FALSE(carries(GameItem::CoverTool));
    EXPECT_THAT(m_room.pushedKeys, IsEmpty());
    EXPECT_NE(view->m_itemSprite, nullptr);
    // Below the drawn item but still within its enlarged tap spot.
    tapAt(onWall(160, 146));
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_TRUE(carries(GameItem::CoverTool));
    EXPECT_EQ(flag(GameFlag::PanelCover), 1);
}

TEST_F(ContainerTest, OfferedOnlyWhileTheRecordSaysNotTaken)
{
    struct Case {
        char const* name;
        TestWall::Factory factory;
        int flag;
        int value;
        int carried;
        bool offered;
    };
    // The flag values go beyond 1 on purpose: a later stage of the item's story must also count as
    // taken, not just the value written when it is picked up.
    std::vector<Case> const cases {
        { "drawer 4 once item 8 went to the cat", Plain<RoomNodeZoomEventDrawer4>(), GameFlag::CatEyes, 2, 0, false },
        { "drawer 1 once its item loosened the cover", Delayed<RoomNodeZoomEventDrawer1>(0), GameFlag::PanelCover, 4, 0,
            false },
        { "drawer 6 while item 12 stands on a tree", Delayed<RoomNodeZoomEventDrawer6>(0), GameFlag::TreeItem, 3, 0,
            false },
        { "drawer 2 while item 10 is carried", Plain<RoomNodeZoomEventDrawer2>(), 0, 0, GameItem::Drawer2Item, false },
        { "drawer 2 while it is not", Plain<RoomNodeZoomEventDrawer2>(), 0, 0, 0, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CSettings::sharedSettings()->InitGameFlg();
        // The last row expects drawer 2 to be full right after a row that carries its item, so the
        // item has to be removed between rows.
        CSettings::sharedSettings()->DeleteItem(GameItem::Drawer2Item);
        if (c.flag != 0)
            setFlag(c.flag, c.value);
        if (c.carried != 0)
            CSettings::sharedSettings()->AddItem(c.carried);
        auto* view = openContainer(c.factory);
        ASSERT_NE(view, nullptr);
        // Sprite and tap event must agree: an event without a sprite would let a tap take an item
        // that is not shown.
        EXPECT_EQ(view->m_itemSprite != nullptr, c.offered);
        EXPECT_EQ(view->m_itemEvents.size(), c.offered ? 1u : 0u);
    }
}

TEST_F(ContainerTest, Drawer1OpenedWithTheKeyWaitsHalfASecondBeforeItsEntrance)
{
    // Uses start, because open would spend 0.25 s of the delay before the first check.
    auto* view = dynamic_cast<RoomNodeZoomEventContainer*>(start(Delayed<RoomNodeZoomEventDrawer1>(0.5f)));
    ASSERT_NE(view, nullptr);
    step(0.35f);
    tapAt(onWall(160, 112));
    EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateInitShow);
    EXPECT_THAT(view->m_fadeSprites, IsEmpty()) << "no veil, nothing drawn";
    EXPECT_THAT(m_room.keySwitches, IsEmpty());
    EXPECT_FALSE(carries(GameItem::CoverTool)) << "touches are ignored while it waits";
    EXPECT_THAT(sounds(), IsEmpty());

    // With the 0.35 s before and the frames spent tapping, this just passes the half second, so
    // the entrance has begun but not finished.
    step(0.15f);
    EXPECT_THAT(sounds(), ElementsAre("se07"));
    ASSERT_NE(view->m_veilSprite, nullptr);
    Vec2 place = director().convertToGL({ 160, 184 });
    // GL y grows upward, so a larger y means the drawer is still above its place, by 16 points at
    // most.
    EXPECT_GT(view->m_contentNode->getPosition().y, place.y) << "slides down into place";
    EXPECT_LE(view->m_contentNode->getPosition().y, place.y + 16);
    step(0.25f);
    // Compared exactly: the slide has to end on the place itself, not near it.
    EXPECT_EQ(view->m_contentNode->getPosition(), place);
    EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateIdle);
}

TEST_F(ContainerTest, BackDuringTheDelayRemovesTheDrawerAtOnceAndSilently)
{
    start(Delayed<RoomNodeZoomEventDrawer1>(0.5f));
    // Nothing has been drawn yet, so there is nothing to fade out: one frame is enough to remove
    // the view, without a sound or a key switch.
    m_wall->Back();
    frames(1);
    EXPECT_EQ(m_wall->m_zoomEvent.get(), nullptr);
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_THAT(m_room.keySwitches, IsEmpty());
}

TEST_F(ContainerTest, Drawer6KeepsTheBackKeyUsableThroughItsEntrance)
{
    struct Case {
        char const* name;
        TestWall::Factory factory;
        bool keyUsable;
    };
    for (Case const& c : { Case { "drawer 6", Delayed<RoomNodeZoomEventDrawer6>(0.25f), true },
             Case { "drawer 1", Delayed<RoomNodeZoomEventDrawer1>(0.25f), false } }) {
        SCOPED_TRACE(c.name);
        // The room is shared by both rows, and switches left from the first would decide the
        // second.
        m_room.keyEnabled.clear();
        m_room.keySwitches.clear();
        auto* view = start(c.factory);
        bool alwaysUsable = true;
        // Stops after 60 frames, about a second, so an entrance that never ends fails the check
        // below instead of hanging the test.
        for (int frame = 0; frame < 60 && view->m_state != RoomNodeZoomEventBase::StateIdle; ++frame) {
            frames(1);
            // A key without an entry has never been switched and counts as usable. The lookup
            // comes first because operator[] would insert a false entry and make it look disabled.
            alwaysUsable = alwaysUsable && (!m_room.keyEnabled.contains(2) || m_room.keyEnabled[2]);
        }
        EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateIdle);
        EXPECT_EQ(alwaysUsable, c.keyUsable);
        // Here an entry is required: a key never switched would read as false, so both drawers
        // must have switched it on by the end.
        EXPECT_TRUE(m_room.keyEnabled[2]);
    }
}

TEST_F(ContainerTest, TheGarbageCanGrowsAndTheBookGrowsOverTheVeil)
{
    auto* can = dynamic_cast<RoomNodeZoomEventContainer*>(start(Plain<RoomNodeZoomEventGarbageCan>()));
    ASSERT_NE(can, nullptr);
    // The first tick has already run when start returns, so the scale may be slightly above its
    // starting value of 0.8.
    EXPECT_GE(can->m_contentNode->getScale(), 0.8f);
    EXPECT_LT(can->m_contentNode->getScale(), 1);
    step(0.25f);
    EXPECT_EQ(can->m_contentNode->getScale(), 1);

    auto* book = dynamic_cast<RoomNodeZoomEventContainer*>(start(Plain<RoomNodeZoomEventBook>()));
    ASSERT_NE(book, nullptr);
    ASSERT_NE(book->m_pictureSprite, nullptr);
    // The book's picture hangs in the back batch and grows by itself to scale 4, while the content
    // node stays at 1. The garbage can grows through its content node instead.
    EXPECT_EQ(book->m_pictureSprite->getParent(), book->m_backBatch);
    EXPECT_EQ(book->m_pictureSprite->getPosition(), director().convertToGL({ 160, 200 }));
    EXPECT_LT(book->m_pictureSprite->getScale(), 4);
    step(0.25f);
    EXPECT_EQ(book->m_pictureSprite->getScale(), 4);
    EXPECT_EQ(book->m_contentNode->getScale(), 1);
    sounds();
    // Neither the middle of the book nor the drawer front asks for closing, so the book is left
    // with Back.
    for (Vec2 p : { onWall(160, 136), kDrawerFront })
        tapAt(p);
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_THAT(m_room.pushedKeys, IsEmpty());
}

namespace {

// The posters at their places in the zoomed wall, as view points.
constexpr Vec2 kUpperRight = onWall(160, 60);
constexpr Vec2 kUnderRight = onWall(160, 172);

// One row of expectations for a poster. Item 0 means that it hides nothing, and its flag is then
// not read.
struct Poster {
    char const* name;
    TestWall::Factory factory;
    Vec2 centre;
    bool mirrored;
    int item;
    int flag;
};

std::vector<Poster> const& posters()
{
    static std::vector<Poster> const all {
        { "upper right", Plain<RoomNodeZoomEventPosterUpper>(), kUpperRight, false, GameItem::PosterCoin,
            GameFlag::UpperRightPosterCoin },
        { "lower right", Plain<RoomNodeZoomEventPosterUnder>(), kUnderRight, false, GameItem::Drawer1Key,
            GameFlag::LowerRightPosterItem },
        { "upper left", Plain<RoomNodeZoomEventPosterUpperLeft>(), onWall(96, 60), true, 0, 0 },
        { "lower left", Plain<RoomNodeZoomEventPosterUnderLeft>(), onWall(96, 172), true, 0, 0 },
    };
    return all;
}

using PosterTest = ContainerTest;

}

TEST_F(PosterTest, APosterTakesItsItemWithTheFirstTapAndClosesOnTheNext)
{
    for (Poster const& c : posters()) {
        SCOPED_TRACE(c.name);
        m_room.pushedKeys.clear();
        m_room.keySwitches.clear();
        auto* view = dynamic_cast<RoomNodeZoomEventPoster*>(start(c.factory));
        ASSERT_NE(view, nullptr);
        // No waiting is needed: the poster is idle right after the opening tap, so start is
        // enough.
        EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateIdle) << "no entrance";
        EXPECT_EQ(view->m_veilSprite, nullptr);
        EXPECT_THAT(m_room.keySwitches, IsEmpty());
        // The node holds a GL position with y upward; converting it back allows a comparison with
        // the table's view points.
        EXPECT_EQ(director().convertToUI(view->m_contentNode->getPosition()), c.centre);
        ASSERT_FALSE(view->m_fadeSprites.empty());
        // Posters have no veil, so the picture comes first in the fade list, not second as in the
        // containers.
        EXPECT_EQ(view->m_fadeSprites[0]->isFlipX(), c.mirrored);
        EXPECT_EQ(view->m_fadeSprites[0]->getScale(), 4);
        sounds();

        if (c.item != 0) {
            ASSERT_NE(view->m_itemSprite, nullptr);
            // The centre lies in both the item spot and the closing area; the item wins as long as
            // it is there.
            tapAt(c.centre);
            EXPECT_THAT(sounds(), ElementsAre("se04"));
            EXPECT_TRUE(carries(c.item));
            EXPECT_EQ(flag(c.flag), 1);
            EXPECT_EQ(view->m_itemSprite, nullptr);
            EXPECT_THAT(m_room.pushedKeys, IsEmpty()) << "the tap that takes the item keeps the poster open";
        }
        tapAt(c.centre);
        EXPECT_THAT(m_room.pushedKeys, ElementsAre(2));

        // Holds its own reference, because the poster is gone after Back and the picture's opacity
        // is still read afterwards.
        engine::Ref<engine::Sprite> picture = view->m_fadeSprites[0];
        m_wall->Back();
        frames(1);
        EXPECT_THAT(sounds(), ElementsAre("se02"));
        EXPECT_EQ(m_wall->m_zoomEvent.get(), nullptr) << "vanishes at once";
        EXPECT_EQ(picture->getOpacity(), 255) << "without fading";

        if (c.item != 0) {
            auto* again = open<RoomNodeZoomEventPoster>(c.factory);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->m_itemSprite, nullptr);
            EXPECT_THAT(again->m_itemEvents, IsEmpty());
        }
    }
}

TEST_F(PosterTest, TheCloseAreaCoversThePosterAndSixteenPointsBelowIt)
{
    // With the item gone, no tap is used up by taking it.
    setFlag(GameFlag::LowerRightPosterItem, 1);
    open<RoomNodeZoomEventPoster>(Plain<RoomNodeZoomEventPosterUnder>());
    // Around the centre (160, 172) the area reaches 32 points left, right and up but 48 down, so y
    // runs from 140 to 220. The last point is the centre of the upper poster, which this view
    // ignores.
    expectClosesAt({ { { 128, 140 }, true }, { { 192, 220 }, true }, { { 160, 221 }, false }, { { 127, 172 }, false },
        { { 160, 60 }, false } });
    EXPECT_THAT(sounds(), IsEmpty());
}
