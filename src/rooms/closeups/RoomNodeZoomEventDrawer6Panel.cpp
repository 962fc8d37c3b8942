/*
 * Runs a three-digit lock whose dials work only once a separate piece is in. Flag `CurtainItem`
 * holds the progress: above 2 the piece is in, and 4 is written when the handle is tapped with the
 * right code set. A touch is tried as inserting the piece, then as turning a dial, then as trying
 * the handle. Success leaves Idle for a wait, and its end notifies the owner.
 */
#include "rooms/closeups/RoomNodeZoomEventDrawer6Panel.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "platform/MyAPI.h"
#include "rooms/GameFlag.h"
#include "rooms/closeups/RoomNodeZoomEventDelegate.h"
#include "engine/scene/Sprite.h"


using engine::Rect;
using engine::Vec2;

namespace {

constexpr Rect kPanelRect = atlas::rect("lock.body");
constexpr Rect kLockRect = atlas::rect("wall3.lockMark");
constexpr Rect kBlankGlyph = atlas::rect("lock.dialBlank");
constexpr Vec2 kDialAt[] { { -24, 14 }, { 0, 14 }, { 24, 14 } };
constexpr Rect kDialMargin { -8, -4, 16, 4 };
// The handle under the dials; a tap there tries the code.
constexpr Rect kHandle { 128, 128, 64, 56 };
constexpr int kCode = 143;
constexpr float kWaitBeforeClosing = 0.75f;

constexpr int kBackKey = 2;

// The dial glyphs: 4 wide at a pitch of 5.
constexpr Rect kDialDigits = atlas::rect("lock.dialDigits");
// Digit 3, for example, starts 15 to the right of digit 0.
Rect DigitGlyph(int digit)
{
    return { kDialDigits.origin.x + 5 * static_cast<float>(digit), kDialDigits.origin.y, 4, kDialDigits.size.height };
}

}

RoomNodeZoomEventDrawer6Panel::RoomNodeZoomEventDrawer6Panel(RoomNodeZoomEventDelegate* delegate)
    : RoomNodeZoomEventWaitBack(delegate, kWaitBeforeClosing)
{
}

RoomNodeZoomEventDrawer6Panel* RoomNodeZoomEventDrawer6Panel::create(RoomNodeZoomEventDelegate* delegate)
{
    return createView(new RoomNodeZoomEventDrawer6Panel(delegate));
}

void RoomNodeZoomEventDrawer6Panel::tickStateInitShow(float dt)
{
    RoomNodeZoomEventBase::tickStateInitShow(dt);
    GameSound::Play(GameSound::Swoosh);
    bool inserted = Flag(GameFlag::CurtainItem) > 2;
    m_panelSprite = AddContentSprite(kPanelRect, { 0, 0 }, 2);
    // The dial values are not stored, so each new view starts at 0 0 0, and glyph 0 matches them.
    // The dials stay blank until the piece is in.
    for (size_t dial = 0; dial < m_dialSprites.size(); ++dial)
        m_dialSprites[dial] = AddContentSprite(inserted ? DigitGlyph(0) : kBlankGlyph, kDialAt[dial], 2);
    m_lockSprite = AddContentSprite(kLockRect, { 0, -8 }, 2);
    if (m_lockSprite)
        m_lockSprite->setVisible(inserted);
    GrowIn(0.8f, 4);
}

void RoomNodeZoomEventDrawer6Panel::ShowDial(size_t dial)
{
    if (m_dialSprites[dial])
        m_dialSprites[dial]->setTextureRect(DigitGlyph(m_dialValues[dial]));
}

bool RoomNodeZoomEventDrawer6Panel::IsCorrectButtonState() const
{
    // Dials 1, 4 and 3 give 100 + 40 + 3 = 143.
    return 100 * m_dialValues[0] + 10 * m_dialValues[1] + m_dialValues[2] == kCode;
}

void RoomNodeZoomEventDrawer6Panel::TouchBeganStateIdle(engine::Touch* touch)
{
    Vec2 w = WallAreaPoint(touch);
    Vec2 c = convertToNodeSub(w);

    // Tested before the dials, so tapping a dial with the piece selected inserts the piece and
    // turns nothing.
    if (m_delegate->RoomNodeZoomEventDelegateIsEquipItem(GameItem::Drawer6LockPiece) && MyAPI::IsHit(m_panelSprite, c)) {
        GameSound::Play(GameSound::Clunk);
        SetFlag(GameFlag::CurtainItem, 3);
        if (m_lockSprite)
            m_lockSprite->setVisible(true);
        m_delegate->RoomNodeZoomEventDelegateDeleteItem(GameItem::Drawer6LockPiece);
        for (size_t dial = 0; dial < m_dialSprites.size(); ++dial)
            ShowDial(dial);
        // Sent once the flag is 3 and the dials show digits; the end of the wait sends the same
        // event number with the flag at 4.
        m_delegate->RoomNodeZoomEventDelegateEventProc(this, 0);
        return;
    }

    if (Flag(GameFlag::CurtainItem) > 2) {
        for (size_t dial = 0; dial < m_dialSprites.size(); ++dial) {
            if (!MyAPI::IsHit(m_dialSprites[dial], c, kDialMargin))
                continue;
            GameSound::Play(GameSound::Beep);
            // From 0 0 0 the code takes 1 + 4 + 3 = 8 taps; a dial tapped past 9 starts again at
            // 0.
            m_dialValues[dial] = m_dialValues[dial] >= 9 ? 0 : m_dialValues[dial] + 1;
            ShowDial(dial);
            return;
        }
    }

    // The piece needs no test here: without it the dials cannot turn and stay at 0 0 0, which does
    // not match.
    if (kHandle.containsPoint(w) && IsCorrectButtonState()) {
        // The back key goes off so that the player cannot close the view during the wait; leaving
        // Idle below shuts out touches as well.
        m_delegate->RoomNodeZoomEventDelegateSetEnableKey(kBackKey, false);
        GameSound::Play(GameSound::Unlock);
        SetFlag(GameFlag::CurtainItem, 4);
        m_state = StateInitWaitBack;
    }

    RoomNodeZoomEventBase::TouchBeganStateIdle(touch);
}

void RoomNodeZoomEventDrawer6Panel::tickStateWaitBackEnd()
{
    m_delegate->RoomNodeZoomEventDelegateEventProc(this, 0);
}

void RoomNodeZoomEventDrawer6Panel::tickStateInitDestroy(float dt)
{
    GameSound::Play(GameSound::Swoosh);
    m_panelSprite = nullptr;
    RoomNodeZoomEventBase::tickStateInitDestroy(dt);
}
