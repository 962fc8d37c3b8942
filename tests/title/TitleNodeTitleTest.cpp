/*
 * Plays fingers on the title page and checks what follows: which highlight shows, which window or
 * screen opens, what the host is asked to do and what becomes of the stored progress. Touches go
 * in at view points, while the expected boxes use scene coordinates. Each test opens its own scene
 * with openTitle(), which also clears the recorded host calls, so sounds and requests count from
 * there. Passing false keeps the page in its first half second, when the buttons do nothing.
 */
#include "app/MainAtlasRegions.h"
#include "title/TitleTest.h"

#include "app/CCSpriteUnRetina.h"
#include "dialogs/HowtoLayer.h"
#include "dialogs/NewGameConfirmNode.h"
#include "dialogs/OptionLayer.h"
#include "dialogs/ReviewRequestWindow.h"
#include "promo/MyIconAdNode.h"

#include <gmock/gmock.h>

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Centres of the buttons in view points, where y grows downwards. kNewGame, for instance, is the
// middle of the box { 26, 130, 124, 44 }: 26 + 62 = 88 across and 130 + 22 = 152 up, which is 480
// - 328.
constexpr Vec2 kNewGame { 88, 328 };
constexpr Vec2 kContinue { 232, 328 };
constexpr Vec2 kShare { 86, 380 };
constexpr Vec2 kHowto { 166, 380 };
constexpr Vec2 kOptions { 214, 380 };
constexpr Vec2 kReview { 262, 380 };
// Buttons of the new-game window, so they make sense only after kNewGame was pressed and the
// window has opened.
constexpr Vec2 kConfirmYes { 104, 297 };
constexpr Vec2 kConfirmNo { 216, 297 };

class TitleNodeTitleTest : public testing_support::TitleTest {
protected:
    // Down and up each get a frame of their own, so the press is dealt with before the release
    // arrives.
    void press(Vec2 down, Vec2 up)
    {
        touchDown(1, down.x, down.y);
        frames(1);
        touchUp(1, up.x, up.y);
        frames(1);
    }
    void tapAt(Vec2 point) { press(point, point); }

    // Same order as the batch's children behind the picture. m_howtoButton belongs here because it
    // starts hidden and shares the small highlight's picture.
    std::vector<engine::Sprite*> highlights() const
    {
        TitleNodeTitle* page = titlePage();
        return { page->m_newGameHighlight, page->m_continueHighlight, page->m_shareHighlight, page->m_howtoButton,
            page->m_optionHighlight, page->m_reviewHighlight };
    }
    bool anyHighlightShown() const
    {
        for (engine::Sprite* highlight : highlights()) {
            if (highlight->isVisible())
                return true;
        }
        return false;
    }
    // Tells which screen is up by the type of the running scene's first child. Gives null for
    // another type, and also for no scene or an empty one, where front() on the child list would
    // be undefined.
    template<typename Layer>
    Layer* runningLayer()
    {
        engine::Scene* scene = director().getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<Layer*>(scene->getChildren().front()) : nullptr;
    }
};

}

TEST_F(TitleNodeTitleTest, LaysOutThePictureAndTheHiddenHighlights)
{
    openTitle(false);
    TitleNodeTitle* page = titlePage();
    auto const& sprites = page->m_titleBatch->getChildren();
    // Stops the test on a mismatch, because the loop below indexes the children up to 6: the
    // picture at 0 and the six highlights after it.
    ASSERT_EQ(sprites.size(), 7u);
    auto* picture = static_cast<CCSpriteUnRetina*>(sprites[0]);
    EXPECT_EQ(picture->getTextureRect(), atlas::rect("title.picture"));
    EXPECT_EQ(picture->boundingBox(), Rect(0, 0, 320, 480));
    struct Row {
        engine::Sprite* sprite;
        Rect pixel;
        Rect box;
        int opacity;
    };
    // Boxes in scene coordinates: a view centre (x, y) is (x, 480 - y).
    Row const rows[] {
        { page->m_newGameHighlight, atlas::rect("title.playHighlight"), { 26, 130, 124, 44 }, 128 },
        { page->m_continueHighlight, atlas::rect("title.playHighlight"), { 170, 130, 124, 44 }, 128 },
        { page->m_shareHighlight, atlas::rect("title.smallHighlight"), { 42, 84, 88, 32 }, 127 },
        { page->m_howtoButton, atlas::rect("title.smallHighlight"), { 150, 84, 32, 32 }, 127 },
        { page->m_optionHighlight, atlas::rect("title.smallHighlight"), { 198, 84, 32, 32 }, 127 },
        { page->m_reviewHighlight, atlas::rect("title.smallHighlight"), { 246, 84, 32, 32 }, 127 },
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sprites[i + 1], rows[i].sprite) << "in the table's order";
        EXPECT_EQ(static_cast<CCSpriteUnRetina*>(rows[i].sprite)->getTextureRect(), rows[i].pixel);
        EXPECT_EQ(rows[i].sprite->boundingBox(), rows[i].box);
        EXPECT_EQ(rows[i].sprite->getOpacity(), rows[i].opacity);
        EXPECT_FALSE(rows[i].sprite->isVisible());
    }
    ASSERT_NE(page->m_iconAdNode, nullptr);
    EXPECT_EQ(page->m_iconAdNode->getZOrder(), 100);
    EXPECT_FALSE(page->m_showPageMark);
}

TEST_F(TitleNodeTitleTest, DuringTheFirstHalfSecondButtonsDoNothingAndNoBannerIsWanted)
{
    // Registered although no game should start: with a screen available, a count of 0 shows that
    // the press was ignored and not that there was nothing to build.
    registerGameStandIn();
    openTitle(false);
    EXPECT_FALSE(titlePage()->IsEnableShowAd());
    tapAt(kContinue);
    tapAt(kOptions);
    EXPECT_EQ(m_gameScenesBuilt, 0);
    EXPECT_THAT(m_host.effectsPlayed(), IsEmpty());
    EXPECT_FALSE(anyHighlightShown());
    step(0.5f);
    EXPECT_TRUE(titlePage()->IsEnableShowAd());
}

TEST_F(TitleNodeTitleTest, ContinueFadesToTheGameWithTheStoredProgress)
{
    registerGameStandIn();
    openTitle();
    CSettings::sharedSettings()->AddItem(3);
    tapAt(kContinue);
    EXPECT_THAT(m_host.effectsPlayed(), ElementsAre("se00"));
    EXPECT_EQ(m_gameScenesBuilt, 1);
    // titlePage() reaches through m_layer into the title scene, so it is asked before the step
    // that lets the game scene take over.
    EXPECT_EQ(titlePage()->m_iconAdNode, nullptr) << "the icon ad leaves with the title";
    step(0.6f);
    EXPECT_EQ(director().getRunningScene(), m_gameScene);
    EXPECT_EQ(CSettings::sharedSettings()->GetItemCount(), 1);
}

TEST_F(TitleNodeTitleTest, WithoutAGameScreenContinueStaysOnTheTitle)
{
    openTitle();
    tapAt(kContinue);
    step(0.6f);
    EXPECT_EQ(director().getRunningScene(), m_titleScene);
    EXPECT_THAT(m_host.effectsPlayed(), ElementsAre("se00"));
    EXPECT_FALSE(anyHighlightShown());
    EXPECT_NE(titlePage()->m_iconAdNode, nullptr);
    // The recorded calls are not cleared in between, so the 2 covers the sounds of both presses.
    tapAt(kContinue);
    EXPECT_EQ(m_host.effectsPlayed().size(), 2u) << "and can be pressed again";
}

TEST_F(TitleNodeTitleTest, NewGameAsksFirstThenCancelOrConfirm)
{
    registerGameStandIn();
    openTitle();
    CSettings::sharedSettings()->AddItem(3);
    tapAt(kNewGame);
    frames(1);
    TitleNodeTitle* page = titlePage();
    ASSERT_NE(page->m_newGameConfirm, nullptr);
    EXPECT_EQ(page->m_newGameConfirm->getZOrder(), 100);
    EXPECT_FALSE(ring()->m_scrollEnabled);
    EXPECT_EQ(m_gameScenesBuilt, 0);

    // Every touch goes to the window; the page does not turn.
    drag(200, { 250, 240, 60 });
    step(0.3f);
    EXPECT_EQ(currentPage(), page);

    tapAt(kConfirmNo);
    frames(1);
    EXPECT_EQ(page->m_newGameConfirm, nullptr);
    EXPECT_FALSE(page->m_newGameHighlight->isVisible());
    EXPECT_TRUE(ring()->m_scrollEnabled);
    // The item survives a cancel, which also prepares the second round: the drop to 0 further down
    // can then only come from confirming.
    EXPECT_EQ(CSettings::sharedSettings()->GetItemCount(), 1);

    tapAt(kNewGame);
    frames(1);
    tapAt(kConfirmYes);
    EXPECT_EQ(m_gameScenesBuilt, 1);
    EXPECT_EQ(CSettings::sharedSettings()->GetItemCount(), 0) << "the progress starts over";
    step(0.6f);
    EXPECT_EQ(director().getRunningScene(), m_gameScene);
}

TEST_F(TitleNodeTitleTest, WithoutAGameScreenConfirmingKeepsTheProgressAndClosesTheWindow)
{
    openTitle();
    CSettings::sharedSettings()->AddItem(3);
    // A flag next to the item, so two separate parts of the progress have to survive the
    // confirmation.
    CSettings::sharedSettings()->SetGameFlg(19, 3);
    tapAt(kNewGame);
    frames(1);
    tapAt(kConfirmYes);
    frames(1);
    EXPECT_EQ(titlePage()->m_newGameConfirm, nullptr);
    EXPECT_TRUE(ring()->m_scrollEnabled);
    EXPECT_EQ(CSettings::sharedSettings()->GetItemCount(), 1);
    EXPECT_EQ(CSettings::sharedSettings()->GetGameFlg(19), 3);
    EXPECT_EQ(director().getRunningScene(), m_titleScene);
}

TEST_F(TitleNodeTitleTest, APlayPressThatMovesSidewaysStartsNothing)
{
    // upX is where the finger lifts after going down at 232. Lifting at 239 still starts the game,
    // while 240 and 224, eight points to either side, do not. Eight points is also the distance at
    // which the ring starts a page drag.
    struct Case {
        float upX;
        bool starts;
    };
    for (Case const c : { Case { kContinue.x + 7, true }, Case { kContinue.x + 8, false }, Case { kContinue.x - 8, false } }) {
        SCOPED_TRACE(c.upX);
        registerGameStandIn();
        // One fixture serves all three cases and openTitle() leaves this counter alone, so it is
        // reset by hand.
        m_gameScenesBuilt = 0;
        openTitle();
        touchDown(1, kContinue.x, kContinue.y);
        frames(1);
        touchMove(1, c.upX, kContinue.y);
        frames(1);
        touchUp(1, c.upX, kContinue.y);
        frames(1);
        EXPECT_EQ(m_gameScenesBuilt, c.starts ? 1 : 0);
    }
}

TEST_F(TitleNodeTitleTest, SmallButtonsActOnlyWhenReleasedOnThem)
{
    enum class Result { Nothing, Shared, Options, Review, Howto };
    struct Case {
        char const* what;
        Vec2 down;
        Vec2 up;
        Result result;
    };
    // The small boxes are 32 high around y 380, so they span y 364 to 396. Share still accepts a
    // release at 412, 16 below that edge, but not at 430. A press on the how-to square opens the
    // screen even when the finger lifts far away, while a press at y 405, nine points below the
    // square, does nothing when lifted at that same far point.
    Case const cases[] {
        { "share", kShare, kShare, Result::Shared },
        { "share, 16 points below", kShare, { 86, 412 }, Result::Shared },
        { "share, released outside", kShare, { 86, 430 }, Result::Nothing },
        { "options", kOptions, kOptions, Result::Options },
        { "options, released on review", kOptions, kReview, Result::Nothing },
        { "review", kReview, kReview, Result::Review },
        { "review, released outside", kReview, { 262, 300 }, Result::Nothing },
        { "how-to", kHowto, kHowto, Result::Howto },
        { "how-to square, released anywhere", kHowto, { 160, 200 }, Result::Howto },
        { "below the how-to square, released outside", { 166, 405 }, { 160, 200 }, Result::Nothing },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        relaunch();
        m_host.localized["TweetText1"] = "I escaped! %s";
        openTitle();
        touchDown(1, c.down.x, c.down.y);
        frames(1);
        EXPECT_TRUE(anyHighlightShown());
        touchUp(1, c.up.x, c.up.y);
        frames(1);
        EXPECT_FALSE(anyHighlightShown());
        EXPECT_EQ(titlePage()->m_pressedCode, TitleNodeTitle::CodeNone);
        EXPECT_EQ(m_host.callsTo("SendShareText").size(), c.result == Result::Shared ? 1u : 0u);
        EXPECT_EQ(runningLayer<OptionLayer>() != nullptr, c.result == Result::Options);
        EXPECT_EQ(runningLayer<HowtoLayer>() != nullptr, c.result == Result::Howto);
        EXPECT_EQ(titlePage()->m_reviewWindow != nullptr, c.result == Result::Review);
        EXPECT_EQ(ring()->m_scrollEnabled, c.result != Result::Review);
        EXPECT_EQ(m_host.effectsPlayed().size(), c.result == Result::Nothing ? 0u : 1u);
        if (c.result == Result::Howto)
            director().popScene();
        frames(1);
    }
}

TEST_F(TitleNodeTitleTest, TheReviewWindowTakesEveryTouchUntilItCloses)
{
    openTitle();
    tapAt(kReview);
    ReviewRequestWindow* window = titlePage()->m_reviewWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getZOrder(), 100);
    drag(200, { 250, 240, 60 });
    step(0.3f);
    EXPECT_EQ(currentPage(), titlePage()) << "the page cannot be scrolled";
    // Calls the delegate directly in place of a tap on the window. No frame runs before the
    // checks, so the pointer must be cleared and scrolling restored within this call.
    titlePage()->ReviewRequestWindowDelegateResult(0);
    EXPECT_EQ(titlePage()->m_reviewWindow, nullptr);
    EXPECT_TRUE(ring()->m_scrollEnabled);
}

TEST_F(TitleNodeTitleTest, StartingAPageScrollHidesTheHighlights)
{
    registerGameStandIn();
    openTitle();
    touchDown(1, kNewGame.x, kNewGame.y);
    frames(1);
    EXPECT_TRUE(titlePage()->m_newGameHighlight->isVisible());
    // Eight points start the page drag at x 80. The next move, to 28, is 52 beyond that, enough
    // for a quick swipe to turn the page and take the press away from the button.
    touchMove(1, kNewGame.x - 8, kNewGame.y);
    frames(1);
    touchMove(1, kNewGame.x - 60, kNewGame.y);
    frames(1);
    touchUp(1, kNewGame.x - 60, kNewGame.y);
    frames(1);
    EXPECT_FALSE(anyHighlightShown());
    step(0.3f);
    EXPECT_EQ(currentPage(), collection());
    EXPECT_EQ(m_gameScenesBuilt, 0);
    EXPECT_EQ(titlePage()->m_newGameConfirm, nullptr);
}

TEST_F(TitleNodeTitleTest, ASwipeAlongTheShareButtonTurnsThePageWithoutSharing)
{
    openTitle();
    // Both ends, x 50 and x 120, lie on the share button, which spans 42 to 130, so without the
    // drag that starts at 58 this would be a press. It goes to the right and still reaches the
    // collection, as the ring has only two pages.
    drag(380, { 50, 58, 120 });
    EXPECT_THAT(m_host.callsTo("SendShareText"), IsEmpty());
    EXPECT_FALSE(anyHighlightShown());
    step(0.3f);
    EXPECT_EQ(currentPage(), collection());
}

TEST_F(TitleNodeTitleTest, AfterTheBaseOpensTheHowtoScreenTheBannerIsHiddenThenShownAgain)
{
    openTitle();
    // The banner layer's own first request goes out first.
    frames(5);
    // Drops that request, which comes too late for the clearing in openTitle(), so only the calls
    // around the how-to screen are counted.
    m_host.calls.clear();
    touchDown(1, kHowto.x, kHowto.y);
    frames(1);
    touchUp(1, 160, 200);
    frames(1);
    EXPECT_NE(runningLayer<HowtoLayer>(), nullptr);
    EXPECT_NE(titlePage()->m_pageState, TitleNodeTitleBase::PageStateIdle);
    EXPECT_TRUE(titlePage()->ToucheBegan({})) << "touches are taken while the banner comes back";
    director().popScene();
    frames(3);
    EXPECT_EQ(titlePage()->m_pageState, TitleNodeTitleBase::PageStateIdle);
    // Offline, the host hides the banner for a show request too: one call to hide, one to show.
    size_t bannerCalls = 0;
    // Both names go into one sum, since a show request can come out as hideAdBanner; each match
    // adds 1.
    for (std::string const& method : m_host.methods())
        bannerCalls += method == "showAdBanner" || method == "hideAdBanner";
    EXPECT_EQ(bannerCalls, 2u);
}
