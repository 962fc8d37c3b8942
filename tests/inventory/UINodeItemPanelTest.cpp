/*
 * Runs the item panel in a live scene and reads its cells, icons, selection frame and drawing
 * commands after taps, scrolls and changes of the items held. The panel keeps its rows twice, one
 * copy above the other, so scrolling can go round without an end; each copy is a row of four
 * buttons and then rows of five item cells. A cell's tag tells what it holds: 0 for empty, 1 to 15
 * for an item, 16 to 19 for a button. Adding and deleting therefore have to change both copies
 * alike, and many checks here compare the full list of tags for that reason.
 */
#include "inventory/UINodeItemPanel.h"

#include "app/CCSpriteUnRetina.h"
#include "inventory/InventoryTestStage.h"
#include "inventory/UINodeItemPanelDelegate.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

class RecordingPanelOwner : public UINodeItemPanelDelegate {
public:
    void UINodeItemPanelDelegateShowItem() override { ++showItems; }
    void UINodeItemPanelDelegatePushButton(int index) override { buttons.push_back(index); }

    int showItems { 0 };
    std::vector<int> buttons;
};

// Screen view y of the visible row, and the x of its five item cells.
constexpr float kRowY = 376;
// The cells stand 52 points apart, the same distance as between two rows.
constexpr std::array<float, 5> kCellX { 30, 82, 134, 186, 238 };

class ItemPanelTest : public testing_support::InventoryTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates m_overlayPlace and the stage layer, which
        // the lines below use.
        InventoryTest::SetUp();
        m_panel = UINodeItemPanel::create(&m_owner);
        // Together with the overlay's 312 points this puts the panel's top at screen view y 352.
        // The visible row is at view y 24 inside the panel, which gives 352 + 24 = 376, the value
        // of kRowY.
        m_panel->setPosition(0, -40);
        m_overlayPlace->addChild(m_panel, 0);
        m_stage->began = [this](engine::Touch* touch) { m_panel->TouchBegan(touch); };
        m_stage->ended = [this](engine::Touch* touch) { m_panel->TouchEnded(touch); };
        m_stage->ticked = [this](float dt) { m_panel->tick(dt); };
        sounds();
    }

    // Tags in the order of m_cells, one copy after the other and buttons first within each. This
    // order does not depend on scrolling, which moves the cells but leaves the list as it is.
    std::vector<int> tags() const
    {
        std::vector<int> result;
        for (auto const& cell : m_panel->m_cells)
            result.push_back(cell->getTag());
        return result;
    }

    // The cells of the visible row from left to right, by tag.
    std::vector<int> visibleRow()
    {
        std::vector<engine::Sprite*> row;
        // Cell positions count upwards within the panel, so view y 24 is 480 - 24 = 456. Rounding
        // absorbs small fractions that a scroll may leave in a position.
        for (auto const& cell : m_panel->m_cells)
            if (std::lround(cell->getPositionY()) == 456)
                row.push_back(cell.get());
        std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
        std::vector<int> result;
        for (auto* cell : row)
            result.push_back(cell->getTag());
        return result;
    }

    // Every item cell carries its icon at its own place, and the icon points back at it.
    void expectIconsOnTheirCells() const
    {
        for (auto const& cell : m_panel->m_cells) {
            // The cell and its icon point at each other through their user data. Empty cells and
            // buttons must hold null there, and a stale pointer after a deletion would fail the
            // next check.
            auto* icon = static_cast<engine::Sprite*>(cell->getUserData());
            bool item = cell->getTag() >= 1 && cell->getTag() <= 15;
            ASSERT_EQ(icon != nullptr, item) << "tag " << cell->getTag();
            if (!icon)
                continue;
            EXPECT_EQ(icon->getPosition(), cell->getPosition());
            EXPECT_EQ(icon->getUserData(), cell.get());
            EXPECT_EQ(icon->getTag(), cell->getTag());
            EXPECT_EQ(static_cast<CCSpriteUnRetina*>(icon)->getTextureRect(), UINodeItemPanel::GetItemTextureRect(icon->getTag()));
        }
    }

    Vec2 frameScreenPosition()
    {
        // The frame's position is relative to its parent. Going through world space takes in the
        // offsets of the panel and the overlay, and the result can be compared with the point that
        // was tapped.
        return director().convertToUI(m_panel->m_selectFrame->convertToWorldSpaceAR({ 0, 0 }));
    }

    RecordingPanelOwner m_owner;
    UINodeItemPanel* m_panel { nullptr };
};

}

TEST_F(ItemPanelTest, AFreshPanelShowsTheEmptyItemRowOfTheSecondCopy)
{
    // Two copies of nine cells: four buttons and five empty item cells each. An empty row is kept
    // even when no item is held.
    EXPECT_THAT(tags(), ElementsAre(16, 17, 18, 19, 0, 0, 0, 0, 0, 16, 17, 18, 19, 0, 0, 0, 0, 0));
    // Rows from the bottom of the stack up: buttons, items, buttons, items (the visible one).
    constexpr std::array<Vec2, 9> kHalf { { { 55, 180 }, { 132, 180 }, { 184, 180 }, { 236, 180 }, { 30, 128 },
        { 82, 128 }, { 134, 128 }, { 186, 128 }, { 238, 128 } } };
    for (size_t index = 0; index < m_panel->m_cells.size(); ++index) {
        Vec2 view = kHalf[index % 9];
        // The second copy stands two rows, 2 x 52 = 104 points, higher. Cell 13 uses entry 13 % 9
        // = 4, so (30, 128) becomes (30, 24), the first cell of the visible row.
        if (index >= 9)
            view.y -= 104;
        EXPECT_EQ(m_panel->m_cells[index]->getPosition(), director().convertToGL(view)) << "cell " << index;
    }
    EXPECT_FALSE(m_panel->m_selectFrame->isVisible());
    EXPECT_EQ(m_panel->GetSelectItemID(), 0);
    frames(1);
    // The visible row's first cell, 48 points square, stands at screen (30, 376).
    auto const& first = m_panel->m_cells[13];
    Vec2 screen = director().convertToUI(first->convertToWorldSpaceAR({ 0, 0 }));
    EXPECT_EQ(screen, Vec2(30, 376));
    EXPECT_EQ(first->boundingBox().size, engine::Size(48, 48));
}

TEST_F(ItemPanelTest, TheSixthItemGrowsBothCopiesByARowAndShowsIt)
{
    for (int id = 1; id <= 5; ++id)
        m_panel->AddItem(id);
    EXPECT_THAT(tags(), ElementsAre(16, 17, 18, 19, 1, 2, 3, 4, 5, 16, 17, 18, 19, 1, 2, 3, 4, 5));
    EXPECT_THAT(visibleRow(), ElementsAre(1, 2, 3, 4, 5));
    expectIconsOnTheirCells();
    // Items 3, 4 and 5 share the coin icon.
    EXPECT_EQ(UINodeItemPanel::GetItemTextureRect(3), UINodeItemPanel::GetItemTextureRect(4));
    EXPECT_EQ(UINodeItemPanel::GetItemTextureRect(3), UINodeItemPanel::GetItemTextureRect(5));

    // Selects item 1 so that the frame is showing before the panel grows. Without this the check
    // that it gets hidden would pass for no reason.
    tap(kCellX[0], kRowY);
    ASSERT_TRUE(m_panel->m_selectFrame->isVisible());
    m_panel->AddItem(6);
    EXPECT_FALSE(m_panel->m_selectFrame->isVisible()) << "growing hides the frame";
    // Each copy goes from 9 to 14 cells. The sixth item takes the first cell of the new row and
    // the other four stay empty.
    EXPECT_THAT(tags(), ElementsAre(16, 17, 18, 19, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, //
                            16, 17, 18, 19, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0));
    EXPECT_THAT(visibleRow(), ElementsAre(6, 0, 0, 0, 0));
    expectIconsOnTheirCells();

    // Adding into a row out of view brings it back.
    for (int scroll = 0; scroll < 2; ++scroll) {
        m_panel->ScrollDown();
        // Lets the scroll finish, as a ScrollDown during a scroll is ignored. Two scrolls lead
        // from the row of item 6 past items 1 to 5 to the buttons.
        step(0.3f);
    }
    ASSERT_THAT(visibleRow(), ElementsAre(16, 17, 18, 19));
    m_panel->AddItem(7);
    EXPECT_THAT(visibleRow(), ElementsAre(6, 7, 0, 0, 0));
    expectIconsOnTheirCells();
}

TEST_F(ItemPanelTest, DeletingAnItemClosesTheGapAndDropsASurplusRow)
{
    for (int id = 1; id <= 6; ++id)
        m_panel->AddItem(id);
    // Five items fit into one row again, so the later ones move up by one cell and each copy
    // shrinks from 14 cells back to 9.
    m_panel->DeleteItem(2);
    EXPECT_THAT(tags(), ElementsAre(16, 17, 18, 19, 1, 3, 4, 5, 6, 16, 17, 18, 19, 1, 3, 4, 5, 6));
    EXPECT_THAT(visibleRow(), ElementsAre(1, 3, 4, 5, 6));
    expectIconsOnTheirCells();
    // Five items in two copies make the 10 icons. The total would be higher if the dropped row or
    // the icons of the deleted item had stayed in the batch node.
    EXPECT_EQ(m_panel->m_batchNode->getChildrenCount(), 18u + 10u + 2u) << "cells, icons, frames";

    // With one item row per copy no row ever goes.
    m_panel->DeleteItem(1);
    m_panel->DeleteItem(6);
    EXPECT_THAT(tags(), ElementsAre(16, 17, 18, 19, 3, 4, 5, 0, 0, 16, 17, 18, 19, 3, 4, 5, 0, 0));
    EXPECT_THAT(visibleRow(), ElementsAre(3, 4, 5, 0, 0));
    expectIconsOnTheirCells();

    // Ids that are no items touch nothing: not the empty cells, not the buttons.
    m_panel->DeleteItem(0);
    m_panel->DeleteItem(16);
    m_panel->AddItem(0);
    m_panel->AddItem(19);
    EXPECT_THAT(tags(), ElementsAre(16, 17, 18, 19, 3, 4, 5, 0, 0, 16, 17, 18, 19, 3, 4, 5, 0, 0));
}

TEST_F(ItemPanelTest, TheFrameGoesWithTheSelectedItemAndStaysPutOtherwise)
{
    for (int id : { 7, 8, 9 })
        m_panel->AddItem(id);
    tap(kCellX[2], kRowY);
    ASSERT_EQ(m_panel->GetSelectItemID(), 9);
    // Item 9 moves from the third cell to the second, at x 82, while the frame stays at x 134. The
    // selected id is therefore not to be worked out from where the frame stands.
    m_panel->DeleteItem(7);
    EXPECT_TRUE(m_panel->m_selectFrame->isVisible());
    EXPECT_EQ(frameScreenPosition(), Vec2(kCellX[2], kRowY)) << "the frame keeps its place on screen";
    EXPECT_EQ(m_panel->GetSelectItemID(), 9);

    m_panel->DeleteItem(9);
    EXPECT_FALSE(m_panel->m_selectFrame->isVisible());
    EXPECT_EQ(m_panel->GetSelectItemID(), 0);
    // Id 0 asks whether nothing is selected, so it is true just when no item is.
    EXPECT_TRUE(m_panel->IsEquipItem(0));
    EXPECT_FALSE(m_panel->IsEquipItem(9));

    m_panel->SelectItem(8);
    EXPECT_EQ(m_panel->GetSelectItemID(), 8);
    // Item 8 is the last one left and has moved to the first cell. It exists once in each copy,
    // and the frame must go to the one on screen.
    EXPECT_EQ(frameScreenPosition(), Vec2(kCellX[0], kRowY)) << "on the visible twin";
    m_panel->SelectItem(12);
    EXPECT_EQ(m_panel->GetSelectItemID(), 8) << "an item not held is not selected";
}

TEST_F(ItemPanelTest, TappingSelectsThenAsksForTheCloseUpAndAnEmptyCellDeselects)
{
    m_panel->AddItem(4);
    m_panel->AddItem(5);
    EXPECT_TRUE(m_panel->IsEquipItem(0));

    tap(kCellX[1], kRowY);
    EXPECT_THAT(sounds(), ElementsAre("se03"));
    EXPECT_EQ(m_panel->GetSelectItemID(), 5);
    EXPECT_EQ(frameScreenPosition(), Vec2(kCellX[1], kRowY));
    EXPECT_TRUE(m_panel->IsEquipItem(5));
    EXPECT_FALSE(m_panel->IsEquipItem(0));
    EXPECT_FALSE(m_panel->IsEquipItem(4));

    // The target reaches 16 points below the cell (view y 400) and the panel stops at 404.
    tap(kCellX[1], 415);
    // 415 is within the cell's enlarged target but below the panel, and 404 shows that the limit
    // itself no longer counts. The tap at 403 is the first one to be accepted, and being on the
    // selected item it asks for the close-up.
    tap(kCellX[1], 404);
    EXPECT_EQ(m_owner.showItems, 0) << "below the visible row";
    tap(kCellX[1], 400 + 3);
    EXPECT_EQ(m_owner.showItems, 1);
    EXPECT_THAT(sounds(), IsEmpty()) << "asking for the close-up is silent";

    tap(kCellX[0], kRowY);
    EXPECT_THAT(sounds(), ElementsAre("se03"));
    EXPECT_EQ(m_panel->GetSelectItemID(), 4);

    // With two items held the fourth cell is empty. Tapping it clears the selection and makes no
    // sound.
    tap(kCellX[3], kRowY);
    EXPECT_FALSE(m_panel->m_selectFrame->isVisible());
    EXPECT_EQ(m_panel->GetSelectItemID(), 0);
    EXPECT_TRUE(m_panel->IsEquipItem(0));
    EXPECT_THAT(sounds(), IsEmpty());
}

TEST_F(ItemPanelTest, AButtonDimsWhileHeldAndActsOnlyWhenReleasedOnIt)
{
    m_panel->ScrollDown();
    step(0.3f);
    ASSERT_THAT(visibleRow(), ElementsAre(16, 17, 18, 19));
    constexpr std::array<float, 4> kButtonX { 55, 132, 184, 236 };
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        // After one scroll from the start the second copy's buttons are in view, and these are
        // cells 9 to 12.
        engine::Sprite* button = m_panel->m_cells[static_cast<size_t>(9 + index)].get();
        touchDown(1, kButtonX[static_cast<size_t>(index)], kRowY);
        frames(1);
        EXPECT_EQ(button->getOpacity(), 127);
        // The release is 10 points lower than the press, which still counts as on the button. The
        // finger need not come up exactly where it went down.
        touchUp(1, kButtonX[static_cast<size_t>(index)], kRowY + 10);
        frames(1);
        EXPECT_EQ(button->getOpacity(), 255);
        EXPECT_THAT(sounds(), ElementsAre("se00"));
        EXPECT_EQ(m_owner.buttons.back(), index);
    }

    // Released beside the button, or down below the panel's row: only restored.
    for (Vec2 release : { Vec2(160, kRowY), Vec2(55, 440) }) {
        // Clears the presses recorded by the loop above, or the check for an empty list could not
        // succeed.
        m_owner.buttons.clear();
        touchDown(1, 55, kRowY);
        frames(1);
        touchUp(1, release.x, release.y);
        frames(1);
        EXPECT_EQ(m_panel->m_cells[9]->getOpacity(), 255);
        EXPECT_THAT(m_owner.buttons, IsEmpty());
        EXPECT_THAT(sounds(), IsEmpty());
    }
}

TEST_F(ItemPanelTest, ScrollingCyclesThroughTheRowsOfBothCopies)
{
    m_panel->AddItem(2);
    tap(kCellX[0], kRowY);
    ASSERT_THAT(sounds(), ElementsAre("se03"));
    std::vector<Vec2> start;
    for (auto const& cell : m_panel->m_cells)
        start.push_back(cell->getPosition());

    m_panel->ScrollDown();
    EXPECT_FALSE(m_panel->IsStateScroll()) << "the scroll starts on the next tick";
    // ScrollDown only asks for the scroll, and this frame's tick begins it. From then on the frame
    // is hidden and further scrolls and touches are ignored.
    frames(1);
    EXPECT_TRUE(m_panel->IsStateScroll());
    EXPECT_FALSE(m_panel->m_selectFrame->isVisible());
    m_panel->ScrollDown();
    tap(kCellX[0], kRowY);
    EXPECT_THAT(sounds(), IsEmpty()) << "touches during a scroll are ignored";
    step(0.25f);
    EXPECT_FALSE(m_panel->IsStateScroll());
    // Had the second request been kept, the next row, with item 2, would be in view instead.
    EXPECT_THAT(visibleRow(), ElementsAre(16, 17, 18, 19)) << "a second ScrollDown while scrolling did nothing";

    // Three more scrolls on top of the first make four, one full round: the rows of items and
    // buttons take turns, and the last one is the row the test began with.
    for (std::vector<int> row : { std::vector<int> { 2, 0, 0, 0, 0 }, std::vector<int> { 16, 17, 18, 19 },
             std::vector<int> { 2, 0, 0, 0, 0 } }) {
        m_panel->ScrollDown();
        step(0.3f);
        EXPECT_THAT(visibleRow(), ElementsAreArray(row));
    }
    // Four rows, four scrolls: every cell is back where it began, its icon with it.
    for (size_t index = 0; index < start.size(); ++index)
        EXPECT_EQ(m_panel->m_cells[index]->getPosition(), start[index]) << "cell " << index;
    expectIconsOnTheirCells();
}

TEST_F(ItemPanelTest, AnItemAddedDuringAScrollEndsTheTurningOfRows)
{
    m_panel->ScrollDown();
    // Stops partway through a scroll, when no row is exactly at the visible place. Code that moves
    // whole rows until one lands there could otherwise go on for ever.
    frames(5);
    // The rows stand between two places; bringing a row into view must still come to an end.
    m_panel->AddItem(1);
    step(0.3f);
    EXPECT_FALSE(m_panel->IsStateScroll());
    EXPECT_THAT(tags(), ElementsAre(16, 17, 18, 19, 1, 0, 0, 0, 0, 16, 17, 18, 19, 1, 0, 0, 0, 0));
}

TEST_F(ItemPanelTest, TheChildrenAreClippedToThePanelWindow)
{
    m_panel->AddItem(1);
    // The added item's icons must have been drawn before the commands are read.
    frames(1);
    auto const& commands = m_renderer.commands();
    auto on = std::find_if(commands.begin(), commands.end(),
        [](auto const& command) { return std::holds_alternative<engine::RecordingRenderer::ScissorOn>(command); });
    ASSERT_NE(on, commands.end());
    // Panel view (0, 0) to (320, 134) is screen view 352 to 486: world y -6 to 128.
    EXPECT_EQ(std::get<engine::RecordingRenderer::ScissorOn>(*on).rect, Rect(0, -6, 320, 134));
    auto off = std::find_if(on, commands.end(),
        [](auto const& command) { return std::holds_alternative<engine::RecordingRenderer::ScissorOff>(command); });
    ASSERT_NE(off, commands.end());
    // Inside: 18 cells, one icon twice, and the frame last; the hidden selection frame draws nothing.
    EXPECT_EQ(off - on - 1, 18 + 2 + 1);

    // The clip follows the panel.
    m_overlayPlace->setPosition(0, -300);
    frames(1);
    // The search is repeated because drawing another frame may change the list that the earlier
    // iterators point into.
    on = std::find_if(m_renderer.commands().begin(), m_renderer.commands().end(),
        [](auto const& command) { return std::holds_alternative<engine::RecordingRenderer::ScissorOn>(command); });
    ASSERT_NE(on, m_renderer.commands().end());
    EXPECT_EQ(std::get<engine::RecordingRenderer::ScissorOn>(*on).rect, Rect(0, 6, 320, 134));
}
