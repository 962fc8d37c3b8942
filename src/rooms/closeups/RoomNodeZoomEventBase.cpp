/*
 * Drives a close-up through states advanced by tick: build and fade in, idle, fade out, then wait
 * to be deleted by its owner. Init prepares the batches and the content node, and the first tick
 * adds a veil over the wall whose finished fade opens the idle state, the one in which touches are
 * handled. Back starts the closing, in which the sprites registered for fading fade together and
 * remove themselves. A derived view extends the state methods, calling these versions as well, and
 * adds its pictures through AddContentSprite so that they take part in the closing.
 */
#include "rooms/closeups/RoomNodeZoomEventBase.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "app/CCSpriteUnRetina.h"
#include "engine/input/Touch.h"
#include "rooms/closeups/RoomNodeZoomEventDelegate.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "storage/CSettings.h"

#include <algorithm>

using engine::Rect;
using engine::Vec2;

namespace {

// Centre of the 320 by 240 wall area in screen coordinates: its top at 64 plus half its height,
// 120, gives 184.
constexpr Vec2 kWallAreaCentre { 160, 184 };
constexpr float kWallAreaTop = 64;
constexpr Rect kVeilPixel = atlas::rect("closeup.veil");
constexpr uint8_t kVeilOpacity = 127;
constexpr float kFadeDuration = 0.2f;
constexpr float kEntranceDuration = 0.2f;
constexpr float kSlideHeight = 16;
constexpr int kBackKey = 2;
// Spots reach this far below their rectangle, so a finger that covers the lower edge still hits.
constexpr float kSpotExtension = 16;

// Where spots overlap, the one added first wins. Points have y down, so extra height moves the
// lower edge: a spot at y 100 with height 20 reaches down to 136.
template<typename Spot>
Spot* FirstSpotAt(std::vector<engine::Ref<Spot>> const& spots, Vec2 point)
{
    for (auto const& spot : spots) {
        Rect extended = spot->m_rect;
        extended.size.height += kSpotExtension;
        if (extended.containsPoint(point))
            return spot.get();
    }
    return nullptr;
}

// Does nothing if the spot is no longer listed, as when a callback has already deleted it.
template<typename Spot>
void RemoveSpot(std::vector<engine::Ref<Spot>>& spots, Spot* spot)
{
    auto found = std::find_if(spots.begin(), spots.end(), [spot](auto const& entry) { return entry.get() == spot; });
    if (found != spots.end())
        spots.erase(found);
}

engine::SpriteBatchNode* CreateAtlasBatch()
{
    return engine::SpriteBatchNode::create("main_dot.png", 20);
}

}

// The delegate must not be null; it is used without a check from the first tick on.
RoomNodeZoomEventBase::RoomNodeZoomEventBase(RoomNodeZoomEventDelegate* delegate)
    : m_delegate(delegate)
{
}

RoomNodeZoomEventBase::~RoomNodeZoomEventBase() = default;

void RoomNodeZoomEventBase::Init()
{
    m_backBatch = CreateAtlasBatch();
    if (m_backBatch) {
        AddUpdateNeedTexture(m_backBatch->getTexture());
        addChild(m_backBatch, 0);
    }
    // The content has a node of its own, so growing or sliding it leaves the veil still.
    m_contentNode = engine::Node::create();
    m_contentNode->setPosition(engine::Director::shared().convertToGL(kWallAreaCentre));
    addChild(m_contentNode);
    m_contentBatch = CreateAtlasBatch();
    if (m_contentBatch) {
        AddUpdateNeedTexture(m_contentBatch->getTexture());
        m_contentNode->addChild(m_contentBatch, 0);
    }
    m_state = StateInitShow;
}

// Only the state changes here; the fade starts on the next tick.
void RoomNodeZoomEventBase::Back()
{
    m_state = StateInitDestroy;
}

void RoomNodeZoomEventBase::tick(float dt)
{
    switch (m_state) {
    case StateInitShow:
        tickStateInitShow(dt);
        break;
    case StateShow:
        tickStateShow(dt);
        break;
    case StateInitDestroy:
        tickStateInitDestroy(dt);
        break;
    // The idle state waits for touches and the closing one for its fade's callback, so neither
    // needs work per tick.
    default:
        break;
    }
}

void RoomNodeZoomEventBase::tickStateInitShow(float)
{
    // The back key stays off until the veil's fade ends and tickStateInitShowEnd turns it on
    // again.
    m_delegate->RoomNodeZoomEventDelegateSetEnableKey(kBackKey, false);
    if (m_backBatch) {
        auto* veil = CCSpriteUnRetina::createWithTexture(m_backBatch->getTexture(), kVeilPixel);
        veil->setScale(320, 240);
        veil->setOpacity(0);
        veil->setPosition(engine::Director::shared().convertToGL(kWallAreaCentre));
        m_backBatch->addChild(veil, 0);
        AddFadeSprite(veil);
        m_veilSprite = veil;
        veil->runAction(engine::Sequence::create(engine::FadeTo::create(kFadeDuration, kVeilOpacity),
            engine::CallFunc::create(this, &RoomNodeZoomEventBase::tickStateInitShowEnd)));
    }
    // Leaving StateInitShow makes the build happen once and not on every tick.
    m_state = StateShow;
}

void RoomNodeZoomEventBase::tickStateInitShowEnd()
{
    m_delegate->RoomNodeZoomEventDelegateSetEnableKey(kBackKey, true);
    // A view told to close during its entrance stays closing.
    if (m_state == StateShow)
        m_state = StateIdle;
}

void RoomNodeZoomEventBase::tickStateInitDestroy(float)
{
    // Set before the empty case, whose end call moves on to StateWaitDelete; set afterwards, it
    // would overwrite that and the view would never be deleted.
    m_state = StateDestroy;
    if (m_fadeSprites.empty()) {
        // Closed before anything was shown: nothing to fade, so it may go at once.
        tickStateInitDestroyEnd();
        return;
    }
    for (size_t index = 0; index < m_fadeSprites.size(); ++index) {
        engine::Sprite* sprite = m_fadeSprites[index].get();
        std::vector<engine::FiniteTimeAction*> steps { engine::FadeTo::create(kFadeDuration, 0) };
        // All fades last equally long, so one callback on the last sprite is enough to mark the
        // end for the whole view.
        if (index + 1 == m_fadeSprites.size())
            steps.push_back(engine::CallFunc::create(this, &RoomNodeZoomEventBase::tickStateInitDestroyEnd));
        steps.push_back(engine::RemoveSelf::create());
        sprite->runAction(engine::Sequence::createWithArray(steps));
    }
}

void RoomNodeZoomEventBase::tickStateInitDestroyEnd()
{
    m_veilSprite = nullptr;
    // The view does not delete itself: its owner polls IsWaitDelete, as the bank box does with its
    // panel.
    m_state = StateWaitDelete;
}

void RoomNodeZoomEventBase::TouchBegan(engine::Touch* touch)
{
    if (m_state == StateIdle)
        TouchBeganStateIdle(touch);
}

void RoomNodeZoomEventBase::TouchEnded(engine::Touch* touch)
{
    if (m_state == StateIdle)
        TouchEndedStateIdle(touch);
}

void RoomNodeZoomEventBase::TouchBeganStateIdle(engine::Touch* touch)
{
    Vec2 p = WallAreaPoint(touch);
    // The Ref keeps the spot alive while the callbacks run, since they may change the list and the
    // spot is used again afterwards.
    if (engine::Ref<ItemEventInfo> item = FirstSpotAt(m_itemEvents, p)) {
        GameSound::Play(GameSound::Chime);
        GetItemProc(item->m_id);
        m_delegate->RoomNodeZoomEventDelegateGetItem(item->m_id);
        RemoveSpot(m_itemEvents, item.get());
    }
    // Not an alternative to the item above: one tap can take an item and also trigger a click spot
    // beneath it.
    if (engine::Ref<ClickZoomEventInfo> spot = FirstSpotAt(m_clickEvents, p)) {
        // A true result uses the spot up; with false it stays and can be tapped again.
        if (ClickEventProc(spot->m_id))
            RemoveSpot(m_clickEvents, spot.get());
    }
}

void RoomNodeZoomEventBase::DeleteClickEvent(int id)
{
    auto found = std::find_if(
        m_clickEvents.begin(), m_clickEvents.end(), [id](auto const& spot) { return spot->m_id == id; });
    if (found != m_clickEvents.end())
        m_clickEvents.erase(found);
}

// Converts a wall-area point with y down into content coordinates with y up. With the content at
// screen (160, 184) and scale 2, the centre becomes (160, 120) and the point (200, 100) gives (20,
// 10).
Vec2 RoomNodeZoomEventBase::convertToNodeSub(Vec2 const& point) const
{
    if (!m_contentNode)
        return { point.x - 160, 120 - point.y };
    // Measured from where the content stands, so a view that sets its content lower (the bank
    // box) is hit where it is drawn; for the others this is the centre of the wall area.
    Vec2 centre = engine::Director::shared().convertToUI(m_contentNode->getPosition());
    centre.y -= kWallAreaTop;
    float s = m_contentNode->getScale();
    return { (point.x - centre.x) / s, -(point.y - centre.y) / s };
}

// Takes ownership of data, which must be an int made with new, such as the one RoomSound::Delayed
// releases to it.
void RoomNodeZoomEventBase::PlaySound(engine::Node*, void* data)
{
    auto* number = static_cast<int*>(data);
    GameSound::Play(*number);
    delete number;
}

void RoomNodeZoomEventBase::AddItemEvent(int item, Rect const& rect)
{
    m_itemEvents.emplace_back(ItemEventInfo::create(item, rect));
}

void RoomNodeZoomEventBase::AddClickEvent(int id, Rect const& rect)
{
    m_clickEvents.emplace_back(ClickZoomEventInfo::create(id, rect));
}

void RoomNodeZoomEventBase::AddFadeSprite(engine::Sprite* sprite)
{
    if (sprite)
        m_fadeSprites.emplace_back(sprite);
}

Vec2 RoomNodeZoomEventBase::WallAreaPoint(engine::Touch* touch)
{
    Vec2 point = touch->getLocationInView();
    point.y -= kWallAreaTop;
    return point;
}

// Eases out, fast at first and then slowing. The end scale stays on the node, and convertToNodeSub
// divides by it.
void RoomNodeZoomEventBase::GrowIn(float from, float to)
{
    m_contentNode->setScale(from);
    m_contentNode->runAction(engine::EaseOut::create(engine::ScaleTo::create(kEntranceDuration, to), 2));
}

void RoomNodeZoomEventBase::SlideIn()
{
    // The current position is taken as the resting place, so it must be final before this call;
    // the content starts 16 above it.
    Vec2 place = m_contentNode->getPosition();
    m_contentNode->setPosition(place + Vec2 { 0, kSlideHeight });
    m_contentNode->runAction(engine::EaseOut::create(engine::MoveTo::create(kEntranceDuration, place), 2));
}

// The position is in content coordinates with y up. Returns null when there is no batch, so
// callers have to check the result.
engine::Sprite* RoomNodeZoomEventBase::AddContentSprite(Rect const& atlasRect, Vec2 const& position, float scale)
{
    if (!m_contentBatch)
        return nullptr;
    auto* sprite = CCSpriteUnRetina::createWithTexture(m_contentBatch->getTexture(), atlasRect);
    sprite->setScale(scale);
    sprite->setPosition(position);
    m_contentBatch->addChild(sprite, 0);
    AddFadeSprite(sprite);
    return sprite;
}

// The sprite is only hidden and stays in the fade list, so closing still removes it; clearing the
// caller's pointer ends its use there.
void RoomNodeZoomEventBase::HideItemSprite(engine::Sprite*& sprite)
{
    if (sprite)
        sprite->setVisible(false);
    sprite = nullptr;
}

// Asks the owner to press the back key instead of calling Back directly; the area is in wall-area
// coordinates.
void RoomNodeZoomEventBase::PushBackKeyOnTapIn(Rect const& area, engine::Touch* touch)
{
    if (area.containsPoint(WallAreaPoint(touch)))
        m_delegate->RoomNodeZoomEventDelegatePushKey(kBackKey);
}

int RoomNodeZoomEventBase::Flag(int number)
{
    return CSettings::sharedSettings()->GetGameFlg(number);
}

void RoomNodeZoomEventBase::SetFlag(int number, int value)
{
    CSettings::sharedSettings()->SetGameFlg(number, value);
}

// With 0.05 left and a dt of 0.1 the wait stops at 0 and the result is true. It stays true on
// later calls until a new wait is set.
bool RoomNodeZoomEventBase::CountDownWaitTime(float dt)
{
    if (m_waitTime > 0)
        m_waitTime = std::max(m_waitTime - dt, 0.0f);
    return m_waitTime <= 0;
}
