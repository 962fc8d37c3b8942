/*
 * Builds the wall's pictures and hotspots from the saved puzzle flags, and turns taps into changes
 * of those flags. Tapping the cover with item 7 equipped loosens it step by step, and the last tap
 * registers the zoom onto the panel. The panel picture, digits and item mark are redrawn from the
 * flags by UpdatePanelValue, at set-up and again on each Back. Tapping the door with item 13
 * equipped switches m_state, and from then on tick runs a timed sequence in place of the base's
 * tick until the delegate is asked to play the ending.
 */
#include "rooms/GameMainLayerRoomNode1.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "app/CCSpriteUnRetina.h"
#include "game/GameMainLayerRoomNodeDelegate.h"
#include "rooms/GameFlag.h"
#include "rooms/RoomSound.h"
#include "rooms/ValueSprite.h"
#include "rooms/WallParts.h"
#include "rooms/closeups/RoomNodeZoomEventPanel.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "storage/CSettings.h"

using engine::Rect;
using engine::Vec2;
using Info = GameMainLayerRoomNodeBase::ClickEventInfo;

namespace {

// The all-zero rectangle, for rows that bring no zoom view.
constexpr Rect kNone {};

// When a hotspot row is registered.
enum class Registered {
    Always,
    // Flag 7 has reached 4. Init tests this when the wall is built; TapCoverProc adds the row
    // itself when the cover comes off while the wall is showing.
    CoverRemoved,
};

// Pairs a hotspot with its condition, so Init only has to filter the table. kPanelZoom below picks
// its row by index, so a row inserted ahead of it must shift that index too.
struct HotspotRow {
    GameMainLayerRoomNodeBase::ClickEventRow info;
    Registered when;
};

// level, hit rectangle, kind, id, zoom rectangle, sound, in view only; registered
constexpr HotspotRow kHotspots[] {
    { { 0, { 32, 106, 48, 50 }, Info::KindTap, 1, { 0, 70, 160, 120 }, -1, true }, Registered::Always },
    { { 0, { 32, 106, 48, 50 }, Info::KindZoom, 0, { 0, 70, 160, 120 }, -1, true }, Registered::CoverRemoved },
    { { 0, { 268, 194, 42, 24 }, Info::KindZoom, 0, { 240, 172, 80, 60 }, -1, true }, Registered::Always },
    { { 0, { 102, 130, 52, 38 }, Info::KindTap, 2, kNone, -1, true }, Registered::Always },
    { { 1, { 32, 106, 48, 50 }, Info::KindZoomEvent, 1, kNone, -1, true }, Registered::Always },
};
// The panel zoom that the removed cover uncovers.
constexpr HotspotRow const& kPanelZoom = kHotspots[1];

constexpr Rect kBackground = atlas::rect("wall1.background");
constexpr Rect kDoorClosed = atlas::rect("wall1.door");
constexpr Rect kDoorAjar = atlas::rect("wall1.doorAjar");
constexpr Rect kDoorOpen = atlas::rect("wall1.doorOpen");
constexpr Rect kItemMark = atlas::rect("wall1.panelItemMark");
constexpr Rect kCoverPixel = atlas::rect("wall1.coverColour");
constexpr Rect kCoverLoosened = atlas::rect("wall1.coverLoose1");
constexpr Rect kCoverLoosenedTwice = atlas::rect("wall1.coverLoose2");
constexpr Rect kDigitGlyph = atlas::part("digits", 0, 4, 5);
constexpr Rect kFadePixel = atlas::rect("wall1.fade");

constexpr Vec2 kWallCentre { 160, 120 };
constexpr Vec2 kDoorAt { 160, 136 };
// Shared by the panel, the cover and the cover's frame, which keeps the three centred on each
// other.
constexpr Vec2 kPanelAt { 56, 131 };
constexpr Vec2 kItemMarkAt { 56, 152 };
constexpr Vec2 kLeftDigitsAt { 44, 119 };
constexpr Vec2 kRightDigitsAt { 66, 119 };

// The panel picture by flag 22: closed, unlocked, open.
constexpr Rect kPanelPictures[] { atlas::rect("wall1.panelClosed"), atlas::rect("wall1.panelUnlocked"), atlas::rect("wall1.panelOpen") };

// The value of flag 7 from which the cover counts as off; at 0 to 3 it is still drawn.
constexpr int kCoverGone = 4;
constexpr float kDoorPause = 0.5f;


// Meant for flag values 2 and 3 only: anything but 2 gives the twice loosened picture. Both
// callers keep to that range, since at 0 and 1 the cover is a plain scaled patch of colour.
Rect CoverPicture(int flag) { return flag == 2 ? kCoverLoosened : kCoverLoosenedTwice; }

}

GameMainLayerRoomNode1* GameMainLayerRoomNode1::create(GameMainLayerRoomNodeDelegate* delegate)
{
    // The wall is autoreleased before it is set up, so the caller does not own the result and has
    // to add or retain it to keep it.
    auto* wall = new GameMainLayerRoomNode1(delegate);
    wall->autorelease();
    wall->Init();
    return wall;
}

GameMainLayerRoomNode1::~GameMainLayerRoomNode1()
{
    // The wall owns both readouts and frees them by hand; either may be null, which delete
    // accepts.
    delete m_leftDigits;
    delete m_rightDigits;
}

engine::Sprite* GameMainLayerRoomNode1::AddWallSprite(Rect const& atlasRect, Vec2 const& wallPoint, float scale)
{
    return WallParts::AddSprite(m_batchNode, atlasRect, wallPoint, scale);
}

ValueSprite* GameMainLayerRoomNode1::CreateDigits(Vec2 const& wallPoint)
{
    // Without a batch node there is nothing to draw into, so the readout stays null and
    // UpdatePanelValue skips it.
    if (!m_batchNode)
        return nullptr;
    Vec2 anchor = engine::Director::shared().convertToGL(ConvertPositionToSpritePos(wallPoint));
    return ValueSprite::create(ValueSprite::TypeCenter, m_batchNode, anchor, 0, 1, 0, 9, kDigitGlyph, 2, true);
}

void GameMainLayerRoomNode1::Init()
{
    GameMainLayerRoomNodeBase::Init();
    AddWallSprite(kBackground, kWallCentre, 2);
    m_doorSprite = AddWallSprite(kDoorClosed, kDoorAt, 2);
    m_panelSprite = AddWallSprite(kPanelPictures[0], kPanelAt, 2);
    m_panelItemMark = AddWallSprite(kItemMark, kItemMarkAt, 1);
    if (m_panelItemMark) {
        m_panelItemMark->setRotation(90);
        m_panelItemMark->setVisible(false);
    }
    m_leftDigits = CreateDigits(kLeftDigitsAt);
    m_rightDigits = CreateDigits(kRightDigitsAt);

    int cover = m_settings->GetGameFlg(GameFlag::PanelCover);
    m_coverFrameSprite = AddWallSprite(kCoverPixel, kPanelAt, 1);
    m_coverSprite = AddWallSprite(kCoverPixel, kPanelAt, 1);
    if (m_coverFrameSprite) {
        // Frame and cover are the same patch of colour on the same centre; scaled by 52 against
        // 50, the frame shows as a thin rim around the cover.
        m_coverFrameSprite->setScale(52, 52);
        m_coverFrameSprite->setVisible(cover < kCoverGone);
    }
    if (m_coverSprite) {
        m_coverSprite->setScale(50, 50);
        m_coverSprite->setVisible(cover < kCoverGone);
        // A cover already loosened needs its own picture, and the scale must drop from 50 to 2
        // with it, or that picture would be drawn hugely enlarged.
        if (cover == 2 || cover == 3) {
            m_coverSprite->setTextureRect(CoverPicture(cover));
            m_coverSprite->setScale(2);
        }
    }

    // With the flag at 3, for example, the panel's zoom row is left out and the panel cannot be
    // entered; at 4 the row is added.
    for (HotspotRow const& row : kHotspots) {
        if (row.when == Registered::Always || cover >= kCoverGone)
            AddClickEvent(row.info);
    }
    UpdatePanelValue();
}

// Reads everything from the flags and keeps no state of its own, so it can be called at any time
// after the sprites exist.
void GameMainLayerRoomNode1::UpdatePanelValue()
{
    if (m_leftDigits)
        m_leftDigits->SetValue(m_settings->GetGameFlg(GameFlag::CodePanelLeftDigit));
    if (m_rightDigits)
        m_rightDigits->SetValue(m_settings->GetGameFlg(GameFlag::CodePanelRightDigit));
    int panel = m_settings->GetGameFlg(GameFlag::CodePanel);
    // The flag indexes a table of three pictures; a value outside 0 to 2 falls back to the closed
    // panel instead of reading past the table.
    if (m_panelSprite)
        m_panelSprite->setTextureRect(panel >= 0 && panel <= 2 ? kPanelPictures[panel] : kPanelPictures[0]);
    // The mark shows only while the lid is open and item 11 has not been taken yet.
    if (m_panelItemMark)
        m_panelItemMark->setVisible(panel == 2 && m_settings->GetGameFlg(GameFlag::CodePanelItem) < 1);
}

bool GameMainLayerRoomNode1::Back()
{
    UpdatePanelValue();
    return GameMainLayerRoomNodeBase::Back();
}

void GameMainLayerRoomNode1::Tap(int id)
{
    if (id == TapCover)
        TapCoverProc();
    else if (id == TapDoor)
        TapDoorProc();
}

void GameMainLayerRoomNode1::TapCoverProc()
{
    int cover = m_settings->GetGameFlg(GameFlag::PanelCover);
    // At 0 the tool still lies in drawer 1. The equipped check comes on top, because carrying the
    // tool is not enough: it has to be the selected item.
    if (cover < 1 || !m_delegate->GameMainLayerRoomNodeDelegateIsEquipItem(GameItem::CoverTool))
        return;
    GameSound::Play(GameSound::Scrape);
    m_settings->SetGameFlg(GameFlag::PanelCover, cover + 1);
    // `cover` holds the value from before this tap. Taps at 1 and 2 store 2 and 3 and only swap
    // the picture; the tap at 3 stores 4 and goes on to remove the cover.
    if (cover < 3) {
        if (m_coverSprite) {
            m_coverSprite->setTextureRect(CoverPicture(cover + 1));
            m_coverSprite->setScale(2);
        }
        return;
    }
    if (m_coverSprite)
        m_coverSprite->setVisible(false);
    if (m_coverFrameSprite)
        m_coverFrameSprite->setVisible(false);
    runAction(RoomSound::Delayed(this, 0.5f, GameSound::Chime));
    // Init skipped this row because the cover was still on, so it has to be added here for the
    // panel to be reachable without rebuilding the wall.
    AddClickEvent(kPanelZoom.info);
}

void GameMainLayerRoomNode1::TapDoorProc()
{
    // The flag is stored before the sequence starts, so the door counts as opened even if the
    // sequence is not watched to its end.
    if (m_delegate->GameMainLayerRoomNodeDelegateIsEquipItem(GameItem::ExitKey)) {
        m_settings->SetGameFlg(GameFlag::GachaPrize, 3);
        GameSound::Play(GameSound::Unlock);
        m_state = StateInitEnding;
    } else {
        GameSound::Play(GameSound::DoorRattle);
    }
    m_inputPause = kDoorPause;
}

void GameMainLayerRoomNode1::ZoomEvent(int id)
{
    if (id == ZoomEventPanel)
        m_zoomEvent = RoomNodeZoomEventPanel::create(this);
}

void GameMainLayerRoomNode1::tick(float dt)
{
    // Both ending states bypass the base's tick altogether; nothing the base does per tick happens
    // once the door has been opened.
    switch (m_state) {
    case StateEnding:
        tickStateEnding(dt);
        break;
    case StateInitEnding:
        tickStateInitEnding(dt);
        break;
    default:
        GameMainLayerRoomNodeBase::tick(dt);
        break;
    }
}

void GameMainLayerRoomNode1::tickStateInitEnding(float)
{
    // Only rewinds the sequence; its step 0 runs on the next tick.
    m_endingStep = 0;
    m_state = StateEnding;
}

// Even steps act and set the wait; odd steps count it down and move on once it has run out.
//   0 -            0.45 s     6 door open         1.2 s
//   2 "se18"       0.2 s      8 glide the view    1.0 s
//   4 door ajar    0.1 s     10 fade the screen   0.5 s
//  12 the ending screens take over
void GameMainLayerRoomNode1::tickStateEnding(float dt)
{
    if (WallParts::WaitStep(m_endingStep, m_endingWait, dt))
        return;
    switch (m_endingStep) {
    case 0:
        m_endingWait = 0.45f;
        break;
    case 2:
        GameSound::Play(GameSound::Creak);
        m_endingWait = 0.2f;
        break;
    case 4:
        if (m_doorSprite)
            m_doorSprite->setTextureRect(kDoorAjar);
        m_endingWait = 0.1f;
        break;
    case 6:
        if (m_doorSprite)
            m_doorSprite->setTextureRect(kDoorOpen);
        m_endingWait = 1.2f;
        break;
    case 8:
        // The glide takes 1.5 s but the step waits only 1.0 s, so the 0.5 s fade starts during the
        // glide and both finish at about the same time.
        SetViewRect({ 120, 90, 80, 60 }, 1.5f, false);
        m_endingWait = 1.0f;
        break;
    case 10:
        // The fade goes on the wall's grandparent, so it covers more than the wall's own view. If
        // there is none, the fade is dropped but the wait still runs and the ending still follows.
        if (engine::Node* screen = getParent() ? getParent()->getParent() : nullptr) {
            m_fadeSprite = CCSpriteUnRetina::create("main_dot.png", kFadePixel);
            if (m_fadeSprite) {
                m_fadeSprite->setScale(320, 480);
                // Starts fully transparent, so adding it does not flash a solid screen before the
                // fade to 255 begins.
                m_fadeSprite->setOpacity(0);
                m_fadeSprite->setPosition(160, 240);
                screen->addChild(m_fadeSprite, 10);
                m_fadeSprite->runAction(engine::FadeTo::create(0.5f, 255));
            }
        }
        m_endingWait = 0.5f;
        break;
    case 12:
        // The increment after the switch leaves this step behind, so the ending is requested once
        // and not on each later tick.
        m_delegate->GameMainLayerRoomNodeDelegatePlayEnding();
        break;
    default:
        return;
    }
    ++m_endingStep;
}
