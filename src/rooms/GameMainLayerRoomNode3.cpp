/*
 * Builds one wall of the room from the saved game flags: Init places the pictures, hides those
 * whose flags say so and registers the hotspots that still apply. A tapped close-up id reaches
 * ZoomEvent, which creates the view in m_zoomEvent or, for a drawer still locked, leaves that
 * pointer alone. Open views report back through RoomNodeZoomEventDelegateEventProc, which redraws
 * the small pictures from the flags. A solved drawer lock goes further: it queues drawer 6 in
 * m_pendingZoomEvent, and tickStateZoomEvent opens that once the lock view has gone. Flags are the
 * shared state, so they are written before anything that reads them.
 */
#include "rooms/GameMainLayerRoomNode3.h"

#include "app/CCSpriteUnRetina.h"
#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "game/GameMainLayerRoomNodeDelegate.h"
#include "rooms/GameFlag.h"
#include "rooms/closeups/RoomNodeZoomEventBankBox.h"
#include "rooms/closeups/RoomNodeZoomEventBankBox1.h"
#include "rooms/closeups/RoomNodeZoomEventBook.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer1.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer2.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer3.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer4.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer6.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer6Panel.h"
#include "rooms/closeups/RoomNodeZoomEventGarbageCan.h"
#include "engine/scene/Sprite.h"
#include "storage/CSettings.h"

using engine::Rect;
using engine::Vec2;
using Info = GameMainLayerRoomNodeBase::ClickEventInfo;

namespace {

// Fills the zoom rectangle of rows that open a close-up or pick up an item instead of zooming.
constexpr Rect kNone {};

// When a hotspot row is registered.
enum class Registered {
    Always,
    // While item 4 lies on the floor.
    FloorCoinThere,
    // While item 14 lies on the wall.
    Item14There,
};

// Level 0 rows zoom in and level 1 rows act on the zoomed picture, so one place can appear twice:
// the bank box's { 208, 134, 18, 24 } is a zoom at level 0 and close-up 4 at level 1. The
// condition is tested once, while Init registers the rows.
struct HotspotRow {
    GameMainLayerRoomNodeBase::ClickEventRow info;
    Registered when;
};

// level, hit rectangle, kind, id, zoom rectangle, sound, in view only; registered
constexpr HotspotRow kHotspots[] {
    { { 0, { 72, 156, 120, 84 }, Info::KindZoom, 0, { 52, 120, 160, 120 }, -1, true }, Registered::Always },
    { { 0, { 160, 136, 30, 24 }, Info::KindZoom, 0, { 94, 86, 160, 120 }, -1, true }, Registered::Always },
    { { 0, { 192, 156, 48, 84 }, Info::KindZoom, 0, { 132, 120, 160, 120 }, -1, true }, Registered::Always },
    { { 0, { 72, 136, 28, 22 }, Info::KindZoom, 0, { 6, 89, 160, 120 }, -1, true }, Registered::Always },
    { { 0, { 208, 134, 18, 24 }, Info::KindZoom, 0, { 137, 84, 160, 120 }, -1, true }, Registered::Always },
    { { 0, { 256, 202, 20, 38 }, Info::KindZoom, 0, { 160, 120, 160, 120 }, -1, true }, Registered::Always },
    { { 1, { 208, 134, 18, 24 }, Info::KindZoomEvent, 4, kNone, -1, true }, Registered::Always },
    { { 1, { 256, 202, 20, 38 }, Info::KindZoomEvent, 1, kNone, -1, true }, Registered::Always },
    { { 1, { 160, 136, 30, 24 }, Info::KindZoomEvent, 3, kNone, -1, true }, Registered::Always },
    { { 1, { 80, 162, 52, 12 }, Info::KindZoomEvent, 5, kNone, -1, true }, Registered::Always },
    { { 1, { 132, 162, 56, 12 }, Info::KindZoomEvent, 6, kNone, -1, true }, Registered::Always },
    { { 1, { 192, 162, 48, 12 }, Info::KindZoomEvent, 7, kNone, -1, true }, Registered::Always },
    { { 1, { 192, 174, 48, 12 }, Info::KindZoomEvent, 8, kNone, -1, true }, Registered::Always },
    { { 1, { 192, 186, 48, 12 }, Info::KindZoomEvent, 9, kNone, -1, true }, Registered::Always },
    { { 1, { 192, 198, 48, 24 }, Info::KindZoomEvent, 10, kNone, -1, true }, Registered::Always },
    { { 1, { 166, 211, 24, 24 }, Info::KindGetItem, 4, kNone, -1, true }, Registered::FloorCoinThere },
    { { 1, { 72, 136, 28, 22 }, Info::KindGetItem, 14, kNone, -1, true }, Registered::Item14There },
};

// A picture of the wall: atlas rectangle, the wall point it is centred on, scale.
struct SpriteRow {
    Rect atlas;
    // In wall points, the same coordinates as the hit rectangles; Init converts it to a sprite
    // position. Moving a picture therefore means moving its hotspot too.
    Vec2 at;
    float scale;
};

constexpr SpriteRow kBackground { atlas::rect("wall3.background"), { 160, 120 }, 2 };
// Centred on its pick-up rectangle: { 166, 211, 24, 24 } has its middle at 166 + 12 = 178 and 211
// + 12 = 223.
constexpr SpriteRow kItem4 { atlas::rect("wall3.item4"), { 178, 223 }, 2 };
constexpr SpriteRow kItem14 { atlas::rect("wall3.item14"), { 86, 145 }, 2 };
constexpr SpriteRow kDrawer4Mark { atlas::rect("wall3.drawer4Mark"), { 216, 178 }, 2 };
constexpr SpriteRow kPrizeMark { atlas::rect("wall3.prizeMark"), { 217, 153 }, 0.5f };
constexpr SpriteRow kSlotMark { atlas::rect("wall3.slotMark"), { 217, 131 }, 1 };
constexpr SpriteRow kLockMark { atlas::rect("wall3.lockMark"), { 216, 208 }, 0.5f };
// The bank box's buttons in miniature, three to a row from (213, 139), 4 points apart.
constexpr Rect kButtonMark = atlas::rect("wall3.buttonMark");
constexpr Vec2 kFirstButtonMarkAt { 213, 139 };
constexpr float kButtonMarkPitch = 4;

// Drawers 1 and 4 by their flags: 0 no key found, 1 key found, 2 unlocked with the key.
constexpr int kKeyFound = 1;
// Also the value above which Init shows the drawer 4 mark, so a rebuilt wall agrees with one on
// which the drawer was just unlocked.
constexpr int kUnlocked = 2;
constexpr float kLockedPause = 0.5f;
constexpr float kDrawer1UnlockDelay = 0.5f;
// The lock view fades out first; the drawer then comes in this much later.
constexpr float kDrawer6AfterLockDelay = 0.25f;

// Besides silence, this decides who gets the tap: with the key found but not selected,
// TryDrawerLock leaves the tap untaken when the locked sound is this value.
constexpr int kNoSound = -1;

// flag, key, sound on unlocking, sound while locked (when no key is found or the key is not selected)
constexpr GameMainLayerRoomNode3::KeyedDrawer kDrawer1Lock { GameFlag::LowerRightPosterItem, GameItem::Drawer1Key,
    GameSound::Unlock, GameSound::Rattle };
// The flag is shared with wall 4, which sets it to 1 when the key is picked up there; unlocking
// here raises it to 2.
constexpr GameMainLayerRoomNode3::KeyedDrawer kDrawer4Lock { GameFlag::HighWallItem, GameItem::Drawer4Key,
    GameSound::Tick, kNoSound };

// Flag 25 from which the lock holds item 15, and at which its code is solved.
constexpr int kLockPieceInserted = 3;
// The flag continues a count begun on wall 4, where 1 means the piece has dropped and 2 that it
// was picked up. Being above 3, the solved value keeps the lock mark visible.
constexpr int kLockSolved = 4;

void PlayIfAny(int sound)
{
    if (sound != kNoSound)
        GameSound::Play(sound);
}

// Accepts null because the sprite members stay null when Init finds no batch node to draw into.
void SetVisible(engine::Sprite* sprite, bool visible)
{
    if (sprite)
        sprite->setVisible(visible);
}

}

GameMainLayerRoomNode3* GameMainLayerRoomNode3::create(GameMainLayerRoomNodeDelegate* delegate)
{
    // The new wall is handed to the autorelease pool, so the caller has to retain it or add it to
    // a parent to keep it.
    auto* wall = new GameMainLayerRoomNode3(delegate);
    wall->autorelease();
    wall->Init();
    return wall;
}

void GameMainLayerRoomNode3::Init()
{
    // Has to come first: the rest of Init works with the batch node, settings and hotspot list
    // inherited from the base.
    GameMainLayerRoomNodeBase::Init();
    auto add = [this](SpriteRow const& row) -> engine::Sprite* {
        // Without a batch node the wall has no pictures, but its flags and hotspots are still set
        // up below.
        if (!m_batchNode)
            return nullptr;
        auto* sprite = CCSpriteUnRetina::createWithTexture(m_batchNode->getTexture(), row.atlas);
        sprite->setScale(row.scale);
        sprite->setPosition(ConvertPositionToSpritePos(row.at));
        m_batchNode->addChild(sprite, 0);
        return sprite;
    };
    // The sprites all share z order 0 and so stack in the order they are added; the background
    // must be first or it would cover the others.
    add(kBackground);
    m_item4Sprite = add(kItem4);
    m_item14Sprite = add(kItem14);
    m_drawer4Mark = add(kDrawer4Mark);
    m_prizeMark = add(kPrizeMark);
    m_slotMark = add(kSlotMark);
    for (size_t i = 0; i < m_buttonMarks.size(); ++i) {
        // Column is i % 3 and row is i / 3: button 4 is in column 1 of row 1, at (213 + 4, 139 +
        // 4) = (217, 143).
        Vec2 at { kFirstButtonMarkAt.x + kButtonMarkPitch * static_cast<float>(i % 3),
            kFirstButtonMarkAt.y + kButtonMarkPitch * static_cast<float>(i / 3) };
        m_buttonMarks[i] = add({ kButtonMark, at, 2 });
    }
    m_lockMark = add(kLockMark);

    // Read once and used for both the picture and the pick-up hotspot, so the coin cannot be shown
    // without being tappable or the reverse.
    bool floorCoinThere = m_settings->GetGameFlg(GameFlag::FloorCoin) < 1;
    int item14 = m_settings->GetGameFlg(GameFlag::BankBoxFirstItem);
    SetVisible(m_item4Sprite, floorCoinThere);
    SetVisible(m_item14Sprite, item14 < 1);
    SetVisible(m_drawer4Mark, m_settings->GetGameFlg(GameFlag::HighWallItem) > 1);
    UpdateLockMark();

    for (HotspotRow const& row : kHotspots) {
        bool wanted = row.when == Registered::Always || (row.when == Registered::FloorCoinThere && floorCoinThere)
            || (row.when == Registered::Item14There && item14 == 0);
        if (wanted)
            AddClickEvent(row.info);
    }
    UpdateBankBox();
}

void GameMainLayerRoomNode3::UpdateBankBox()
{
    // Tests for exactly 3, and the miniature buttons need this as well as their own flag at 2. Any
    // other value hides slot and buttons alike.
    bool cardUsed = m_settings->GetGameFlg(GameFlag::CatItem) == 3;
    SetVisible(m_slotMark, cardUsed);
    // Shown at exactly 1, so the mark disappears again when the flag moves past that value.
    SetVisible(m_prizeMark, m_settings->GetGameFlg(GameFlag::BankBoxCoin) == 1);
    bool buttons = cardUsed && m_settings->GetGameFlg(GameFlag::CodePanelItem) == 2;
    for (engine::Sprite* mark : m_buttonMarks)
        SetVisible(mark, buttons);
}

void GameMainLayerRoomNode3::UpdateLockMark()
{
    SetVisible(m_lockMark, m_settings->GetGameFlg(GameFlag::CurtainItem) >= kLockPieceInserted);
}

// Callers learn whether a view opened from m_zoomEvent, which stays as it was when a drawer is
// locked or the id is unknown. Adding the view to the scene is not done here; tickStateZoomEvent,
// which calls this directly, does that itself.
void GameMainLayerRoomNode3::ZoomEvent(int id)
{
    switch (id) {
    case ZoomEventGarbageCan:
        GameSound::Play(GameSound::Swoosh);
        m_zoomEvent = RoomNodeZoomEventGarbageCan::create(this);
        break;
    case ZoomEventBook:
        GameSound::Play(GameSound::Swoosh);
        m_zoomEvent = RoomNodeZoomEventBook::create(this);
        break;
    case ZoomEventBankBox:
        GameSound::Play(GameSound::Swoosh);
        m_zoomEvent = RoomNodeZoomEventBankBox1::create(this);
        break;
    case ZoomEventDrawer1:
        switch (TryDrawerLock(kDrawer1Lock)) {
        case DrawerLock::Open:
            m_zoomEvent = RoomNodeZoomEventDrawer1::create(this, 0);
            break;
        case DrawerLock::JustUnlocked:
            // The key turns before the drawer slides out.
            m_zoomEvent = RoomNodeZoomEventDrawer1::create(this, kDrawer1UnlockDelay);
            break;
        case DrawerLock::Locked:
            break;
        }
        break;
    case ZoomEventDrawer2:
        m_zoomEvent = RoomNodeZoomEventDrawer2::create(this);
        break;
    case ZoomEventDrawer3:
    case ZoomEventDrawer3Below4:
        m_zoomEvent = RoomNodeZoomEventDrawer3::create(this);
        break;
    case ZoomEventDrawer4:
        // Unlocking takes a tap of its own; the knob shows that it is open.
        switch (TryDrawerLock(kDrawer4Lock)) {
        case DrawerLock::Open:
            m_zoomEvent = RoomNodeZoomEventDrawer4::create(this);
            break;
        case DrawerLock::JustUnlocked:
            SetVisible(m_drawer4Mark, true);
            break;
        case DrawerLock::Locked:
            break;
        }
        break;
    case ZoomEventDrawer6:
        // This flag is set when the lock is solved, before drawer 6 is queued, so the same id
        // leads to the lock first and to the drawer afterwards.
        if (m_settings->GetGameFlg(GameFlag::Drawer6Open) < 1)
            m_zoomEvent = RoomNodeZoomEventDrawer6Panel::create(this);
        else
            m_zoomEvent = RoomNodeZoomEventDrawer6::create(this, m_drawer6Delay);
        break;
    default:
        break;
    }
}

// Moves the drawer's flag from 1 to 2 when the key is selected, and reports JustUnlocked for that
// one tap; later taps find 2 and get Open.
GameMainLayerRoomNode3::DrawerLock GameMainLayerRoomNode3::TryDrawerLock(KeyedDrawer const& drawer)
{
    // A lock that answers the tap (a sound, a pause, the key turning) takes it, so the drawer
    // sharing its edge does not open on the same touch.
    switch (m_settings->GetGameFlg(drawer.flag)) {
    case kUnlocked:
        return DrawerLock::Open;
    case kKeyFound:
        if (!m_delegate->GameMainLayerRoomNodeDelegateIsEquipItem(drawer.key)) {
            // Drawer 1 rattles and takes the tap; drawer 4 has no locked sound, so it stays silent
            // and lets the tap go on.
            m_tapTaken = drawer.lockedSound != kNoSound;
            PlayIfAny(drawer.lockedSound);
            return DrawerLock::Locked;
        }
        m_tapTaken = true;
        GameSound::Play(drawer.unlockSound);
        // The key is used up here, and the flag set next is what remembers the unlocking. Both
        // must happen together, or the drawer would ask for a key the player no longer has.
        m_delegate->GameMainLayerRoomNodeDelegateDeleteItem(drawer.key);
        m_settings->SetGameFlg(drawer.flag, kUnlocked);
        return DrawerLock::JustUnlocked;
    // No key found yet: the tap is taken and input pauses for half a second even for drawer 4,
    // which makes no sound.
    case 0:
        m_tapTaken = true;
        m_inputPause = kLockedPause;
        PlayIfAny(drawer.lockedSound);
        return DrawerLock::Locked;
    default:
        return DrawerLock::Locked;
    }
}

// Hides the picture and records the pick-up, so a wall built later shows neither the item nor its
// hotspot.
void GameMainLayerRoomNode3::GetItemProc(int id)
{
    if (id == GameItem::FloorCoin) {
        SetVisible(m_item4Sprite, false);
        m_settings->SetGameFlg(GameFlag::FloorCoin, 1);
    } else if (id == GameItem::BankBoxFirstItem) {
        SetVisible(m_item14Sprite, false);
        m_settings->SetGameFlg(GameFlag::BankBoxFirstItem, 1);
    }
}

void GameMainLayerRoomNode3::RoomNodeZoomEventDelegateEventProc(RoomNodeZoomEventBase* view, int)
{
    // The view's type tells who is reporting; the event code is ignored, and views other than
    // these two need nothing from the wall.
    if (dynamic_cast<RoomNodeZoomEventBankBox1*>(view)) {
        UpdateBankBox();
        return;
    }
    if (!dynamic_cast<RoomNodeZoomEventDrawer6Panel*>(view))
        return;
    // The solved lock asks on every frame until it closes, so a step back refused while the wall
    // is busy is simply tried again on the next frame.
    if (m_settings->GetGameFlg(GameFlag::CurtainItem) == kLockSolved) {
        // Set before the drawer is queued, since ZoomEvent would otherwise open the lock again.
        // Repeating these steps on later frames is harmless because they write the same values.
        m_settings->SetGameFlg(GameFlag::Drawer6Open, 1);
        Back();
        m_pendingZoomEvent = ZoomEventDrawer6;
        m_drawer6Delay = kDrawer6AfterLockDelay;
    }
    // Runs for an unsolved lock too, which is how the mark appears as soon as the piece is
    // inserted.
    UpdateLockMark();
}

void GameMainLayerRoomNode3::tickStateZoomEvent(float dt)
{
    // The base goes first because the open view may be removed during its tick; the check below
    // then sees it gone in the same frame.
    GameMainLayerRoomNodeBase::tickStateZoomEvent(dt);
    if (m_pendingZoomEvent < 0 || m_zoomEvent)
        return;
    int id = m_pendingZoomEvent;
    // Cleared before opening, so the queued view opens once and not again after the player closes
    // it.
    m_pendingZoomEvent = -1;
    ZoomEvent(id);
    if (!m_zoomEvent)
        return;
    if (getParent())
        getParent()->addChild(m_zoomEvent.get(), 10);
    // With the previous view gone the state may no longer be the close-up one. Setting state and
    // id here leaves the wall as if the new view had been opened by a tap.
    m_state = StateZoomEvent;
    m_zoomEventId = id;
}
