#pragma once

#include "app/TextureUpdateWrapper.h"
#include "inventory/ItemDetailNodeDelegate.h"
#include "inventory/UINodeItemPanelDelegate.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class Sprite;
class SpriteBatchNode;
class Touch;
}
class GameMainLayerUINodeDelegate;
class ItemDetailNode;
class UINodeItemPanel;

// The control area below the wall area: the key bar (turn left, back, turn right), the item
// panel with its page button, and the item close-up while the player examines an item. The
// overlay stands 312 points down the screen; its own view coordinates plus 312 are screen ones.
//
// State          | a tick does                               | left by
// 0 Idle         | ticks the panel; keys and panel take taps | panel asks to show an item -> 1
// 1 InitShowItem | opens the close-up, back key only        | -> 2 at once
// 2 ShowItem     | ticks panel and close-up                  | back key -> 3; another item -> 1
// 3 HideItem     | ticks panel and close-up; taps ignored    | close-up faded out -> 0, keys restored
class GameMainLayerUINode : public engine::Node,
                            public TextureUpdateWrapper,
                            public UINodeItemPanelDelegate,
                            public ItemDetailNodeDelegate {
public:
    enum State {
        StateIdle = 0,
        StateInitShowItem = 1,
        StateShowItem = 2,
        StateHideItem = 3,
    };
    enum Key {
        KeyLeft = 1,
        KeyBack = 2,
        KeyRight = 3,
    };

    static GameMainLayerUINode* create(GameMainLayerUINodeDelegate* delegate);
    ~GameMainLayerUINode() override;

    // The inventory, kept by the item panel; the game screen updates the progress store itself.
    void AddItem(int id);
    void DeleteItem(int id);
    bool IsEquipItem(int id) const;
    // Fades key 1, 2 or 3 in or out over 0.125 s; a key counts as enabled only once fully shown.
    void SetEnableKey(int key, bool enable);
    bool IsEnableKey(int key) const;
    // The item panel is scrolling; the game screen ignores new touches meanwhile.
    bool IsStateScroll() const;
    // No close-up is open, so the room may have the touch too.
    bool IsEnableTouchScreen() const { return m_itemDetail == nullptr; }
    void TouchBegan(engine::Touch* touch);
    // Keys and buttons act on touch-down and touch-up only; the game screen passes moves anyway.
    void TouchMoved(engine::Touch* touch) { (void)touch; }
    void TouchEnded(engine::Touch* touch);
    void tick(float dt);

    void UINodeItemPanelDelegateShowItem() override;
    void UINodeItemPanelDelegatePushButton(int index) override;
    void ItemDetailNodeDelegateAddItem(int id) override { AddItem(id); }
    void ItemDetailNodeDelegateDeleteItem(int id) override { DeleteItem(id); }
    bool ItemDetailNodeDelegateIsEquipItem(int id) override { return IsEquipItem(id); }
    void ItemDetailNodeDelegateSelectItem(int id) override;

    engine::SpriteBatchNode* m_batchNode { nullptr };
    engine::Sprite* m_leftKey { nullptr };
    engine::Sprite* m_backKey { nullptr };
    engine::Sprite* m_rightKey { nullptr };
    engine::Sprite* m_pageButton { nullptr };
    engine::Sprite* m_pushSprite { nullptr };
    std::vector<bool> m_savedKeyEnable;
    int m_state { StateIdle };
    float m_touchWait { 0 };
    GameMainLayerUINodeDelegate* m_delegate { nullptr };
    UINodeItemPanel* m_itemPanel { nullptr };
    ItemDetailNode* m_itemDetail { nullptr };

private:
    explicit GameMainLayerUINode(GameMainLayerUINodeDelegate* delegate);
    void Init();

    void tickStateInitShowItem(float dt);
    void tickStateShowItem(float dt);
    void TouchBeganStateIdle(engine::Touch* touch);
    void TouchBeganStateShowItem(engine::Touch* touch);

    engine::Sprite* KeySprite(int key) const;
    bool IsAnyKeyEnabled() const;
    bool IsHit(engine::Sprite const* sprite, engine::Vec2 const& point) const;
    // Fades a key to an opacity, dropping an unfinished fade or blink of it first.
    void FadeKey(engine::Sprite* key, bool enable);
    // Dims a key or button for a moment under the finger.
    void Blink(engine::Sprite* sprite);
    void RemoveItemDetail();
};
