/*
 * Builds, scrolls, edits and hit-tests a grid of cells seen through a window one row high, and
 * clips its drawing to that window. The cell list holds two equal halves, and adding or deleting
 * changes both together, because later lookups pair cell i with cell i + half. UpdateIconPos
 * derives positions from list order, while scrolling moves only the sprites and leaves the order
 * alone. Item icons are separate sprites tied to their cells through user data, so whatever moves
 * a cell must move its icon too. If the atlas batch cannot be made, the panel stays empty with
 * null batch and frame pointers, hence the null tests.
 */
#include "inventory/UINodeItemPanel.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "app/CCSpriteUnRetina.h"
#include "engine/input/Touch.h"
#include "inventory/UINodeItemPanelDelegate.h"
#include "platform/MyAPI.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>

using engine::Rect;
using engine::Vec2;

namespace {

constexpr unsigned kBatchCapacity = 30;
constexpr float kSpriteScale = 2;
constexpr int kCellsPerRow = 5;

// Layout, in the panel's view coordinates (origin top left, y down).
constexpr float kFirstCellX = 30;
constexpr float kCellPitch = 52;
// The fifth place of a row: 30 + 4 * 52 = 238. Change it together with the first x, the pitch or
// kCellsPerRow.
constexpr float kLastCellX = 238;
// The same height as kVisibleRowY: the window's top edge is scene y 346 + 134 = 480, and 480 - 24
// = 456.
constexpr float kVisibleRowViewY = 24;
// The visible row in the panel's scene coordinates; a cell at or above it is in view or beyond.
constexpr long kVisibleRowY = 456;
// Touches this far down the panel or further are not on the visible row.
constexpr float kTouchLimitViewY = 52;
constexpr float kNoCellY = 1000;

constexpr float kScrollDuration = 0.25f;
constexpr float kEaseRate = 2;

// The panel's window: panel view (0, 0) to (320, 134), as scene points of the panel's own space.
constexpr Rect kClipRect { 0, 346, 320, 134 };

// Hit targets reach 16 points below their sprite, where a fingertip covering the lower edge lands.
constexpr Rect kHitMargin { 0, -16, 0, 16 };

// The selection frame lies over the cell but under the item's icon, and the panel frame covers
// them all.
enum ZOrder {
    ZCell = 0,
    ZSelectFrame = 100,
    ZIcon = 150,
    ZPanelFrame = 200,
};

constexpr Rect kSelectFrameRect = atlas::rect("panel.selectFrame");
constexpr Vec2 kSelectFrameViewPosition { 30, 24 };
constexpr Rect kPanelFrameRect = atlas::rect("panel.frame");
constexpr Vec2 kPanelFrameViewPosition { 160, 96 };

constexpr Rect kEmptyCellRect = atlas::rect("panel.cell");
constexpr Rect kShareButtonRect = atlas::rect("panel.shareButton");
// The square buttons after the wide share button, by tag.
constexpr Rect kSquareButtonRects[] {
    atlas::rect("panel.optionsButton"), atlas::rect("panel.reviewButton"), atlas::rect("panel.titleButton") };

// Indexed by item id, so the order is fixed: entry 0 stands for an empty cell, and ids 3, 4 and 5
// share the coin. The 16 entries match ids 0 to TagLastItem; a new item needs an entry here and a
// tag range that stays clear of the buttons, which start at 16.
constexpr std::array kItemIcons = std::to_array<Rect>({
    { 0, 0, 0, 0 },
    atlas::rect("icon.item1"),
    atlas::rect("icon.item2"),
    atlas::rect("icon.coin"),
    atlas::rect("icon.coin"),
    atlas::rect("icon.coin"),
    atlas::rect("icon.item6"),
    atlas::rect("icon.item7"),
    atlas::rect("icon.item8"),
    atlas::rect("icon.item9"),
    atlas::rect("icon.item10"),
    atlas::rect("icon.item11"),
    atlas::rect("icon.item12"),
    atlas::rect("icon.item13"),
    atlas::rect("icon.item14"),
    atlas::rect("icon.item15"),
});


Rect CellRect(int tag)
{
    if (tag == UINodeItemPanel::TagShareButton)
        return kShareButtonRect;
    // The array must follow the tag order: tag 18 takes entry 18 - 17 = 1.
    if (tag > UINodeItemPanel::TagShareButton && tag <= UINodeItemPanel::TagTitleButton)
        return kSquareButtonRects[tag - UINodeItemPanel::TagOptionsButton];
    // Item ids land here as well, since an item's picture is a second sprite laid over the plain
    // cell.
    return kEmptyCellRect;
}

bool IsItem(int id)
{
    return id > UINodeItemPanel::TagEmpty && id <= UINodeItemPanel::TagLastItem;
}

// Cell and icon point at each other through user data; an empty cell or a button has none and
// gives null. Icons are not listed in m_cells, so this link is the way to reach them.
engine::Sprite* IconOf(engine::Sprite const* cell)
{
    return static_cast<engine::Sprite*>(cell->getUserData());
}

// Row heights are floats that eased moves change, so they are compared as whole numbers; an exact
// comparison with 456 could miss a row that is a fraction off.
long RoundedY(engine::Node const* node)
{
    return std::lround(node->getPositionY());
}

}

UINodeItemPanel* UINodeItemPanel::create(UINodeItemPanelDelegate* delegate)
{
    auto* panel = new UINodeItemPanel(delegate);
    panel->autorelease();
    panel->Init();
    return panel;
}

UINodeItemPanel::UINodeItemPanel(UINodeItemPanelDelegate* delegate)
    : m_delegate(delegate)
{
}

UINodeItemPanel::~UINodeItemPanel() = default;

void UINodeItemPanel::Init()
{
    m_batchNode = engine::SpriteBatchNode::create("main_dot.png", kBatchCapacity);
    if (!m_batchNode)
        return;
    AddUpdateNeedTexture(m_batchNode->getTexture());
    addChild(m_batchNode, 0);

    // Each half becomes tags 16, 17, 18, 19 and then five empty cells: 9 per half, 18 in all. The
    // first free cell is therefore index 4, after the buttons.
    for (int tag = TagShareButton; tag <= TagTitleButton; ++tag)
        AddIcon(tag);
    for (int index = 0; index < kCellsPerRow; ++index)
        AddIcon(TagEmpty);
    UpdateIconPos();

    auto& director = engine::Director::shared();
    m_selectFrame = CreateSprite(kSelectFrameRect);
    m_selectFrame->setPosition(director.convertToGL(kSelectFrameViewPosition));
    m_selectFrame->setVisible(false);
    m_selectFrame->setTag(0);
    m_batchNode->addChild(m_selectFrame, ZSelectFrame);

    engine::Sprite* frame = CreateSprite(kPanelFrameRect);
    frame->setPosition(director.convertToGL(kPanelFrameViewPosition));
    m_batchNode->addChild(frame, ZPanelFrame);
}

// The sprite is not yet a child of anything; the caller adds it to the batch with its own z order.
// It uses the batch's texture, as children of a batch must, so m_batchNode has to exist.
engine::Sprite* UINodeItemPanel::CreateSprite(Rect const& atlasRect) const
{
    engine::Sprite* sprite = CCSpriteUnRetina::createWithTexture(m_batchNode->getTexture(), atlasRect);
    sprite->setScale(kSpriteScale);
    return sprite;
}

void UINodeItemPanel::AddIcon(int tag)
{
    if (!m_batchNode)
        return;
    size_t half = m_cells.size() / 2;
    // Both positions are fixed before the first insertion, and the end comes first so that `half`
    // still marks the end of the first half. With 18 cells the new ones go in at 18 and then 9;
    // the second insertion shifts the first to 19, which is 9 + 10, its twin's place in the longer
    // list.
    for (size_t index : { m_cells.size(), half }) {
        engine::Sprite* cell = CreateSprite(CellRect(tag));
        cell->setTag(tag);
        m_batchNode->addChild(cell, ZCell);
        m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(index), engine::Ref<engine::Sprite>(cell));
    }
}

void UINodeItemPanel::UpdateIconPos()
{
    auto& director = engine::Director::shared();
    float x = kFirstCellX;
    // The first cells get the largest view y, and each further row lies one pitch higher. With 18
    // cells, 18 / 5 gives 3, so the rows stand at 180, 128, 76 and 24. Since this starts from the
    // list order, it also undoes any scrolling.
    float y = static_cast<float>(m_cells.size() / kCellsPerRow) * kCellPitch + kVisibleRowViewY;
    for (auto const& cell : m_cells) {
        float width = static_cast<CCSpriteUnRetina*>(cell.get())->getTextureRect().size.width;
        // A cell of another width than the plain one is centred half its width further right, and
        // the next cell moves on by its full width as well as the pitch.
        float half = width == kEmptyCellRect.size.width ? 0 : width * 0.5f;
        x += half;
        Vec2 position = director.convertToGL({ x, y });
        cell->setPosition(position);
        if (engine::Sprite* icon = IconOf(cell.get()))
            icon->setPosition(position);
        x += half + kCellPitch;
        if (x > kLastCellX) {
            x = kFirstCellX;
            y -= kCellPitch;
        }
    }
}

// Searches only the first half, because the twin is filled along with the cell found. Button tags
// are above 0 and never count as free.
int UINodeItemPanel::FindFreeCell() const
{
    if (m_cells.size() < 2)
        return -1;
    if (m_cells[0]->getTag() < 1)
        return 0;
    size_t half = m_cells.size() / 2;
    for (size_t index = 1; index < half; ++index)
        if (m_cells[index]->getTag() <= 0)
            return static_cast<int>(index);
    return -1;
}

float UINodeItemPanel::LowestCellY() const
{
    float lowest = kNoCellY;
    for (auto const& cell : m_cells)
        lowest = std::min(lowest, cell->getPositionY());
    return lowest;
}

void UINodeItemPanel::AddItem(int id)
{
    // Only item ids fill a cell: 0 would leave it looking free, a button tag would make it a button.
    if (!m_batchNode || !IsItem(id))
        return;
    int free = FindFreeCell();
    if (free < 0) {
        for (int index = 0; index < kCellsPerRow; ++index)
            AddIcon(TagEmpty);
        // The new layout moves the cells, so the frame would be left around the wrong one.
        m_selectFrame->setVisible(false);
        UpdateIconPos();
        free = FindFreeCell();
        if (free < 0)
            return;
    }

    // Taken after the list may have grown: with 28 cells, free cell 9 has its twin at 14 + 9 = 23.
    size_t half = m_cells.size() / 2;
    engine::Sprite* twin = m_cells[half + static_cast<size_t>(free)].get();
    for (engine::Sprite* cell : { m_cells[static_cast<size_t>(free)].get(), twin }) {
        engine::Sprite* icon = CreateSprite(GetItemTextureRect(id));
        icon->setPosition(cell->getPosition());
        icon->setUserData(cell);
        icon->setTag(id);
        cell->setUserData(icon);
        cell->setTag(id);
        m_batchNode->addChild(icon, ZIcon);
    }

    // Rotate the rows until the twin's row is the visible one. Each turn moves every row one
    // place, so as many turns as there are cells always suffice, even if a row stood off the grid.
    float lowest = LowestCellY();
    // With rows at 300, 352, 404 and 456, a twin at 352 needs two turns: 404, then 456. The row at
    // 456 drops to 300 each time, so the set of heights stays the same and `lowest` need not be
    // read again.
    for (size_t turn = 0; turn < m_cells.size() && RoundedY(twin) != kVisibleRowY; ++turn) {
        for (auto const& cell : m_cells) {
            for (engine::Sprite* sprite : { cell.get(), IconOf(cell.get()) }) {
                if (!sprite)
                    continue;
                float y = RoundedY(sprite) >= kVisibleRowY ? lowest : sprite->getPositionY() + kCellPitch;
                sprite->setPosition(sprite->getPositionX(), y);
            }
        }
    }
}

// Removes one cell only; the caller must remove its twin too, or the halves no longer match. The
// links and m_pushButton are cleared first so that nothing keeps pointing at a removed sprite, and
// the list's own reference goes last.
void UINodeItemPanel::RemoveCell(size_t index)
{
    engine::Sprite* cell = m_cells[index].get();
    if (engine::Sprite* icon = IconOf(cell)) {
        icon->setUserData(nullptr);
        icon->removeFromParent();
        cell->setUserData(nullptr);
    }
    if (m_pushButton == cell)
        m_pushButton = nullptr;
    cell->removeFromParent();
    m_cells.erase(m_cells.begin() + static_cast<std::ptrdiff_t>(index));
}

void UINodeItemPanel::DeleteItem(int id)
{
    // Empty cells and buttons are not items: removing them would break the rows.
    if (!m_batchNode || !IsItem(id))
        return;
    if (m_selectFrame->isVisible() && m_selectFrame->getTag() == id) {
        m_selectFrame->setTag(0);
        m_selectFrame->setVisible(false);
    }

    int removed = 0;
    // Runs backwards, so an erase shifts only cells that were already checked.
    for (size_t index = m_cells.size(); index-- > 0;) {
        if (m_cells[index]->getTag() == id) {
            RemoveCell(index);
            ++removed;
        }
    }
    // Each removed pair is replaced by an empty pair at the ends of the halves, which keeps the
    // rows full. An item held twice loses four cells and gets two empty pairs back.
    if (removed >= 2)
        for (int pair = 0; pair < removed / 2; ++pair)
            AddIcon(TagEmpty);
    UpdateIconPos();

    // The size Init builds, 2 * (4 buttons + 5 empty cells). At that size no row is dropped, so
    // the menu row and one item row remain.
    constexpr size_t kFreshCells = 18;
    if (m_cells.size() > kFreshCells) {
        auto lastRow = m_cells.end() - kCellsPerRow;
        bool rowEmpty = std::all_of(lastRow, m_cells.end(), [](auto const& cell) { return cell->getTag() == TagEmpty; });
        if (rowEmpty) {
            size_t half = m_cells.size() / 2;
            // With 28 cells, half is 14: cells 27 and 13 go first, then 25 and 12 of the shrinking
            // list. Taking the tail cell first leaves the first half's indices valid, and each
            // pass removes one cell from each half.
            for (size_t count = 0; count < kCellsPerRow; ++count) {
                RemoveCell(m_cells.size() - 1);
                RemoveCell(half - 1 - count);
            }
            UpdateIconPos();
        }
    }
}

void UINodeItemPanel::SelectItem(int id)
{
    if (!m_selectFrame)
        return;
    // Searching from the end finds the second half's cell first, the one whose row AddItem brings
    // into view.
    for (size_t index = m_cells.size(); index-- > 0;) {
        engine::Sprite* cell = m_cells[index].get();
        if (cell->getTag() == id) {
            m_selectFrame->setTag(id);
            m_selectFrame->setPosition(cell->getPosition());
            m_selectFrame->setVisible(true);
            return;
        }
    }
}

int UINodeItemPanel::GetSelectItemID() const
{
    if (!m_selectFrame || !m_selectFrame->isVisible())
        return 0;
    int id = m_selectFrame->getTag();
    // A visible frame alone is not enough: the id must still be on some cell to count as selected.
    bool held = std::any_of(m_cells.begin(), m_cells.end(), [id](auto const& cell) { return cell->getTag() == id; });
    return held ? id : 0;
}

bool UINodeItemPanel::IsEquipItem(int id) const
{
    if (!m_selectFrame || !m_selectFrame->isVisible())
        return id == 0;
    return id == m_selectFrame->getTag();
}

void UINodeItemPanel::ScrollDown()
{
    if (m_state == StateIdle)
        m_state = StateInitScrollDown;
}

void UINodeItemPanel::tick(float dt)
{
    if (m_state == StateInitScrollDown)
        tickStateInitScrollDown(dt);
}

void UINodeItemPanel::tickStateInitScrollDown(float)
{
    // Set before anything else, because the empty-list path below calls the end handler at once
    // and its StateIdle has to be the last word.
    m_state = StateScrollDown;
    if (m_selectFrame)
        m_selectFrame->setVisible(false);
    std::vector<engine::Sprite*> sprites;
    for (auto const& cell : m_cells) {
        sprites.push_back(cell.get());
        if (engine::Sprite* icon = IconOf(cell.get()))
            sprites.push_back(icon);
    }
    // Without a sprite no action would run to call the end handler, and the panel would stay in
    // StateScrollDown.
    if (sprites.empty()) {
        tickStateInitScrollDownEnd();
        return;
    }

    // Read before any action starts, while the rows still stand on the grid. With rows from 300 to
    // 456, the visible row rises to 508 and is then placed at 300, while the row at 404 arrives at
    // 456.
    float lowest = LowestCellY();
    for (engine::Sprite* sprite : sprites) {
        std::vector<engine::FiniteTimeAction*> steps {
            engine::EaseOut::create(engine::MoveBy::create(kScrollDuration, { 0, kCellPitch }), kEaseRate)
        };
        // The row leaving the top comes back in below all the others.
        if (RoundedY(sprite) >= kVisibleRowY)
            steps.push_back(engine::Place::create({ sprite->getPositionX(), lowest }));
        // All moves last equally long, so one sprite is enough to report the end.
        if (sprite == sprites.back())
            steps.push_back(engine::CallFunc::create(this, &UINodeItemPanel::tickStateInitScrollDownEnd));
        sprite->runAction(engine::Sequence::createWithArray(steps));
    }
}

void UINodeItemPanel::tickStateInitScrollDownEnd()
{
    m_state = StateIdle;
}

// Rows waiting below the window are clipped from sight but keep their positions, so a hit test
// alone could pick a cell the player cannot see. The point is filled in even when the result is
// false.
bool UINodeItemPanel::TouchPoint(engine::Touch* touch, Vec2& point) const
{
    point = convertToNodeSpace(touch->getLocation());
    float viewY = engine::Director::shared().convertToUI(point).y;
    return viewY < kTouchLimitViewY;
}

void UINodeItemPanel::TouchBegan(engine::Touch* touch)
{
    if (m_state == StateIdle && touch)
        TouchBeganStateIdle(touch);
}

void UINodeItemPanel::TouchEnded(engine::Touch* touch)
{
    if (m_state == StateIdle && touch)
        TouchEndedStateIdle(touch);
}

void UINodeItemPanel::TouchBeganStateIdle(engine::Touch* touch)
{
    Vec2 point;
    if (!m_selectFrame || !TouchPoint(touch, point))
        return;
    for (auto const& entry : m_cells) {
        engine::Sprite* cell = entry.get();
        if (!MyAPI::IsHit(cell, point, kHitMargin) || cell->getTag() < 0)
            continue;
        int tag = cell->getTag();
        // A button acts on release, so here it is only remembered and dimmed; the selection stays
        // as it is.
        if (tag > TagLastItem) {
            m_pushButton = cell;
            cell->setOpacity(127);
            return;
        }
        if (tag != TagEmpty) {
            // The first tap on an item selects it, a second one asks for the close-up. The return
            // follows at once, so the loop does not go on over cells the delegate's handling may
            // have changed.
            if (m_selectFrame->isVisible() && m_selectFrame->getTag() == tag) {
                if (m_delegate)
                    m_delegate->UINodeItemPanelDelegateShowItem();
                return;
            }
            GameSound::Play(GameSound::Tick);
            m_selectFrame->setTag(tag);
            m_selectFrame->setPosition(cell->getPosition());
            m_selectFrame->setVisible(true);
            return;
        }
        // A tap on an empty cell clears the selection. The search goes on, so an item cell whose
        // reach also covers the point can still take the tap.
        m_selectFrame->setVisible(false);
    }
}

void UINodeItemPanel::TouchEndedStateIdle(engine::Touch* touch)
{
    if (!m_pushButton)
        return;
    engine::Sprite* button = m_pushButton;
    // Cleared before the delegate is called, so one press is reported once at most.
    m_pushButton = nullptr;
    // Restored first: the button's action may take the whole screen away.
    button->setOpacity(255);
    // A release below the visible row is off the button, so the button is only restored.
    Vec2 point;
    if (TouchPoint(touch, point) && MyAPI::IsHit(button, point, kHitMargin)) {
        GameSound::Play(GameSound::Click);
        // Tags become indices from 0: the review button, tag 18, is reported as 2.
        if (m_delegate)
            m_delegate->UINodeItemPanelDelegatePushButton(button->getTag() - TagShareButton);
    }
}

Rect UINodeItemPanel::GetItemTextureRect(int id)
{
    if (id < 0 || static_cast<size_t>(id) >= kItemIcons.size())
        return {};
    return kItemIcons[static_cast<size_t>(id)];
}

void UINodeItemPanel::visit(engine::Renderer& renderer, engine::AffineTransform const& parentToWorld)
{
    if (!isVisible())
        return;
    // The clip rectangle is in the panel's own space, so it needs the panel's full transform.
    // Node::visit is given parentToWorld instead, as it adds the node's own transform itself.
    engine::AffineTransform toWorld = parentToWorld.after(nodeToParentTransform());
    renderer.enableScissor(toWorld.applyToRect(kClipRect));
    Node::visit(renderer, parentToWorld);
    // The scissor has to end here, or whatever is drawn after the panel would be cut to its
    // window.
    renderer.disableScissor();
}
