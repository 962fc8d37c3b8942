/*
 * Runs the bank box close-up from the game flags: taps change them and UpdateBankBox redraws the
 * sprites to match, so a reopened view shows the progress made. Once the box holds what it needs,
 * a tap on it with its lid closed opens a nested button panel. This view is the panel's delegate
 * and also its keeper: it ticks the panel, passes touches to it, closes it first on Back, and lets
 * go of it once it reports that it is waiting for deletion.
 */
#include "rooms/closeups/RoomNodeZoomEventBankBox1.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "platform/MyAPI.h"
#include "rooms/GameFlag.h"
#include "rooms/RoomSound.h"
#include "rooms/closeups/RoomNodeZoomEventBankBox.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using engine::Rect;
using engine::Vec2;

namespace {

constexpr Rect kSlotClosed = atlas::rect("wall3.slotMark");
constexpr Rect kSlotOpen = atlas::rect("wall3.slotMarkOpen");
constexpr Rect kPrizeRect = atlas::rect("wall3.prizeMark");
constexpr Rect kPrizeMargin { -16, -16, 32, 32 };
// The box stands 32 points lower than other close-ups, to leave room for its slot.
constexpr Vec2 kContentAt { 160, 216 };

constexpr Rect kLidClosed = atlas::rect("bank.closed");
constexpr Rect kLidClosedPrepared = atlas::rect("bank.closedReady");
constexpr Rect kLidOpen = atlas::rect("bank.open");
constexpr Rect kLidOpenFirstItem = atlas::rect("bank.openUnscrewed");
constexpr Rect kLidOpenSecondItem = atlas::rect("bank.openBattery");
constexpr Rect kLidOpenPrepared = atlas::rect("bank.openReady");



}

RoomNodeZoomEventBankBox1* RoomNodeZoomEventBankBox1::create(RoomNodeZoomEventDelegate* delegate)
{
    return createView(new RoomNodeZoomEventBankBox1(delegate));
}

void RoomNodeZoomEventBankBox1::tickStateInitShow(float dt)
{
    RoomNodeZoomEventBase::tickStateInitShow(dt);
    m_boxSprite = AddContentSprite(kLidClosed, { 0, 0 }, 4);
    m_slotSprite = AddContentSprite(kSlotClosed, { 0, 56 }, 4);
    m_prizeSprite = AddContentSprite(kPrizeRect, { 0, -32 }, 2);
    m_contentNode->setPosition(engine::Director::shared().convertToGL(kContentAt));
    GrowIn(0.8f, 2);
    // Comes after the sprites are made, because it replaces their first pictures and visibility
    // with what the flags call for.
    UpdateBankBox();
}

void RoomNodeZoomEventBankBox1::UpdateBankBox()
{
    bool lidOpen = Flag(GameFlag::BankBoxLid) != 0;
    bool itemInside = Flag(GameFlag::CodePanelItem) == 2;
    bool slotFilled = Flag(GameFlag::CatItem) == 3;

    if (m_boxSprite) {
        Rect picture = kLidClosed;
        if (lidOpen) {
            picture = Flag(GameFlag::BankBoxFirstItem) == 2 ? kLidOpenFirstItem : kLidOpen;
            // This choice overrides the one above: with BankBoxFirstItem and CodePanelItem both 2
            // but CatItem not 3, the picture is kLidOpenSecondItem.
            if (itemInside)
                picture = slotFilled ? kLidOpenPrepared : kLidOpenSecondItem;
        } else if (itemInside && slotFilled) {
            picture = kLidClosedPrepared;
        }
        m_boxSprite->setTextureRect(picture);
    }
    if (m_slotSprite) {
        // Box and slot share a batch, so the slot can be placed relative to the box; with the lid
        // open it sits 12 further right.
        Vec2 box = m_boxSprite ? m_boxSprite->getPosition() : Vec2 {};
        m_slotSprite->setTextureRect(lidOpen ? kSlotOpen : kSlotClosed);
        m_slotSprite->setPosition(box + (lidOpen ? Vec2 { 12, 56 } : Vec2 { 0, 56 }));
        m_slotSprite->setVisible(slotFilled);
    }
    // Value 0 means not yet won and 2 already taken, so the prize shows at 1 alone.
    if (m_prizeSprite)
        m_prizeSprite->setVisible(Flag(GameFlag::BankBoxCoin) == 1);
}

void RoomNodeZoomEventBankBox1::TouchBeganStateIdle(engine::Touch* touch)
{
    if (numberOfRunningActions() > 0)
        return;
    // While the panel is open it gets the touch instead, so the prize and box behind it do not
    // react.
    if (m_subEvent) {
        m_subEvent->TouchBegan(touch);
        return;
    }
    Vec2 c = convertToNodeSub(WallAreaPoint(touch));

    // Tested before the box, since a tap on the prize could otherwise count as a tap on the box.
    if (m_prizeSprite && m_prizeSprite->isVisible() && MyAPI::IsHit(m_prizeSprite, c, kPrizeMargin)) {
        GameSound::Play(GameSound::Chime);
        m_delegate->RoomNodeZoomEventDelegateGetItem(GameItem::BankBoxCoin);
        SetFlag(GameFlag::BankBoxCoin, 2);
        m_prizeSprite->setVisible(false);
        return;
    }
    if (MyAPI::IsHit(m_boxSprite, c) && TouchBox())
        return;
    RoomNodeZoomEventBase::TouchBeganStateIdle(touch);
}

// Tries the possible uses of a tap in a fixed order. CatItem is accepted whether the lid is open
// or closed, so it can go in before or after the other items.
bool RoomNodeZoomEventBankBox1::TouchBox()
{
    if (m_delegate->RoomNodeZoomEventDelegateIsEquipItem(GameItem::CatItem)) {
        SetFlag(GameFlag::CatItem, 3);
        m_delegate->RoomNodeZoomEventDelegateDeleteItem(GameItem::CatItem);
        GameSound::Play(GameSound::Clunk);
        UpdateBankBox();
        return true;
    }
    // From here on nothing more is installed. With the lid open, the first tap closes it and the
    // next opens the panel, even if CatItem is not in yet; the panel then keeps its buttons
    // hidden.
    if (Flag(GameFlag::CodePanelItem) > 1) {
        GameSound::Play(GameSound::Swoosh);
        if (Flag(GameFlag::BankBoxLid) == 1) {
            SetFlag(GameFlag::BankBoxLid, 0);
            UpdateBankBox();
            return true;
        }
        m_subEvent = RoomNodeZoomEventBankBox::create(this);
        // The panel hangs under this view's grandparent, not under this view, so it is not removed
        // along with it; tick takes it out explicitly.
        if (getParent() && getParent()->getParent())
            getParent()->getParent()->addChild(m_subEvent.get(), 5);
        return false;
    }
    if (Flag(GameFlag::BankBoxLid) == 0) {
        SetFlag(GameFlag::BankBoxLid, 1);
        GameSound::Play(GameSound::Swoosh);
        UpdateBankBox();
        return true;
    }
    // No delete request is sent for this item, unlike the other two.
    if (Flag(GameFlag::BankBoxFirstItem) == 1 && m_delegate->RoomNodeZoomEventDelegateIsEquipItem(GameItem::BankBoxFirstItem)) {
        SetFlag(GameFlag::BankBoxFirstItem, 2);
        GameSound::Play(GameSound::Clunk);
    }
    // Needs the first item's step to be done. Setting CodePanelItem to 2 is what sends later taps
    // to the lid and panel branch above.
    if (Flag(GameFlag::BankBoxFirstItem) == 2 && m_delegate->RoomNodeZoomEventDelegateIsEquipItem(GameItem::CodePanelItem)) {
        SetFlag(GameFlag::CodePanelItem, 2);
        m_delegate->RoomNodeZoomEventDelegateDeleteItem(GameItem::CodePanelItem);
        GameSound::Play(GameSound::Clunk);
    }
    // A tap on the open box with nothing that fits also ends here: it is used up and the lid stays
    // open.
    UpdateBankBox();
    return true;
}

void RoomNodeZoomEventBankBox1::tick(float dt)
{
    // The panel goes first, so when it is removed here, StateDestroySubEvent sees that in the same
    // tick and returns to idle.
    if (m_subEvent) {
        m_subEvent->tick(dt);
        if (m_subEvent->IsWaitDelete()) {
            m_subEvent->removeFromParentAndCleanup(true);
            m_subEvent.reset();
        }
    }
    switch (m_state) {
    case StateInitDestroySubEvent:
        tickStateInitDestroySubEvent(dt);
        break;
    case StateDestroySubEvent:
        tickStateDestroySubEvent(dt);
        break;
    default:
        RoomNodeZoomEventBase::tick(dt);
        break;
    }
}

void RoomNodeZoomEventBankBox1::tickStateInitDestroySubEvent(float)
{
    GameSound::Play(GameSound::Swoosh);
    // The panel may have been removed at the top of this same tick; the next state then simply
    // goes back to idle.
    if (m_subEvent)
        m_subEvent->Back();
    m_state = StateDestroySubEvent;
}

void RoomNodeZoomEventBankBox1::tickStateDestroySubEvent(float)
{
    if (!m_subEvent)
        m_state = StateIdle;
}

void RoomNodeZoomEventBankBox1::Back()
{
    if (numberOfRunningActions() > 0)
        return;
    if (m_subEvent) {
        // While an action runs on the panel itself, the press is dropped, not remembered.
        if (m_subEvent->numberOfRunningActions() == 0)
            m_state = StateInitDestroySubEvent;
        return;
    }
    RoomNodeZoomEventBase::Back();
}

void RoomNodeZoomEventBankBox1::tickStateInitDestroy(float dt)
{
    GameSound::Play(GameSound::Swoosh);
    // The owner is told when the closing starts, not when the view is gone.
    m_delegate->RoomNodeZoomEventDelegateEventProc(this, 0);
    RoomNodeZoomEventBase::tickStateInitDestroy(dt);
}

void RoomNodeZoomEventBankBox1::RoomNodeZoomEventDelegateGetItem(int item)
{
    m_delegate->RoomNodeZoomEventDelegateGetItem(item);
}

void RoomNodeZoomEventBankBox1::RoomNodeZoomEventDelegateDeleteItem(int item)
{
    m_delegate->RoomNodeZoomEventDelegateDeleteItem(item);
}

void RoomNodeZoomEventBankBox1::RoomNodeZoomEventDelegatePushKey(int key)
{
    m_delegate->RoomNodeZoomEventDelegatePushKey(key);
}

bool RoomNodeZoomEventBankBox1::RoomNodeZoomEventDelegateIsEquipItem(int item)
{
    return m_delegate->RoomNodeZoomEventDelegateIsEquipItem(item);
}

void RoomNodeZoomEventBankBox1::RoomNodeZoomEventDelegateSetEnableKey(int key, bool enable)
{
    m_delegate->RoomNodeZoomEventDelegateSetEnableKey(key, enable);
}

void RoomNodeZoomEventBankBox1::RoomNodeZoomEventDelegateEventProc(RoomNodeZoomEventBase*, int)
{
    // The flag is set before anything visual, so the win is kept even when there is no prize
    // sprite. Back goes straight to the panel, and this view's own state does not change.
    SetFlag(GameFlag::BankBoxCoin, 1);
    if (m_subEvent)
        m_subEvent->Back();
    if (!m_prizeSprite)
        return;
    engine::Sprite* prize = m_prizeSprite;
    // Visible but fully transparent for half a second, so the prize does not show before the panel
    // has had time to close; then it appears at once with its sound.
    prize->setOpacity(0);
    prize->setVisible(true);
    auto* appear = engine::CallFunc::create([prize] { prize->setOpacity(255); });
    prize->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), appear,
        RoomSound::Delayed(this, 0, GameSound::Clink)));
}
