/*
 * Runs the control area: it turns touches into numbered key presses for its delegate, passes other
 * touches to the item panel, and opens and closes the close-up of an item. Touch handlers and
 * panel callbacks mostly just set `m_state`; the next `tick` then does the work, so the overlay
 * needs regular ticks to leave the opening and closing states. A key's opacity is also its on/off
 * state, which ties fades, blinks and hit tests together. `m_pushSprite` links the handlers: it is
 * set on touch-down, dropped when the key is faded, and cleared on touch-up.
 */
#include "inventory/GameMainLayerUINode.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "app/CCSpriteUnRetina.h"
#include "engine/input/Touch.h"
#include "inventory/GameMainLayerUINodeDelegate.h"
#include "inventory/ItemDetailNode.h"
#include "inventory/UINodeItemPanel.h"
#include "platform/MyAPI.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <array>

using engine::Rect;
using engine::Vec2;

namespace {

constexpr unsigned kBatchCapacity = 20;
constexpr float kSpriteScale = 2;
constexpr Vec2 kOverlayPosition { 0, -312 };
constexpr Vec2 kItemPanelPosition { 0, -40 };

// The sprites of the key bar, in the overlay's view coordinates.
struct KeyBarSprite {
    Rect rect;
    Vec2 position;
    uint8_t opacity;
};
constexpr KeyBarSprite kKeyBar { atlas::rect("ui.keyBar"), { 160, 16 }, 255 };
constexpr KeyBarSprite kPageButton { atlas::rect("ui.pageButton"), { 290, 61 }, 255 };
constexpr KeyBarSprite kLeftKey { atlas::rect("ui.leftKey"), { 56, 16 }, 255 };
// Opacity 0 means the back key starts switched off, as `IsEnableKey` accepts only 255; the turn
// keys start switched on.
constexpr KeyBarSprite kBackKey { atlas::rect("ui.backKey"), { 160, 16 }, 0 };
constexpr KeyBarSprite kRightKey { atlas::rect("ui.rightKey"), { 264, 16 }, 255 };

// Hit targets reach 16 points below their sprite, where a fingertip covering the lower edge lands.
constexpr Rect kHitMargin { 0, -16, 0, 16 };

constexpr float kKeyFadeDuration = 0.125f;
constexpr float kBlinkDuration = 0.25f;
constexpr uint8_t kBlinkOpacity = 127;
// Seconds for which new touches are dropped after the back key acts; the end of a touch is still
// handled.
constexpr float kBackTouchWait = 0.5f;
// Key states saved when the close-up opens: keys 1 to 3 and room for five more.
constexpr size_t kSavedKeyEntries = 8;
constexpr size_t kKeyCount = 3;
// Marks the key fades and blinks, so a newer one replaces an unfinished older one.
constexpr int kKeyActionTag = 0x4b4559;


// Panel buttons are numbered after the three bar keys: index 0 is reported as key 4, index 3 as
// key 7.
constexpr int kFirstButtonKey = 4;

}

GameMainLayerUINode* GameMainLayerUINode::create(GameMainLayerUINodeDelegate* delegate)
{
    auto* node = new GameMainLayerUINode(delegate);
    node->autorelease();
    node->Init();
    return node;
}

GameMainLayerUINode::GameMainLayerUINode(GameMainLayerUINodeDelegate* delegate)
    : m_delegate(delegate)
{
}

GameMainLayerUINode::~GameMainLayerUINode() = default;

// If the batch cannot be created, the key sprites stay null: `IsEnableKey` then answers false and
// `FadeKey` does nothing. The item panel is created in either case.
void GameMainLayerUINode::Init()
{
    m_batchNode = engine::SpriteBatchNode::create("main_dot.png", kBatchCapacity);
    if (m_batchNode) {
        AddUpdateNeedTexture(m_batchNode->getTexture());
        addChild(m_batchNode, 0);
        auto make = [this](KeyBarSprite const& row) {
            engine::Sprite* sprite = CCSpriteUnRetina::createWithTexture(m_batchNode->getTexture(), row.rect);
            sprite->setScale(kSpriteScale);
            // The table counts y down from the top, and `convertToGL` turns that into the engine's
            // upward y. With the overlay itself moved down by 312, a key at y 16 ends up at 328 on
            // the screen.
            sprite->setPosition(engine::Director::shared().convertToGL(row.position));
            sprite->setOpacity(row.opacity);
            m_batchNode->addChild(sprite, 0);
            return sprite;
        };
        make(kKeyBar);
        m_pageButton = make(kPageButton);
        m_leftKey = make(kLeftKey);
        m_backKey = make(kBackKey);
        m_rightKey = make(kRightKey);
    }
    m_itemPanel = UINodeItemPanel::create(this);
    m_itemPanel->setPosition(kItemPanelPosition);
    addChild(m_itemPanel, 0);
    setPosition(kOverlayPosition);
}

void GameMainLayerUINode::AddItem(int id)
{
    m_itemPanel->AddItem(id);
}

void GameMainLayerUINode::DeleteItem(int id)
{
    m_itemPanel->DeleteItem(id);
}

bool GameMainLayerUINode::IsEquipItem(int id) const
{
    return m_itemPanel->IsEquipItem(id);
}

void GameMainLayerUINode::ItemDetailNodeDelegateSelectItem(int id)
{
    m_itemPanel->SelectItem(id);
}

bool GameMainLayerUINode::IsStateScroll() const
{
    return m_itemPanel->IsStateScroll();
}

// Null for numbers outside 1 to 3, which is why `SetEnableKey` ignores them and `IsEnableKey`
// answers false.
engine::Sprite* GameMainLayerUINode::KeySprite(int key) const
{
    switch (key) {
    case KeyLeft:
        return m_leftKey;
    case KeyBack:
        return m_backKey;
    case KeyRight:
        return m_rightKey;
    default:
        return nullptr;
    }
}

void GameMainLayerUINode::SetEnableKey(int key, bool enable)
{
    if (engine::Sprite* sprite = KeySprite(key))
        FadeKey(sprite, enable);
}

// Reads the opacity on screen, so a key also counts as off while it is still fading in and during
// the 0.25 s of its blink. A pressed key therefore cannot fire again until the blink is over.
bool GameMainLayerUINode::IsEnableKey(int key) const
{
    engine::Sprite const* sprite = KeySprite(key);
    return sprite && sprite->getOpacity() == 255;
}

bool GameMainLayerUINode::IsAnyKeyEnabled() const
{
    return IsEnableKey(KeyLeft) || IsEnableKey(KeyBack) || IsEnableKey(KeyRight);
}

// Starts from whatever opacity the key has now. Forgetting the key as the pressed sprite matters
// when the delegate switches it off from inside the key press: otherwise `TouchBeganStateIdle`
// would go on to blink it, which stops this fade and ends at 255.
void GameMainLayerUINode::FadeKey(engine::Sprite* key, bool enable)
{
    if (!key)
        return;
    key->stopActionByTag(kKeyActionTag);
    engine::Action* fade = engine::FadeTo::create(kKeyFadeDuration, enable ? 255 : 0);
    fade->setTag(kKeyActionTag);
    key->runAction(fade);
    if (m_pushSprite == key)
        m_pushSprite = nullptr;
}

// Ends at full opacity whatever the sprite had before, so it may only be used on a key or button
// that is meant to stay visible.
void GameMainLayerUINode::Blink(engine::Sprite* sprite)
{
    sprite->stopActionByTag(kKeyActionTag);
    sprite->setOpacity(kBlinkOpacity);
    engine::Action* blink = engine::Sequence::create(engine::DelayTime::create(kBlinkDuration),
        engine::CallFunc::createWithNode([](engine::Node* node) { node->setOpacity(255); }));
    blink->setTag(kKeyActionTag);
    sprite->runAction(blink);
}

bool GameMainLayerUINode::IsHit(engine::Sprite const* sprite, Vec2 const& point) const
{
    return MyAPI::IsHit(sprite, point, kHitMargin);
}

// Touches in the InitShowItem and HideItem states match neither branch and are dropped, as are
// those during the wait after the back key.
void GameMainLayerUINode::TouchBegan(engine::Touch* touch)
{
    if (!touch || m_touchWait > 0)
        return;
    if (m_state == StateIdle)
        TouchBeganStateIdle(touch);
    else if (m_state == StateShowItem)
        TouchBeganStateShowItem(touch);
}

void GameMainLayerUINode::TouchBeganStateIdle(engine::Touch* touch)
{
    Vec2 point = convertToNodeSpace(touch->getLocation());
    // Keys act as the finger goes down. A key the game screen switches off in answer is
    // forgotten there, so it does not blink back into view.
    for (int key = KeyLeft; key <= KeyRight; ++key) {
        engine::Sprite* sprite = KeySprite(key);
        if (!IsHit(sprite, point) || !IsEnableKey(key))
            continue;
        // Must be set before the delegate is called, because `FadeKey` may clear it during that
        // call.
        m_pushSprite = sprite;
        if (m_delegate)
            m_delegate->GameMainLayerUINodeDelegatePushKey(key);
        if (key == KeyBack)
            m_touchWait = kBackTouchWait;
    }
    // With all three keys off or in transition, neither the page button nor the panel reacts in
    // this state.
    if (IsAnyKeyEnabled() && IsHit(m_pageButton, point)) {
        m_pushSprite = m_pageButton;
        GameSound::Play(GameSound::Click);
        m_itemPanel->ScrollDown();
    }
    if (m_pushSprite)
        Blink(m_pushSprite);
    else if (IsAnyKeyEnabled())
        m_itemPanel->TouchBegan(touch);
}

void GameMainLayerUINode::TouchBeganStateShowItem(engine::Touch* touch)
{
    Vec2 point = convertToNodeSpace(touch->getLocation());
    // The back key reaches down over the top of the item row. As in the idle state, a key that
    // acts has the touch to itself: the panel does not see it.
    bool back = m_itemDetail && IsHit(m_backKey, point) && IsEnableKey(KeyBack) && m_itemDetail->IsEnableBack();
    // `back` was settled before the close-up receives the touch, since its handler may change the
    // state that the answer depends on.
    if (!back)
        m_itemPanel->TouchBegan(touch);
    if (m_itemDetail)
        m_itemDetail->TouchBegan(touch);
    if (IsHit(m_pageButton, point)) {
        m_pushSprite = m_pageButton;
        GameSound::Play(GameSound::Click);
        m_itemPanel->ScrollDown();
    }
    // The close-up is only told to go here; `tickStateShowItem` removes it once it has faded. That
    // fade takes 0.2 s and the blink 0.25 s, so the keys can be restored while the blink still
    // runs. The shared action tag lets `FadeKey` stop it, or the blink would bring the back key up
    // to 255 again.
    if (back) {
        GameSound::Play(GameSound::Swoosh);
        m_itemDetail->Destroy();
        Blink(m_backKey);
        m_state = StateHideItem;
        m_touchWait = kBackTouchWait;
    }
}

void GameMainLayerUINode::TouchEnded(engine::Touch* touch)
{
    if (!touch)
        return;
    if (m_state == StateIdle) {
        m_itemPanel->TouchEnded(touch);
    } else if (m_state == StateShowItem) {
        m_itemPanel->TouchEnded(touch);
        if (m_itemDetail)
            m_itemDetail->TouchEnded(touch);
    }
    // The pressed sprite belongs to the touch that pressed it, whatever state it ends in: left
    // over, it would blink in place of the next touch's target and keep that touch from the panel.
    m_pushSprite = nullptr;
}

// Asking for the item already on view changes nothing. Otherwise the request is only noted, and
// the next tick swaps the close-up.
void GameMainLayerUINode::UINodeItemPanelDelegateShowItem()
{
    if (m_itemDetail && m_itemDetail->m_itemId == m_itemPanel->GetSelectItemID())
        return;
    m_state = StateInitShowItem;
}

void GameMainLayerUINode::UINodeItemPanelDelegatePushButton(int index)
{
    if (m_delegate)
        m_delegate->GameMainLayerUINodeDelegatePushKey(index + kFirstButtonKey);
}

void GameMainLayerUINode::tick(float dt)
{
    switch (m_state) {
    case StateIdle:
        m_itemPanel->tick(dt);
        break;
    case StateInitShowItem:
        tickStateInitShowItem(dt);
        break;
    case StateShowItem:
    case StateHideItem:
        tickStateShowItem(dt);
        break;
    default:
        break;
    }
    // Counts down in every state, because the wait begun by closing the close-up runs on into the
    // idle state.
    if (m_touchWait > 0)
        m_touchWait = std::max(m_touchWait - dt, 0.0f);
}

void GameMainLayerUINode::tickStateInitShowItem(float)
{
    GameSound::Play(GameSound::Tick);
    // Has to be read before `RemoveItemDetail` clears the pointer. A replacement skips the
    // fade-in, so the backdrop does not flicker between two items.
    bool replacing = m_itemDetail != nullptr;
    RemoveItemDetail();
    m_itemDetail = ItemDetailNode::create(m_itemPanel->GetSelectItemID(), this, !replacing);
    // At minus the overlay's own place, so the close-up works in screen coordinates.
    m_itemDetail->setPosition(-getPositionX(), -getPositionY());
    addChild(m_itemDetail, 0);

    // Saved before the fades below change the keys. Opened on a wall with both turn keys on, the
    // list starts true, false, true; switching to another item appends a further block behind it.
    for (int key = KeyLeft; key <= KeyRight; ++key)
        m_savedKeyEnable.push_back(IsEnableKey(key));
    // Pads each block to eight entries: three were pushed, five more are added.
    m_savedKeyEnable.resize(m_savedKeyEnable.size() + kSavedKeyEntries - kKeyCount, false);
    FadeKey(m_backKey, true);
    FadeKey(m_leftKey, false);
    FadeKey(m_rightKey, false);
    m_state = StateShowItem;
}

void GameMainLayerUINode::tickStateShowItem(float dt)
{
    m_itemPanel->tick(dt);
    if (!m_itemDetail)
        return;
    m_itemDetail->tick(dt);
    // The close-up only reports that it has finished; its owner removes it here, after its own
    // `tick` has returned.
    if (!m_itemDetail->IsWaitDelete())
        return;
    RemoveItemDetail();
    // Back to the keys from before the first opening; entries of later switches are ignored.
    for (int key = KeyLeft; key <= KeyRight; ++key) {
        size_t entry = static_cast<size_t>(key - KeyLeft);
        FadeKey(KeySprite(key), entry < m_savedKeyEnable.size() && m_savedKeyEnable[entry]);
    }
    // Must be emptied, or the next opening would append its block behind this one and the old key
    // states would be restored.
    m_savedKeyEnable.clear();
    m_state = StateIdle;
}

// The pointer doubles as the sign that a close-up is open, also for `IsEnableTouchScreen`, so it
// has to be cleared together with the removal.
void GameMainLayerUINode::RemoveItemDetail()
{
    if (!m_itemDetail)
        return;
    m_itemDetail->removeFromParent();
    m_itemDetail = nullptr;
}
