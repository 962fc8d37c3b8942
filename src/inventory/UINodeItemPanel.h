#pragma once

#include "app/TextureUpdateWrapper.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class Sprite;
class SpriteBatchNode;
class Touch;
}
class UINodeItemPanelDelegate;

// The inventory strip: a window one row high onto cells laid out in rows of five, each empty,
// holding an item, or one of the four menu buttons. The list is kept twice (cell i and cell n + i
// are twins), so scrolling one row at a time wraps round through both copies.
//
// State              | a tick does                               | left by
// 0 Idle             | nothing; touches are taken                | ScrollDown -> 1
// 1 InitScrollDown   | starts every cell moving up one row       | -> 2 at once
// 2 ScrollDown       | nothing; touches are ignored              | last move done after 0.25 s -> 0
class UINodeItemPanel : public engine::Node, public TextureUpdateWrapper {
public:
    enum State {
        StateIdle = 0,
        StateInitScrollDown = 1,
        StateScrollDown = 2,
    };
    // Cell tags: 0 an empty cell, an item id, or a menu button.
    enum CellTag {
        TagEmpty = 0,
        TagLastItem = 15,
        TagShareButton = 16,
        TagOptionsButton = 17,
        TagReviewButton = 18,
        TagTitleButton = 19,
    };

    static UINodeItemPanel* create(UINodeItemPanelDelegate* delegate);
    ~UINodeItemPanel() override;

    // Two cells with that tag's art, one at the end of each half; placed by the next `UpdateIconPos`.
    void AddIcon(int tag);
    // Lays every cell out from the bottom row up, so the last row of the list is the visible one.
    void UpdateIconPos();
    // Puts the item into the first free cell and its twin, growing the list by a row when it is
    // full, and brings the twin's row into view.
    void AddItem(int id);
    // Takes the item's cells out, closes the gap and drops a surplus empty row.
    void DeleteItem(int id);
    // Shows the selection frame on the last cell holding the item, if there is one.
    void SelectItem(int id);
    // The selected item, 0 when none is selected.
    int GetSelectItemID() const;
    // Whether the player holds `id` ready for use; 0 stands for empty hands.
    bool IsEquipItem(int id) const;
    // Scrolls one row on the next tick; ignored unless idle.
    void ScrollDown();
    bool IsStateScroll() const { return m_state == StateScrollDown; }
    void TouchBegan(engine::Touch* touch);
    void TouchEnded(engine::Touch* touch);
    void tick(float dt);
    // The atlas rectangle (1x) of an item's icon; a zero rectangle for 0.
    static engine::Rect GetItemTextureRect(int id);

    // Clips the children to the panel's window, wherever the panel stands.
    void visit(engine::Renderer& renderer, engine::AffineTransform const& parentToWorld) override;

    engine::SpriteBatchNode* m_batchNode { nullptr };
    engine::Sprite* m_selectFrame { nullptr };
    engine::Sprite* m_pushButton { nullptr };
    std::vector<engine::Ref<engine::Sprite>> m_cells;
    int m_state { StateIdle };
    UINodeItemPanelDelegate* m_delegate { nullptr };

private:
    explicit UINodeItemPanel(UINodeItemPanelDelegate* delegate);
    void Init();

    void tickStateInitScrollDown(float dt);
    void tickStateInitScrollDownEnd();
    void TouchBeganStateIdle(engine::Touch* touch);
    void TouchEndedStateIdle(engine::Touch* touch);

    // The touch in the panel's own space; false when it lies below the visible row.
    bool TouchPoint(engine::Touch* touch, engine::Vec2& point) const;
    // The index of the first free cell of the first half, or -1.
    int FindFreeCell() const;
    // The lowest scene y of all cells, 1000 for an empty list.
    float LowestCellY() const;
    void RemoveCell(size_t index);
    engine::Sprite* CreateSprite(engine::Rect const& atlasRect) const;
};
