/*
 * Shows one item enlarged in a frame over a dimmed backdrop and turns it over when the backdrop is
 * tapped. Work alternates between ticks and action callbacks: an Init state is picked up by the
 * next `tick`, which starts the animations and moves to a running state, and the callback at their
 * end moves on to a resting one. Closing fades every sprite in `m_sprites` and ends in
 * `StateWaitDelete`, where the node waits for its owner to remove it.
 */
#include "inventory/ItemDetailNode.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "app/CCSpriteUnRetina.h"
#include "engine/input/Touch.h"
#include "inventory/UINodeItemPanel.h"
#include "platform/MyAPI.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <array>

using engine::Rect;
using engine::Vec2;

namespace {

constexpr unsigned kBatchCapacity = 30;
// The centre of the wall area, in screen view coordinates.
constexpr Vec2 kCentre { 160, 184 };

constexpr Rect kBackdropRect = atlas::rect("closeup.veil");
constexpr float kBackdropScaleX = 320;
constexpr float kBackdropScaleY = 240;
constexpr uint8_t kBackdropOpacity = 127;
constexpr Rect kFrameRect = atlas::rect("detail.frame");
constexpr float kFrameScale = 2;

constexpr float kShowDuration = 0.2f;
// Half of a turn: one side narrows for 0.1 s, then the other widens for 0.1 s, so a full turn
// takes 0.2 s.
constexpr float kTurnDuration = 0.1f;
constexpr float kFadeDuration = 0.2f;
constexpr float kEaseRate = 2;

// Items with pictures of their own; every other item is its panel icon, mirrored on the back.
struct ItemPicture {
    int id;
    Rect front;
    Rect back;
    float frontScaleX, frontScaleY;
    float backScaleX, backScaleY;
};
constexpr std::array kItemPictures = std::to_array<ItemPicture>({
    { 1, atlas::rect("detail.item1Front"), atlas::rect("detail.item1Back"), 3, 3, 3, 3 },
    { 9, atlas::rect("detail.item9Front"), atlas::rect("detail.item9Back"), 4, 4, 4, 4 },
    // The back is one pixel's colour stretched to the size of the front.
    { 10, atlas::rect("detail.item10Front"), atlas::rect("detail.item10Back"), 3, 3, 192, 135 },
    { 15, atlas::rect("detail.item15Front"), atlas::rect("detail.item15Back"), 6, 6, 6, 6 },
});
constexpr float kIconScale = 8;

// Sound numbers by item id 1 to 12; other items sound like number 1.
using namespace GameSound;
constexpr std::array kItemSounds = std::to_array<int>({ Rustle, Swoosh, Clink, Clink, Clink, Swoosh, Swoosh, Swoosh, Swoosh,
    Rustle, Swoosh, Place });

}

ItemDetailNode* ItemDetailNode::create(int itemId, ItemDetailNodeDelegate* delegate, bool fadeIn)
{
    auto* node = new ItemDetailNode(itemId, delegate, fadeIn);
    node->autorelease();
    node->Init();
    return node;
}

ItemDetailNode::ItemDetailNode(int itemId, ItemDetailNodeDelegate* delegate, bool fadeIn)
    : m_itemId(itemId)
    , m_fadeIn(fadeIn)
    , m_delegate(delegate)
{
}

ItemDetailNode::~ItemDetailNode() = default;

void ItemDetailNode::Init()
{
    m_batchNode = engine::SpriteBatchNode::create("main_dot.png", kBatchCapacity);
    if (m_batchNode) {
        AddUpdateNeedTexture(m_batchNode->getTexture());
        addChild(m_batchNode, 0);
    }
    // Set before the direct call below, which moves on to `StateShow`. Set afterwards, it would
    // make the next tick build all the sprites a second time.
    m_state = StateInitShow;
    // Without a fade the sprites are built at once rather than on the first tick, so a close-up
    // that replaces another leaves no frame without a backdrop.
    if (!m_fadeIn)
        tickStateInitShow(0);
}

// Needs `m_batchNode`, so callers check it first. The order of the calls matters:
// `tickStateInitDestroy` hangs its end callback on the last sprite added.
engine::Sprite* ItemDetailNode::AddSprite(Rect const& atlasRect)
{
    engine::Sprite* sprite = CCSpriteUnRetina::createWithTexture(m_batchNode->getTexture(), atlasRect);
    sprite->setPosition(engine::Director::shared().convertToGL(kCentre));
    m_batchNode->addChild(sprite, 0);
    m_sprites.emplace_back(sprite);
    return sprite;
}

// Only the four Init states act here, and each handler leaves its state at once so that its setup
// runs a single time. The remaining states wait for a touch, an action callback or the owner.
void ItemDetailNode::tick(float dt)
{
    switch (m_state) {
    case StateInitShow:
        tickStateInitShow(dt);
        break;
    case StateInitShowReverse:
        tickStateInitShowReverse(dt);
        break;
    case StateInitShowFront:
        tickStateInitShowFront(dt);
        break;
    case StateInitDestroy:
        tickStateInitDestroy(dt);
        break;
    default:
        break;
    }
}

void ItemDetailNode::tickStateInitShow(float)
{
    // Comes first because `tickStateInitShowEnd`, called directly when there is no batch, goes on
    // to idle only from `StateShow`.
    m_state = StateShow;
    if (!m_batchNode) {
        tickStateInitShowEnd();
        return;
    }
    m_backdrop = AddSprite(kBackdropRect);
    m_backdrop->setScale(kBackdropScaleX, kBackdropScaleY);
    engine::Sprite* frame = AddSprite(kFrameRect);
    frame->setScale(kFrameScale);
    // Only the backdrop and frame depend on `m_fadeIn`; the item grows from nothing in both cases.
    if (m_fadeIn) {
        m_backdrop->setOpacity(0);
        m_backdrop->runAction(engine::FadeTo::create(kShowDuration, kBackdropOpacity));
        frame->setOpacity(0);
        frame->runAction(engine::FadeTo::create(kShowDuration, 255));
    } else {
        m_backdrop->setOpacity(kBackdropOpacity);
    }

    float scaleX = 0;
    float scaleY = 0;
    m_frontSprite = AddSprite(GetItemTextureRect(true, scaleX, scaleY, -1, nullptr));
    m_frontSprite->setScale(0);
    m_frontSprite->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::ScaleTo::create(kShowDuration, scaleX, scaleY), kEaseRate),
        engine::CallFunc::create(this, &ItemDetailNode::tickStateInitShowEnd)));

    // Must start as false: `GetItemTextureRect` writes it only for the back of an item without
    // pictures of its own.
    bool flipX = false;
    // Refills the same two scale variables, so the front's action has to be built before this
    // call. The back is prepared at full scale but hidden until the first turn.
    m_reverseSprite = AddSprite(GetItemTextureRect(false, scaleX, scaleY, -1, &flipX));
    m_reverseSprite->setScale(scaleX, scaleY);
    m_reverseSprite->setFlipX(flipX);
    m_reverseSprite->setVisible(false);
}

// The ends of the animations leave their state only if nothing else (closing) took over meanwhile.
void ItemDetailNode::tickStateInitShowEnd()
{
    if (m_state == StateShow)
        m_state = StateIdle;
}

void ItemDetailNode::tickStateInitShowReverse(float)
{
    m_state = StateShowReverseTurning;
    Turn(false, &ItemDetailNode::tickStateInitShowReverseEnd);
}

void ItemDetailNode::tickStateInitShowReverseEnd()
{
    if (m_state == StateShowReverseTurning)
        m_state = StateShowReverse;
}

void ItemDetailNode::tickStateInitShowFront(float)
{
    m_state = StateShowFrontTurning;
    Turn(true, &ItemDetailNode::tickStateInitShowFrontEnd);
}

void ItemDetailNode::tickStateInitShowFrontEnd()
{
    if (m_state == StateShowFrontTurning)
        m_state = StateIdle;
}

// Plays both halves of a turn and calls `end` after the second. For item 9 turning to its back,
// the front's x scale goes from 4 to 0 while its y scale stays 4, then the back's x scale goes
// from 0 to 4. The texture rectangles returned here are ignored; only the scales are wanted.
void ItemDetailNode::Turn(bool toFront, void (ItemDetailNode::*end)())
{
    engine::Sprite* leaving = toFront ? m_reverseSprite : m_frontSprite;
    engine::Sprite* coming = toFront ? m_frontSprite : m_reverseSprite;
    float scaleX = 0;
    float scaleY = 0;
    GetItemTextureRect(!toFront, scaleX, scaleY, -1, nullptr);
    // The side going away narrows to nothing; a back that has gone is hidden.
    std::vector<engine::FiniteTimeAction*> narrow {
        engine::EaseOut::create(engine::ScaleTo::create(kTurnDuration, 0, scaleY), kEaseRate)
    };
    if (toFront)
        narrow.push_back(engine::Hide::create());
    leaving->runAction(engine::Sequence::createWithArray(narrow));

    GetItemTextureRect(toFront, scaleX, scaleY, -1, nullptr);
    // Only the width is reset, as a turn leaves the height of a side at its full scale.
    coming->setScaleX(0);
    coming->setVisible(true);
    // Both sprites start their actions together; the delay holds this side back for exactly as
    // long as the other one narrows.
    coming->runAction(engine::Sequence::create(engine::DelayTime::create(kTurnDuration),
        engine::EaseOut::create(engine::ScaleTo::create(kTurnDuration, scaleX, scaleY), kEaseRate),
        engine::CallFunc::create(this, end)));
}

void ItemDetailNode::tickStateInitDestroy(float)
{
    m_state = StateDestroy;
    // With no sprites there is no action to carry the callback, so the end is called directly;
    // otherwise the owner would wait for `StateWaitDelete` forever.
    if (m_sprites.empty()) {
        tickStateInitDestroyEnd();
        return;
    }
    for (size_t index = 0; index < m_sprites.size(); ++index) {
        engine::FiniteTimeAction* fade = engine::FadeTo::create(kFadeDuration, 0);
        // All fades last equally long, so one callback on the last sprite is enough. With
        // backdrop, frame, front and back that is index 3, the back, even while it is hidden.
        if (index + 1 == m_sprites.size())
            fade = engine::Sequence::create(fade, engine::CallFunc::create(this, &ItemDetailNode::tickStateInitDestroyEnd));
        m_sprites[index]->runAction(fade);
    }
}

void ItemDetailNode::tickStateInitDestroyEnd()
{
    m_state = StateWaitDelete;
}

// Only the two resting states take taps, so a tap while the item opens, turns or closes cannot
// start a second turn over a running one.
void ItemDetailNode::TouchBegan(engine::Touch* touch)
{
    if (!touch)
        return;
    if (m_state == StateIdle)
        TouchBeganStateIdle(touch);
    else if (m_state == StateShowReverse)
        TouchBeganStateShowReverse(touch);
}

void ItemDetailNode::TouchBeganStateIdle(engine::Touch* touch)
{
    // The `Sub` handler is asked first, even for touches off the backdrop, and a true answer keeps
    // the item from turning.
    if (TouchBeganStateIdleSub(touch) || !IsOnBackdrop(touch))
        return;
    PlayItemSound();
    m_state = StateInitShowReverse;
}

void ItemDetailNode::TouchBeganStateShowReverse(engine::Touch* touch)
{
    // Here the order is the reverse of the front's: `TouchBeganStateShowReverseSub` sees only
    // touches on the backdrop.
    if (!IsOnBackdrop(touch) || TouchBeganStateShowReverseSub(touch))
        return;
    PlayItemSound();
    m_state = StateInitShowFront;
}

bool ItemDetailNode::IsOnBackdrop(engine::Touch* touch) const
{
    return MyAPI::IsHit(m_backdrop, convertToNodeSpace(touch->getLocation()));
}

// Returns the picture for one side and always fills both scales. A negative id stands for the
// node's own item. Item 15 gives its own picture at scale 6, while an item outside the table, such
// as 2, gives its panel icon at scale 8, with `flipX` set when the back is asked for.
Rect ItemDetailNode::GetItemTextureRect(bool front, float& scaleX, float& scaleY, int id, bool* flipX) const
{
    if (id < 0)
        id = m_itemId;
    for (ItemPicture const& picture : kItemPictures) {
        if (picture.id != id)
            continue;
        scaleX = front ? picture.frontScaleX : picture.backScaleX;
        scaleY = front ? picture.frontScaleY : picture.backScaleY;
        return front ? picture.front : picture.back;
    }
    scaleX = kIconScale;
    scaleY = kIconScale;
    if (!front && flipX)
        *flipX = true;
    return UINodeItemPanel::GetItemTextureRect(id);
}

void ItemDetailNode::PlayItemSound() const
{
    // The table starts at item 1, hence the shift by one: item 3 reads entry 2, Clink. Ids outside
    // 1 to 12 play Swoosh.
    bool listed = m_itemId >= 1 && static_cast<size_t>(m_itemId) <= kItemSounds.size();
    GameSound::Play(listed ? kItemSounds[static_cast<size_t>(m_itemId - 1)] : GameSound::Swoosh);
}
