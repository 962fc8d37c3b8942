/*
 * Runs a two-digit code panel with an item behind its lid. Flag `CodePanel` decides what can be
 * tapped: at 0 the two digit buttons, at 1 the unlocked lid, at 2 the item, unless `CodePanelItem`
 * says it was taken. The entrance creates all the pictures and shows those that fit the flag.
 * Later taps switch pictures and spots in place and write the flags at once, so a reopened panel
 * looks as it was left.
 */
#include "rooms/closeups/RoomNodeZoomEventPanel.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "rooms/GameFlag.h"
#include "rooms/RoomSound.h"
#include "rooms/ValueSprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using engine::Rect;
using engine::Vec2;

namespace {

constexpr Rect kPanelRect = atlas::rect("panel.body");
constexpr Rect kUnlockedRect = atlas::rect("panel.lidUnlocked");
constexpr Rect kOpenRect = atlas::rect("panel.lidOpen");
constexpr Rect kItemRect = atlas::rect("wall1.panelItemMark");
constexpr Rect kDigitGlyph = atlas::part("digits", 0, 4, 5);
constexpr Vec2 kLeftDigitsAt { -24, 24 };
constexpr Vec2 kRightDigitsAt { 20, 24 };

constexpr Rect kLeftButtonSpot { 72, 106, 88, 40 };
constexpr Rect kRightButtonSpot { 160, 106, 88, 40 };
constexpr Rect kLidSpot { 72, 154, 176, 56 };

constexpr int kLeftCode = 9;
constexpr int kRightCode = 3;



}

RoomNodeZoomEventPanel* RoomNodeZoomEventPanel::create(RoomNodeZoomEventDelegate* delegate)
{
    auto* view = new RoomNodeZoomEventPanel(delegate);
    // Both digits are restored before `createView` runs `Init`, so the view has its stored values
    // from the start.
    view->m_leftValue = Flag(GameFlag::CodePanelLeftDigit);
    view->m_rightValue = Flag(GameFlag::CodePanelRightDigit);
    return createView(view);
}

RoomNodeZoomEventPanel::~RoomNodeZoomEventPanel()
{
    // The view owns both digit displays. Either is null if the view goes before its entrance or
    // had no content batch, and deleting null does nothing.
    delete m_leftDigits;
    delete m_rightDigits;
}

ValueSprite* RoomNodeZoomEventPanel::CreateDigits(Vec2 const& contentPoint)
{
    if (!m_contentBatch)
        return nullptr;
    ValueSprite* digits = ValueSprite::create(ValueSprite::TypeCenter, m_contentBatch,
        engine::Director::shared().convertToGL(contentPoint), 10, 1, 0, 9, kDigitGlyph, 4, true);
    return digits;
}

void RoomNodeZoomEventPanel::tickStateInitShow(float dt)
{
    RoomNodeZoomEventBase::tickStateInitShow(dt);
    GameSound::Play(GameSound::Swoosh);
    int panel = Flag(GameFlag::CodePanel);

    m_panelSprite = AddContentSprite(kPanelRect, { 0, 0 }, 2);
    m_openSprite = AddContentSprite(kOpenRect, { 0, -32 }, 2);
    m_unlockedSprite = AddContentSprite(kUnlockedRect, { 0, -32 }, 2);
    m_itemSprite = AddContentSprite(kItemRect, { 0, -42 }, 2);
    // The lid pictures share one place and at most one is visible: none at 0, the unlocked lid at
    // 1, the open one at 2.
    if (m_openSprite)
        m_openSprite->setVisible(panel == 2);
    if (m_unlockedSprite)
        m_unlockedSprite->setVisible(panel == 1);
    if (m_itemSprite) {
        m_itemSprite->setRotation(90);
        // Hidden in every state until `OfferItem` shows it together with its spot.
        m_itemSprite->setVisible(false);
    }

    m_leftDigits = CreateDigits(kLeftDigitsAt);
    m_rightDigits = CreateDigits(kRightDigitsAt);
    for (ValueSprite* digits : { m_leftDigits, m_rightDigits }) {
        if (!digits)
            continue;
        digits->SetValue(digits == m_leftDigits ? m_leftValue : m_rightValue);
        // These sprites do not come from `AddContentSprite`, so they must join the fade list here,
        // or they would not fade out with the rest on closing.
        for (auto const& sprite : digits->m_digitSprites)
            AddFadeSprite(sprite.get());
    }

    if (panel == 0) {
        AddClickEvent(SpotLeftButton, kLeftButtonSpot);
        AddClickEvent(SpotRightButton, kRightButtonSpot);
    } else if (panel == 1) {
        AddClickEvent(SpotLid, kLidSpot);
    } else if (panel == 2 && Flag(GameFlag::CodePanelItem) < 1) {
        OfferItem();
    }
    GrowIn(0.8f, 2);
}

void RoomNodeZoomEventPanel::OfferItem()
{
    if (m_itemSprite)
        m_itemSprite->setVisible(true);
    AddItemEvent(GameItem::CodePanelItem, kLidSpot);
}

bool RoomNodeZoomEventPanel::ClickEventProc(int id)
{
    // The lid opens once: true makes the base drop its spot, while the item is offered on the same
    // rectangle.
    if (id == SpotLid) {
        GameSound::Play(GameSound::Unlock);
        if (m_openSprite)
            m_openSprite->setVisible(true);
        if (m_unlockedSprite)
            m_unlockedSprite->setVisible(false);
        SetFlag(GameFlag::CodePanel, 2);
        if (Flag(GameFlag::CodePanelItem) <= 0)
            OfferItem();
        return true;
    }
    if (id != SpotLeftButton && id != SpotRightButton)
        return false;

    bool left = id == SpotLeftButton;
    int& value = left ? m_leftValue : m_rightValue;
    // The reference changes the member itself, which the code test below reads; after 9 comes 0.
    value = value >= 9 ? 0 : value + 1;
    if (ValueSprite* digits = left ? m_leftDigits : m_rightDigits)
        digits->SetValue(value);
    // Stored on each tap, right or wrong, so a half-entered code is still there on reopening.
    SetFlag(left ? GameFlag::CodePanelLeftDigit : GameFlag::CodePanelRightDigit, value);

    if (Flag(GameFlag::CodePanel) == 0) {
        GameSound::Play(GameSound::Beep);
        // From 0 and 0, nine taps on the left and three on the right match, in any order. The test
        // runs after each tap, so no confirming tap is needed.
        if (m_leftValue == kLeftCode && m_rightValue == kRightCode) {
            SetFlag(GameFlag::CodePanel, 1);
            AddClickEvent(SpotLid, kLidSpot);
            if (m_unlockedSprite)
                m_unlockedSprite->setVisible(true);
            // Both buttons go, so the digits stay at 9 and 3 and the panel cannot be unlocked
            // twice.
            DeleteClickEvent(SpotLeftButton);
            DeleteClickEvent(SpotRightButton);
            runAction(RoomSound::Delayed(this, 0.5f, GameSound::Chime));
        }
    }
    // Nothing is left for the base to remove: after a wrong code the buttons stay, and after the
    // right one both are already deleted by id.
    return false;
}

void RoomNodeZoomEventPanel::GetItemProc(int item)
{
    if (item != GameItem::CodePanelItem)
        return;
    HideItemSprite(m_itemSprite);
    // Keeps the item from being offered again when the open panel is next shown.
    SetFlag(GameFlag::CodePanelItem, 1);
}

void RoomNodeZoomEventPanel::tickStateInitDestroy(float dt)
{
    GameSound::Play(GameSound::Swoosh);
    // Only the pointer is dropped; the fade list still holds the panel picture, so it fades out
    // with the others.
    m_panelSprite = nullptr;
    RoomNodeZoomEventBase::tickStateInitDestroy(dt);
}
