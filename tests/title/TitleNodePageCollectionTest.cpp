/*
 * Checks how the title screen's collection of inner pages shares touches with the title screen
 * around it, and how the publisher's games page inside it reacts to presses. Some tests open the
 * real title and send touches through the director; others build a `RowCollection` of stub pages
 * and call its touch methods directly, since the game's own collection has a single page. In the
 * direct tests a true result means the collection keeps the move, and false leaves it to the title
 * screen.
 */
#include "app/MainAtlasRegions.h"
#include "title/TitleTest.h"

#include "app/CCSpriteUnRetina.h"
#include "engine/base/Ref.h"
#include "promo/PublisherSiteSettings.h"
#include "promo/TitleNodeQuandrelGames.h"

#include <gmock/gmock.h>

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// An inner page that can be told to keep the moves it is offered.
class StubPage : public TitleNodeBase {
public:
    bool ToucheMoved(engine::TouchList const&) override { return m_takesMoves; }
    // Stands for a page with something of its own to drag; off by default, so moves fall through
    // to the collection.
    bool m_takesMoves { false };
};

// A collection of n plain inner pages in a row.
class RowCollection : public TitleNodePageCollectionBase {
public:
    // Two-stage making: `Init` follows the constructor, so `m_count` is set before any pages are
    // made. The result is autoreleased, so the caller holds no reference of its own.
    static RowCollection* create(int pages)
    {
        auto* collection = new RowCollection(pages);
        collection->init();
        collection->autorelease();
        collection->Init();
        return collection;
    }

    void InitPageNode() override
    {
        for (int i = 0; i < m_count; ++i) {
            auto* page = new StubPage();
            page->init();
            addChild(page);
            // Gives up the reference from `new`; the page now lives as long as its parent holds
            // it, and `PageNode` just points at it.
            page->release();
            m_innerPages.push_back(new PageNode { page });
        }
    }

    // The cast holds because `InitPageNode` puts nothing but `StubPage` objects in the row. The
    // index is not checked.
    StubPage* page(int i) const { return static_cast<StubPage*>(m_innerPages[i]->node); }

private:
    explicit RowCollection(int pages)
        : TitleNodePageCollectionBase(nullptr)
        , m_count(pages)
    {
    }
    int m_count;
};

class TitleNodePageCollectionTest : public testing_support::TitleTest {
protected:
    // A finger for calling a collection directly, in view points.
    struct Finger {
        // `list` hands out the bare pointer, so the finger must outlive every list made from it.
        engine::Ref<engine::Touch> touch;
        engine::TouchList list() const { return { touch.get() }; }
        // The height stays at 200, which keeps these drags purely horizontal.
        void moveTo(float x) { touch->moveTo({ x, 200 }); }
    };
    static Finger fingerAt(float x)
    {
        Finger finger { engine::Ref<engine::Touch>(new engine::Touch(1, { x, 200 }, 480)) };
        // `new` and the `Ref` each count one reference; dropping the first leaves the `Ref` as
        // sole owner.
        finger.touch->release();
        return finger;
    }

    // Opens the title and turns to the collection with the left arrow.
    void openCollection()
    {
        openTitle();
        tap(16, 252);
        // 18 frames, enough for the page turn to finish before the current page is checked.
        step(0.3f);
        ASSERT_EQ(currentPage(), collection());
        // Forgets host calls made while opening, so a test counts just those its own touches
        // cause.
        m_host.calls.clear();
    }

    TitleNodeQuandrelGames* gamesPage() const
    {
        // An unchecked cast; the first test below proves the type with `dynamic_cast`.
        return static_cast<TitleNodeQuandrelGames*>(collection()->m_innerPages.front()->node);
    }
};

}

TEST_F(TitleNodePageCollectionTest, TheGameHoldsOnlyThePublisherPageWithoutMarks)
{
    openTitle(false);
    TitleNodePageCollection* pages = collection();
    ASSERT_EQ(pages->m_innerPages.size(), 1u);
    TitleNodeBase* games = pages->m_innerPages.front()->node;
    EXPECT_NE(dynamic_cast<TitleNodeQuandrelGames*>(games), nullptr);
    EXPECT_EQ(games->m_parentCollection, pages);
    EXPECT_EQ(games->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(pages->m_innerPages.front()->next, nullptr);
    EXPECT_EQ(pages->GetPageNodeCount(), 1);
    // The page itself is counted, but a lone page gets no marks, so the two counts differ: 1 and
    // 0.
    EXPECT_EQ(pages->m_markCount, 0);
    EXPECT_THAT(pages->m_pageMarks, IsEmpty());
    EXPECT_EQ(pages->GetPageNo(), 0);
    EXPECT_TRUE(pages->IsEnableShowAd()) << "the publisher page shows the banner";
    EXPECT_TRUE(pages->IsShowPageMark());
}

TEST_F(TitleNodePageCollectionTest, EveryDragOnASinglePageTurnsTheTitleScreen)
{
    for (float direction : { -1.0f, 1.0f }) {
        SCOPED_TRACE(direction);
        openCollection();
        // Goes 40 points either way: 160, 152, 120 and then 160, 168, 200. With no neighbour on
        // either side, both drags belong to the title screen.
        drag(200, { 160, 160 + 8 * direction, 160 + 40 * direction });
        step(0.3f);
        EXPECT_EQ(currentPage(), titlePage());
        EXPECT_EQ(gamesPage()->getPositionX(), 0) << "the inner page never moved";
    }
}

TEST_F(TitleNodePageCollectionTest, MarksAreCentredSixteenPointsApart)
{
    struct Case {
        int pages;
        float firstX;
    };
    // The row is centred on x 160, so the first mark is at 160 - 8 * (pages - 1). Four pages give
    // 136, and the last mark lands at 136 + 48 = 184, as far from the centre as the first.
    for (Case const c : { Case { 2, 152 }, Case { 3, 144 }, Case { 4, 136 } }) {
        SCOPED_TRACE(c.pages);
        RowCollection* row = RowCollection::create(c.pages);
        ASSERT_EQ(row->m_pageMarks.size(), static_cast<size_t>(c.pages));
        EXPECT_EQ(row->m_markCount, c.pages);
        for (int i = 0; i < c.pages; ++i)
            EXPECT_EQ(row->m_pageMarks[i]->getPosition(), Vec2(c.firstX + 16 * i, 62));
    }
}

TEST_F(TitleNodePageCollectionTest, AQuickInnerDragTurnsASlowOneSpringsBack)
{
    struct Case {
        float seconds;
        int index;
    };
    // Both cases drag the same 20 points to the left; only the time differs, so speed decides. 20
    // points in 0.05 s turn the page, in 0.3 s they do not.
    for (Case const c : { Case { 0.05f, 2 }, Case { 0.3f, 1 } }) {
        SCOPED_TRACE(c.seconds);
        RowCollection* row = RowCollection::create(3);
        row->SetPage(false);
        // Starts on the middle page, where a neighbour exists on both sides, so staying put cannot
        // be the effect of an end of the row.
        row->m_currentIndex = 1;
        Finger finger = fingerAt(200);
        EXPECT_FALSE(row->ToucheBegan(finger.list())) << "the title screen tracks the touch too";
        finger.moveTo(190);
        EXPECT_TRUE(row->ToucheMoved(finger.list()));
        finger.moveTo(180);
        EXPECT_TRUE(row->ToucheMoved(finger.list()));
        // Time is passed to the collection by hand, as no frames run between these touches.
        row->tick(c.seconds);
        EXPECT_TRUE(row->ToucheEnded(finger.list()));
        EXPECT_EQ(row->m_currentIndex, c.index);
        // Holds for both cases: springing back is an animation too, and touches are off while it
        // runs.
        EXPECT_FALSE(row->m_touchEnabled) << "the inner pages animate";
    }
}

TEST_F(TitleNodePageCollectionTest, DragsPastTheEndsGoToTheTitleScreenAndTakenMovesStayInThePage)
{
    RowCollection* row = RowCollection::create(3);
    row->SetPage(false);
    Finger right = fingerAt(100);
    row->ToucheBegan(right.list());
    right.moveTo(120);
    // False although the row has three pages: the direction counts, not the number of pages.
    EXPECT_FALSE(row->ToucheMoved(right.list())) << "nothing lies left of the first page";

    RowCollection* other = RowCollection::create(3);
    other->SetPage(false);
    other->page(0)->m_takesMoves = true;
    Finger left = fingerAt(200);
    other->ToucheBegan(left.list());
    for (float x : { 180.0f, 150.0f }) {
        left.moveTo(x);
        EXPECT_TRUE(other->ToucheMoved(left.list()));
    }
    // The true results above do not tell who took the move, since the collection also returns true
    // when it drags its pages itself. The unmoved positions do: the pages still rest one screen
    // width, 320 points, apart.
    EXPECT_EQ(other->page(0)->getPositionX(), 0);
    EXPECT_EQ(other->page(1)->getPositionX(), 320);
}

TEST_F(TitleNodePageCollectionTest, GamesPageButtonsComeInTheLanguageOfTheStore)
{
    struct Case {
        int language;
        float column;
    };
    for (Case const c : { Case { 0, 8 }, Case { 1, 136 } }) {
        SCOPED_TRACE(c.language);
        // Set before the page is made, since its pictures are checked straight after `create`.
        CSettings::sharedSettings()->m_language = c.language;
        TitleNodeQuandrelGames* page = TitleNodeQuandrelGames::create();
        auto const& sprites = page->m_batch->getChildren();
        // One heading and five buttons. The first four have a picture per language, in two atlas
        // columns; the heading and the last button use the same region for both.
        ASSERT_EQ(sprites.size(), 6u);
        auto* heading = static_cast<CCSpriteUnRetina*>(sprites[0]);
        EXPECT_EQ(heading->getTextureRect(), atlas::rect("games.heading"));
        EXPECT_EQ(heading->getPosition(), gl(160, 31));
        float const ys[] { 616, 652, 688, 724 };
        float const centres[] { 96, 168, 240, 312 };
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(page->m_buttons[i]->getTextureRect(), Rect(c.column, ys[i], 122, 34));
            EXPECT_EQ(page->m_buttons[i]->getPosition(), gl(160, centres[i]));
        }
        EXPECT_EQ(page->m_buttons[4]->getTextureRect(), atlas::rect("games.facebook"));
        EXPECT_EQ(page->m_buttons[4]->getPosition(), gl(160, 372));
        EXPECT_TRUE(page->IsEnableShowAd());
    }
}

TEST_F(TitleNodePageCollectionTest, GamesPageButtonsOpenTheirPagesWithinTheirReach)
{
    struct Case {
        char const* what;
        Vec2 down;
        Vec2 up;
        // Empty when the touch must open nothing.
        std::string opens;
    };
    // Button 2 is drawn from y 206 to 274; it reacts 16 points beyond, over button 3's reach too.
    Case const cases[] {
        { "button 2, released 10 points below", { 160, 240 }, { 160, 284 }, "app/category/idling/" },
        { "button 2, released 20 points below", { 160, 240 }, { 160, 294 }, "" },
        { "button 0", { 160, 96 }, { 160, 96 }, "app/category/rpg/" },
        { "button 3", { 160, 312 }, { 160, 312 }, "app/" },
        { "outside every button", { 20, 420 }, { 20, 420 }, "" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened anew for each case, so a page opened earlier is not counted again.
        openCollection();
        touchDown(1, c.down.x, c.down.y);
        frames(1);
        touchUp(1, c.up.x, c.up.y);
        frames(1);
        auto opened = m_host.callsTo("OpenURL");
        if (c.opens.empty()) {
            EXPECT_THAT(opened, IsEmpty()) << (opened.empty() ? "" : testing_support::describe(opened[0].arguments)[0]);
        } else {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_THAT(testing_support::describe(opened[0].arguments),
                ElementsAre(PublisherSiteSettings::SiteURLFor(c.opens)));
        }
        // The press must be forgotten and the tint taken off after every release, also when
        // nothing was opened.
        EXPECT_EQ(gamesPage()->m_pressedButton, nullptr);
        for (CCSpriteUnRetina* button : gamesPage()->m_buttons)
            EXPECT_EQ(button->getColor(), (engine::Color3B { 255, 255, 255 }));
    }
    EXPECT_TRUE(TitleNodeQuandrelGames::AddressOf(0).starts_with("http://"));
    EXPECT_TRUE(TitleNodeQuandrelGames::AddressOf(4).starts_with("https://"));
}

TEST_F(TitleNodePageCollectionTest, APressThatTurnsIntoASwipeOpensNothing)
{
    openCollection();
    touchDown(1, 160, 168);
    frames(1);
    // The button darkens on touch down, before it is known whether the touch will be a tap or a
    // swipe.
    EXPECT_EQ(gamesPage()->m_pressedButton, gamesPage()->m_buttons[1]);
    EXPECT_EQ(gamesPage()->m_buttons[1]->getColor(), (engine::Color3B { 128, 128, 128 }));
    // The height stays at 168, the centre of button 1, so it is the 70 points of sideways travel
    // that turn the press into a page turn.
    for (float x : { 168.0f, 200.0f, 230.0f }) {
        touchMove(1, x, 168);
        frames(1);
    }
    touchUp(1, 230, 168);
    frames(1);
    step(0.3f);
    EXPECT_EQ(currentPage(), titlePage());
    EXPECT_THAT(m_host.callsTo("OpenURL"), IsEmpty());
    // The swipe must also undo the press, or the button would stay dark when the page is shown
    // again.
    EXPECT_EQ(gamesPage()->m_pressedButton, nullptr);
    EXPECT_EQ(gamesPage()->m_buttons[1]->getColor(), (engine::Color3B { 255, 255, 255 }));
}
