/*
 * Builds small walls out of hand-written hotspot rows, taps them, and checks which row answers,
 * how a zoom maps taps to wall points, and how Back and close-ups change the wall's state. A tap
 * is given in view points; the wall area begins 64 points down, and what remains is mapped through
 * m_viewRect and matched against rows whose level suits the present state. Zooms, input pauses and
 * closing views take time, so a test has to step the clock before the next tap counts. Reading
 * sounds() empties the list, so a check sees only what was played since the last reading.
 */
#include "game/GameMainLayerRoomNodeBase.h"

#include "rooms/WallTestStage.h"
#include "rooms/closeups/RoomNodeZoomEventBase.h"

#include <gmock/gmock.h>

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TestWall;
using Info = GameMainLayerRoomNodeBase::ClickEventInfo;
using Row = GameMainLayerRoomNodeBase::ClickEventRow;

namespace {

constexpr Rect kWhole { 0, 0, 320, 240 };
// Half the wall each way, so it is shown at scale 2. A tap at view point (160, 184) lands on its
// middle: 184 - 64 = 120, then 0 + 160 / 2 = 80 and 70 + 120 / 2 = 130. Many tests tap there.
constexpr Rect kPanelView { 0, 70, 160, 120 };

// A close-up with nothing of its own beyond the base.
class PlainCloseUp : public RoomNodeZoomEventBase {
public:
    static PlainCloseUp* create(RoomNodeZoomEventDelegate* delegate) { return createView(new PlainCloseUp(delegate)); }

private:
    using RoomNodeZoomEventBase::RoomNodeZoomEventBase;
};

class WallBaseTest : public testing_support::WallTest {
protected:
    // The order of the rows matters: the zoom history and m_room.zoomModes hold a row's index, and
    // of two overlapping rows the later one is preferred.
    TestWall* wall(std::vector<Row> const& rows) { return show(TestWall::create(&m_room, rows)); }

    // The view point over a wall point, at the wall's present view.
    void tapWall(TestWall* wall, Vec2 wallPoint)
    {
        // Worked out at the moment of the tap, so a test can name a wall point whatever zoom it
        // has reached.
        Vec2 p = viewPointOf(*wall, wallPoint);
        tap(p.x, p.y);
    }
};

// Level 0 rows answer on the whole wall and level 1 rows after a zoom, so choose the level by the
// state the tap will meet.
Row tapRow(int level, Rect hit, int id, bool inViewOnly = true) { return { level, hit, Info::KindTap, id, {}, -1, inViewOnly }; }
Row zoomRow(int level, Rect hit, Rect zoom) { return { level, hit, Info::KindZoom, 0, zoom, -1, true }; }

}

TEST_F(WallBaseTest, WallAreaStartsSixtyFourPointsBelowTheTop)
{
    struct Case {
        float viewY;
        bool hit;
    };
    for (Case c : { Case { 63, false }, Case { 64, true }, Case { 65, false } }) {
        SCOPED_TRACE(c.viewY);
        // With no height, y = 0 is the one line that can be hit, as edges count as inside. View y
        // 63, 64 and 65 become wall y -1, 0 and 1.
        TestWall* w = wall({ tapRow(0, { 100, 0, 10, 0 }, 1) });
        tap(105, c.viewY);
        EXPECT_EQ(w->taps.size(), c.hit ? 1u : 0u);
    }
}

TEST_F(WallBaseTest, ZoomedTapsMapThroughTheViewRectangle)
{
    // The tap row is a single point, so half a wall point is enough to miss it: in the doubled
    // view x 161 gives 80.5, and 160 gives exactly 80.
    TestWall* w = wall({ zoomRow(0, kWhole, kPanelView), tapRow(1, { 80, 130, 0, 0 }, 7) });
    tap(10, 100);
    EXPECT_THAT(m_room.zoomModes, ElementsAre(0));
    EXPECT_EQ(w->m_state, GameMainLayerRoomNodeBase::StateZoomMode);
    // Checked before any time passes: the mapping uses the target view at once, not the movement
    // still under way.
    EXPECT_EQ(w->ConvertPositionToBaseScale({ 160, 120 }), Vec2(80, 130));
    step(0.5f);
    tap(161, 184);
    EXPECT_THAT(w->taps, IsEmpty());
    tap(160, 184);
    EXPECT_THAT(w->taps, ElementsAre(7));
    EXPECT_THAT(m_room.tapEvents, ElementsAre(1));
}

TEST_F(WallBaseTest, TapsMapToTheWallPointDrawnUnderThem)
{
    // The last is not 4:3: its width fills the wall area, so 90 of its 96 points of height show.
    for (Rect view : { kWhole, kPanelView, Rect { 224, 96, 80, 60 }, Rect { 200, 140, 120, 96 } }) {
        SCOPED_TRACE(testing::Message() << view.origin.x << ", " << view.origin.y << ", " << view.size.width);
        TestWall* w = wall({});
        w->SetViewRect(view, 0.1f, false);
        step(0.2f);
        for (Vec2 areaPoint : { Vec2 { 0, 0 }, Vec2 { 160, 120 }, Vec2 { 320, 240 }, Vec2 { 40, 230 }, Vec2 { 300, 10 } }) {
            // The wall point that the wall's own transform draws there.
            Vec2 node = w->convertToNodeSpace(director().convertToGL({ areaPoint.x, areaPoint.y + 64 }));
            // The node's origin is the middle of the wall with y going up, while wall points count
            // from the top left with y going down.
            Vec2 drawn { node.x + 160, 120 - node.y };
            // For the 120 by 96 view the scale is 320 / 120, so 45 points show above and below its
            // middle at y 188. Area point (0, 0) must therefore map to (200, 143), not (200, 140).
            Vec2 mapped = w->ConvertPositionToBaseScale(areaPoint);
            EXPECT_NEAR(mapped.x, drawn.x, 0.01f) << areaPoint.x << ", " << areaPoint.y;
            EXPECT_NEAR(mapped.y, drawn.y, 0.01f) << areaPoint.x << ", " << areaPoint.y;
        }
    }
}

TEST_F(WallBaseTest, SetViewRectScalesAndCentresTheTarget)
{
    struct Case {
        Rect target;
        float scale;
        Vec2 position;
    };
    // The position is the area's centre (160, 296) moved by the scaled distance between the two
    // middles. For the panel view that is 160 + (160 - 80) * 2 = 320 and 296 + (130 - 120) * 2 =
    // 316.
    for (Case c : { Case { kPanelView, 2, { 320, 316 } }, Case { kWhole, 1, { 160, 296 } },
             Case { { 240, 172, 80, 60 }, 4, { -320, 624 } } }) {
        TestWall* w = wall({});
        w->SetViewRect(c.target, 0.4f, false);
        EXPECT_EQ(w->m_viewRect, c.target) << "the view rectangle is set at once";
        Vec2 start = w->getPosition();
        // Eased out with rate 2: a quarter of the time covers half the way.
        step(0.1f);
        // The share of the way is the square root of the share of the time, sqrt(0.1 / 0.4) = 0.5,
        // so the panel view passes through (240, 306).
        EXPECT_NEAR(w->getPositionX(), (start.x + c.position.x) / 2, 0.01);
        EXPECT_NEAR(w->getPositionY(), (start.y + c.position.y) / 2, 0.01);
        step(0.3f);
        EXPECT_FLOAT_EQ(w->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(w->getScaleY(), c.scale);
        EXPECT_NEAR(w->getPositionX(), c.position.x, 0.001);
        EXPECT_NEAR(w->getPositionY(), c.position.y, 0.001);
        EXPECT_EQ(w->numberOfRunningActions(), 0u);
    }
}

TEST_F(WallBaseTest, SetViewRectWithoutDurationMovesOnlyWhenAskedTo)
{
    TestWall* w = wall({});
    // Without a duration the last argument decides whether the position jumps; the scale stays 1
    // even then. Taps map by m_viewRect, so tests that need only a zoomed mapping pass true and
    // save the waiting.
    w->SetViewRect(kPanelView, 0, false);
    EXPECT_EQ(w->getPosition(), Vec2(160, 296));
    w->SetViewRect(kPanelView, 0, true);
    EXPECT_EQ(w->getPosition(), Vec2(320, 316));
    EXPECT_EQ(w->getScale(), 1);
    EXPECT_EQ(w->m_viewRect, kPanelView);
}

TEST_F(WallBaseTest, TheLaterOfTwoEqualHotspotsTakesTheTap)
{
    TestWall* w = wall({ tapRow(0, { 10, 10, 50, 50 }, 1), tapRow(0, { 10, 10, 50, 50 }, 2) });
    tapWall(w, { 30, 30 });
    EXPECT_THAT(w->taps, ElementsAre(2));
    EXPECT_THAT(m_room.tapEvents, ElementsAre(1));
}

TEST_F(WallBaseTest, TheZoomThatLedHereLetsTheTapFallThrough)
{
    Rect hit { 40, 100, 40, 40 };
    TestWall* w = wall({ tapRow(1, hit, 5), zoomRow(1, hit, kPanelView) });
    // Zooming by index puts row 1 at the end of the history; the direct call is not reported to
    // m_room.
    w->ZoomMode(1);
    step(0.5f);
    // Row 1 would win as the later row, but it is the zoom now shown, so it gives way to row 0.
    tapWall(w, { 60, 120 });
    EXPECT_THAT(w->taps, ElementsAre(5));
    EXPECT_THAT(m_room.zoomModes, IsEmpty());
}

TEST_F(WallBaseTest, AZoomOntoTheViewShownTakesTheTapAndDoesNothing)
{
    Rect hit { 40, 100, 40, 40 };
    // Rows 1 and 2 share a target view, but the history holds row 1. Row 2 is not the zoom that
    // led here, so it keeps the tap from row 0, yet starts no zoom and plays no second sound.
    TestWall* w = wall({ tapRow(1, hit, 5), zoomRow(0, kWhole, kPanelView), zoomRow(1, hit, kPanelView) });
    tap(160, 184);
    step(0.5f);
    tapWall(w, { 60, 120 });
    EXPECT_THAT(w->taps, IsEmpty());
    EXPECT_THAT(m_room.zoomModes, ElementsAre(1));
    EXPECT_THAT(sounds(), ElementsAre("se01"));
}

TEST_F(WallBaseTest, InViewOnlyHotspotsMustLieWhollyInsideTheView)
{
    struct Case {
        Rect hit;
        bool inViewOnly;
        bool taken;
    };
    // Each refused rectangle passes the view's edge by half a point on one side, while edges that
    // just touch are still inside. The last case repeats the second with the rule switched off.
    Case const cases[] {
        { kPanelView, true, true },
        { { 0, 70, 160.5f, 120 }, true, false },
        { { 0, 69.5f, 160, 120 }, true, false },
        { { -0.5f, 70, 160, 120 }, true, false },
        { { 0, 70, 160, 120.5f }, true, false },
        { { 0, 70, 160.5f, 120 }, false, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hit.origin.x << "," << c.hit.origin.y << " " << c.hit.size.width << "x"
                                        << c.hit.size.height << " inViewOnly " << c.inViewOnly);
        TestWall* w = wall({ tapRow(1, c.hit, 3, c.inViewOnly) });
        w->SetViewRect(kPanelView, 0, true);
        // Set by hand, since the view was placed without a zoom row and the row under test has
        // level 1.
        w->m_state = GameMainLayerRoomNodeBase::StateZoomMode;
        tap(160, 184);
        EXPECT_EQ(w->taps.size(), c.taken ? 1u : 0u);
    }
}

TEST_F(WallBaseTest, ANegativeYMakesAStripOverTheViewsHeight)
{
    struct Case {
        Vec2 view;
        bool taken;
    };
    for (Case c : { Case { { 110, 64 }, true }, Case { { 110, 304 }, true }, Case { { 100, 200 }, true },
             Case { { 121, 200 }, false } }) {
        SCOPED_TRACE(testing::Message() << c.view.x << "," << c.view.y);
        // A y of -1 stands for the whole visible height, so view y 64 and 304, the top and bottom
        // of the area, both hit. The x range works as usual: 100 / 2 = 50 is inside, 121 / 2 =
        // 60.5 is not.
        TestWall* w = wall({ tapRow(0, { 50, -1, 10, 1 }, 4) });
        // Zoomed onto the left half at twice the size: x 50..60 of the wall is view x 100..120.
        w->SetViewRect(kPanelView, 0, true);
        // Idle although the view is zoomed, so that the level 0 row is considered.
        w->m_state = GameMainLayerRoomNodeBase::StateIdle;
        tap(c.view.x, c.view.y);
        EXPECT_EQ(w->taps.size(), c.taken ? 1u : 0u);
    }
}

TEST_F(WallBaseTest, PickingUpRemovesEveryPickUpOfThatItemWithOneSound)
{
    Rect hit { 10, 10, 50, 50 };
    // The tap finds the last row. Item 6 has another row far from the tap, which must go too,
    // while the tap row and item 7 under the same point stay.
    TestWall* w = wall({ { 0, { 200, 10, 20, 20 }, Info::KindGetItem, 6, {}, -1, true }, tapRow(0, hit, 9),
        { 0, hit, Info::KindGetItem, 7, {}, -1, true }, { 0, hit, Info::KindGetItem, 6, {}, -1, true } });
    tapWall(w, { 30, 30 });
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_THAT(w->pickUps, ElementsAre(6));
    EXPECT_THAT(m_room.itemsGiven, ElementsAre(6));
    EXPECT_TRUE(carries(6));
    ASSERT_EQ(w->m_clickEvents.size(), 2u);
    EXPECT_EQ(w->m_clickEvents[0]->m_kind, Info::KindTap);
    EXPECT_EQ(w->m_clickEvents[1]->m_id, 7);
}

TEST_F(WallBaseTest, DeletingHotspotsKeepsTheZoomHistoryOnItsHotspots)
{
    Rect second { 20, 80, 80, 60 };
    TestWall* w = wall({ { 1, { 10, 80, 10, 10 }, Info::KindGetItem, 6, {}, -1, true }, zoomRow(0, kWhole, kPanelView),
        zoomRow(1, { 20, 80, 80, 60 }, second) });
    w->ZoomMode(1);
    step(0.5f);
    w->ZoomMode(2);
    step(0.5f);
    EXPECT_THAT(w->m_zoomHistory, ElementsAre(1, 2));
    // Row 0 goes, so the rows behind it move down by one and the stored indices must follow. Left
    // alone, index 2 would point past the two rows that remain.
    w->DeleteClickEventInfo(Info::KindGetItem, 6);
    EXPECT_THAT(w->m_zoomHistory, ElementsAre(0, 1));
    // Drops the last entry and shows the view of the one before it; false, because the wall is
    // still zoomed.
    EXPECT_FALSE(w->Back());
    EXPECT_EQ(w->m_viewRect, kPanelView);
    EXPECT_EQ(w->m_state, GameMainLayerRoomNodeBase::StateZoomMode);
}

TEST_F(WallBaseTest, BackReturnsTrueOnlyAtTheWholeWallAndNotWhileBusy)
{
    TestWall* w = wall({ zoomRow(0, kWhole, kPanelView) });
    EXPECT_TRUE(w->Back());
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    step(0.5f);

    // A pause refuses Back without a sound. It runs down with the clock and stops at exactly 0,
    // even when the time stepped is longer.
    w->m_inputPause = 0.5f;
    EXPECT_FALSE(w->Back());
    EXPECT_THAT(sounds(), IsEmpty());
    step(0.55f);
    EXPECT_EQ(w->m_inputPause, 0);

    tap(160, 184);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    EXPECT_FALSE(w->Back()) << "the zoom is still running";
    EXPECT_THAT(sounds(), IsEmpty());
    step(0.5f);
    // From one zoom deep, Back leads to the whole wall and so returns true; the state is idle at
    // once.
    EXPECT_TRUE(w->Back());
    EXPECT_EQ(w->m_state, GameMainLayerRoomNodeBase::StateIdle);
}

TEST_F(WallBaseTest, TapsDuringTheInputPauseOrAZoomAreIgnored)
{
    TestWall* w = wall({ zoomRow(0, kWhole, kPanelView), tapRow(1, kPanelView, 2) });
    w->m_inputPause = 0.2f;
    tap(160, 184);
    EXPECT_THAT(m_room.zoomModes, IsEmpty());
    step(0.2f);
    tap(160, 184);
    EXPECT_THAT(m_room.zoomModes, ElementsAre(0));
    // This tap is dropped, not saved up: after the zoom has ended, one more tap yields a single
    // entry in taps.
    tap(160, 184);
    EXPECT_THAT(w->taps, IsEmpty()) << "the zoom is still running";
    step(0.5f);
    tap(160, 184);
    EXPECT_THAT(w->taps, ElementsAre(2));
}

TEST_F(WallBaseTest, ACloseUpHotspotWithoutAViewLetsTheTapFallThrough)
{
    Rect hit { 10, 10, 50, 50 };
    // The test puts no maker for close-up 3 into closeUps, so the later row has nothing to open
    // and gives way to the tap row.
    TestWall* w = wall({ tapRow(0, hit, 9), { 0, hit, Info::KindZoomEvent, 3, {}, 2, true } });
    tapWall(w, { 30, 30 });
    EXPECT_THAT(w->taps, ElementsAre(9));
    EXPECT_EQ(w->m_state, GameMainLayerRoomNodeBase::StateIdle);
    EXPECT_THAT(sounds(), IsEmpty());
}

TEST_F(WallBaseTest, ClosingThroughBackForgetsTheCloseUpButClosingOtherwiseKeepsIt)
{
    struct Case {
        bool throughWallBack;
        int idAfterClose;
        bool hotspotAgain;
    };
    for (Case c : { Case { true, -1, true }, Case { false, 4, false } }) {
        SCOPED_TRACE(c.throughWallBack);
        TestWall* w = wall({ zoomRow(0, kWhole, kPanelView), { 1, kPanelView, Info::KindZoomEvent, 4, {}, 2, true } });
        w->closeUps[4] = [](RoomNodeZoomEventDelegate* owner) { return PlainCloseUp::create(owner); };
        tap(160, 184);
        step(0.5f);
        sounds();
        tap(160, 184);
        ASSERT_EQ(w->m_state, GameMainLayerRoomNodeBase::StateZoomEvent);
        EXPECT_EQ(w->m_zoomEventId, 4);
        EXPECT_THAT(sounds(), ElementsAre("se02"));
        // A plain pointer: m_zoomEvent holds the view and lets go of it when the closing ends, so
        // do not use this one after that.
        RoomNodeZoomEventBase* view = w->m_zoomEvent.get();
        EXPECT_EQ(view->getParent(), w->getParent());
        EXPECT_EQ(view->getZOrder(), 10);
        step(0.3f);

        if (c.throughWallBack)
            EXPECT_FALSE(w->Back());
        else
            view->Back();
        // The id is settled as soon as closing begins, while the view itself goes only after the
        // next step.
        EXPECT_EQ(w->m_zoomEventId, c.throughWallBack ? -1 : 4);
        step(0.3f);
        EXPECT_EQ(w->m_zoomEvent.get(), nullptr);
        EXPECT_EQ(w->m_state, GameMainLayerRoomNodeBase::StateZoomMode);
        EXPECT_EQ(w->m_zoomEventId, c.idAfterClose);

        // The same tap tells the two ways of closing apart: with -1 remembered the hotspot opens
        // again, with 4 it does not.
        tap(160, 184);
        EXPECT_EQ(w->m_state == GameMainLayerRoomNodeBase::StateZoomEvent, c.hotspotAgain);
        step(0.3f);
    }
}
