/*
 * Checks the ring of two pages inside the title scene: how it is built, when a finger or an arrow
 * turns it, and when the banner shows. Touches enter through the title layer, which passes them to
 * the ring; the ring moves both pages and decides about the banner again after a turn. The title
 * page's x tells the outcome: 0 at rest, -320 or 320 once it has left to the left or right.
 * Positions are read after a step that lets the animation run out.
 */
#include "app/MainAtlasRegions.h"
#include "title/TitleTest.h"

#include "app/CCSpriteUnRetina.h"
#include "promo/AdLayer.h"

#include <gmock/gmock.h>

using engine::Rect;
using engine::Vec2;

namespace {

class TitleScrollLayerTest : public testing_support::TitleTest {
protected:
    // Where the title page rests once the page animation has run out.
    float titleXAfterAnimation()
    {
        step(0.3f);
        return titlePage()->getPositionX();
    }
};

// Turns advertising off for the whole application. It is put in place before openTitle(), so the
// ring is built without a banner layer.
class NoAdsApplication : public testing_support::TestApplication {
public:
    bool IsEnableShowAd() override { return false; }
};

}

TEST_F(TitleScrollLayerTest, BuildsTheRingOfTwoPagesWithArrowsBackgroundAndBanner)
{
    openTitle(false);
    EXPECT_EQ(m_layer->getColor(), (engine::Color3B { 0, 0, 0 }));
    EXPECT_TRUE(m_layer->isTouchEnabled());
    EXPECT_FALSE(ring()->isTouchEnabled()) << "the title layer hands the ring its touches";
    EXPECT_FALSE(ring()->isKeypadEnabled()) << "the back key is asked about once, by the title layer";

    ASSERT_EQ(ring()->m_pages.size(), 2u);
    // With two pages, next and prev of the first are both the second, which is why a swipe or an
    // arrow in either direction ends at the collection.
    EXPECT_EQ(ring()->m_pages[0]->next, ring()->m_pages[1]);
    EXPECT_EQ(ring()->m_pages[0]->prev, ring()->m_pages[1]);
    EXPECT_EQ(ring()->m_pages[1]->next, ring()->m_pages[0]);
    EXPECT_EQ(ring()->m_currentPage, ring()->m_pages[0]);
    EXPECT_EQ(titlePage()->getZOrder(), 5);
    EXPECT_EQ(collection()->getZOrder(), 6);
    EXPECT_EQ(collection()->getPosition(), Vec2(320, 0));

    auto* back = static_cast<CCSpriteUnRetina*>(ring()->m_backSprite);
    EXPECT_EQ(back->getTextureRect(), atlas::rect("title.backColour"));
    EXPECT_EQ(back->boundingBox(), Rect(0, 0, 320, 480));

    auto* left = static_cast<CCSpriteUnRetina*>(ring()->m_leftArrow);
    auto* right = static_cast<CCSpriteUnRetina*>(ring()->m_rightArrow);
    EXPECT_EQ(left->getTextureRect(), atlas::rect("title.leftArrow"));
    EXPECT_EQ(right->getTextureRect(), atlas::rect("title.rightArrow"));
    EXPECT_EQ(left->boundingBox().size, engine::Size(16, 24));
    // The arrows bob 4 points towards the middle and come back.
    EXPECT_EQ(left->getPosition(), Vec2(16, 228));
    EXPECT_EQ(right->getPosition(), Vec2(304, 228));
    ASSERT_NE(ring()->m_adLayer, nullptr);
    EXPECT_FALSE(ring()->m_adLayer->IsShowAd()) << "the title page wants no banner in its first half second";
    step(0.95f);
    EXPECT_GT(left->getPositionX(), 16);
    EXPECT_LT(right->getPositionX(), 304);
}

TEST_F(TitleScrollLayerTest, SwipesTurnByDistanceOrFlick)
{
    // A quick swipe has to go more than 16 points past the drag start: 192 - 175 = 17 turns the
    // page, 192 - 176 = 16 does not. After a rest of 0.6 seconds the speed no longer helps and
    // distance decides: 100 points fall back, while 192 - 32 = 160, half of the 320 width, turns.
    struct Case {
        char const* what;
        std::vector<float> xs;
        float holdSeconds;
        bool turns;
    };
    // The drag starts 8 points from the touch-down (at 192); distances count from there.
    Case const cases[] {
        { "7 points is a tap", { 200, 193 }, 0, false },
        { "quick, 17 past the drag start", { 200, 192, 175 }, 0, true },
        { "quick, 16 past the drag start", { 200, 192, 176 }, 0, false },
        { "slow, 100 points", { 200, 192, 92 }, 0.6f, false },
        { "slow, half the width", { 200, 192, 32 }, 0.6f, true },
        { "quick to the right", { 100, 108, 130 }, 0, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        openTitle();
        drag(200, c.xs, c.holdSeconds);
        bool const leftward = c.xs.back() < c.xs.front();
        EXPECT_EQ(titleXAfterAnimation(), c.turns ? (leftward ? -320 : 320) : 0);
        // The cast gives both branches of the conditional a common type, which pointers to the two
        // page classes lack.
        EXPECT_EQ(currentPage(), c.turns ? static_cast<TitleNodeBase*>(collection()) : titlePage());
        EXPECT_TRUE(ring()->m_scrollReady);
        EXPECT_FALSE(ring()->m_dragStarted);
    }
}

TEST_F(TitleScrollLayerTest, PagesFollowTheFingerAfterTheDragStarts)
{
    openTitle();
    touchDown(1, 200, 200);
    frames(1);
    touchMove(1, 190, 200);
    frames(1);
    EXPECT_EQ(titlePage()->getPositionX(), 0) << "the first drag step only lays the pages out";
    EXPECT_EQ(collection()->getPositionX(), 320);
    // Counted from 190, where the drag started, and not from the touch-down at 200: 150 - 190 =
    // -40 for the title page and 320 - 40 = 280 for the collection.
    touchMove(1, 150, 200);
    frames(1);
    EXPECT_EQ(titlePage()->getPositionX(), -40);
    EXPECT_EQ(collection()->getPositionX(), 280);
}

TEST_F(TitleScrollLayerTest, ADragThatCrossesBackOverItsStartIsDropped)
{
    openTitle();
    touchDown(1, 200, 200);
    frames(1);
    // 190 starts the drag, 150 follows it, and 195 lies on the other side of the start, which ends
    // it. Otherwise the last x of 20 would be 170 points past the start, more than half the width,
    // and would turn the page.
    for (float x : { 190.0f, 150.0f, 195.0f, 100.0f, 20.0f }) {
        touchMove(1, x, 200);
        frames(1);
    }
    EXPECT_EQ(titlePage()->getPositionX(), 0) << "later moves no longer move the pages";
    touchUp(1, 20, 200);
    frames(1);
    EXPECT_EQ(titleXAfterAnimation(), 0);
    EXPECT_EQ(currentPage(), titlePage());
}

TEST_F(TitleScrollLayerTest, MovesInTheBannerStripAreIgnoredOnAPageWithTheBanner)
{
    struct Case {
        float y;
        bool follows;
    };
    // The strip begins at y 430, so a drag at 429 still works. The settled openTitle() matters
    // here, as the title page wants no banner before that.
    for (Case const c : { Case { 430, false }, Case { 429, true } }) {
        SCOPED_TRACE(c.y);
        openTitle();
        touchDown(1, 200, c.y);
        frames(1);
        touchMove(1, 190, c.y);
        frames(1);
        touchMove(1, 150, c.y);
        frames(1);
        EXPECT_EQ(titlePage()->getPositionX(), c.follows ? -40 : 0);
        touchUp(1, 150, c.y);
        frames(1);
    }
}

TEST_F(TitleScrollLayerTest, ArrowsTurnToTheOtherPageFromEitherSide)
{
    // A view y of 252 is the arrows' centre, 480 - 228. The third case taps 28 points below it,
    // although the picture reaches only 12, so the touch area is larger than the arrow.
    struct Case {
        char const* what;
        Vec2 tap;
        float titleX;
    };
    // The left arrow brings the `next` page in from the left, the right arrow the `prev` page from the right.
    Case const cases[] {
        { "left arrow", { 16, 252 }, 320 },
        { "right arrow", { 304, 252 }, -320 },
        { "left arrow's reach below", { 16, 280 }, 320 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        openTitle();
        tap(c.tap.x, c.tap.y);
        EXPECT_EQ(titleXAfterAnimation(), c.titleX);
        EXPECT_EQ(currentPage(), collection());
        tap(c.tap.x, c.tap.y);
        EXPECT_EQ(titleXAfterAnimation(), 0) << "and back again";
        EXPECT_EQ(currentPage(), titlePage());
    }
}

TEST_F(TitleScrollLayerTest, WithScrollingOffTheArrowsFadeAndNothingTurns)
{
    openTitle();
    ring()->SetEnableScroll(false);
    step(0.25f);
    EXPECT_EQ(ring()->m_leftArrow->getOpacity(), 0);
    EXPECT_EQ(ring()->m_rightArrow->getOpacity(), 0);
    drag(200, { 200, 192, 20 });
    tap(16, 252);
    tap(304, 252);
    EXPECT_EQ(titleXAfterAnimation(), 0);
    EXPECT_EQ(currentPage(), titlePage());

    ring()->SetEnableScroll(true);
    step(0.25f);
    EXPECT_EQ(ring()->m_leftArrow->getOpacity(), 255);
    tap(16, 252);
    EXPECT_EQ(currentPage(), collection());
}

TEST_F(TitleScrollLayerTest, TheFirstBannerDecisionComesHalfASecondAfterBuilding)
{
    openTitle(false);
    // Still short of the half second: m_adWaitState is 1 while the decision is pending and 0 once
    // it has been made.
    frames(28);
    EXPECT_EQ(ring()->m_adWaitState, 1);
    EXPECT_FALSE(ring()->m_adLayer->IsShowAd());
    step(0.1f);
    EXPECT_EQ(ring()->m_adWaitState, 0);
    EXPECT_TRUE(ring()->m_adLayer->IsShowAd());
}

TEST_F(TitleScrollLayerTest, PageTurnsDecideTheBannerAgainAndATouchCancelReachesThePage)
{
    openTitle();
    ASSERT_TRUE(ring()->m_adLayer->IsShowAd());
    // The ring decides about the banner on a page turn, so the test leaves the title page and
    // comes back to make the new value count.
    titlePage()->m_enableShowAd = false;
    tap(16, 252);
    step(0.3f);
    tap(16, 252);
    step(0.3f);
    EXPECT_FALSE(ring()->m_adLayer->IsShowAd()) << "the title page came back and now wants no banner";

    // Set by hand as if a finger were on a play button; the cancel has to pass from the title
    // layer to the current page.
    titlePage()->m_pressedItem = TitleNodeTitleBase::PressedPlay;
    m_layer->TouchCancel();
    EXPECT_EQ(titlePage()->m_pressedItem, TitleNodeTitleBase::PressedNone);
    EXPECT_EQ(ring()->m_trackedTouch.get(), nullptr);
}

TEST_F(TitleScrollLayerTest, WithoutAdvertisingThereIsNoBannerLayer)
{
    // Emptied first, since assigning directly would construct the new application while the old
    // one still exists.
    m_application.reset();
    m_application = std::make_unique<NoAdsApplication>();
    openTitle();
    EXPECT_EQ(ring()->m_adLayer, nullptr);
    step(0.5f);
    tap(16, 252);
    step(0.3f);
    EXPECT_EQ(currentPage(), collection()) << "the pages still turn";
}
