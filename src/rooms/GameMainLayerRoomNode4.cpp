#include "rooms/GameMainLayerRoomNode4.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "app/CCSpriteUnRetina.h"
#include "game/GameMainLayerRoomNodeDelegate.h"
#include "rooms/GameFlag.h"
#include "rooms/RoomSound.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUnder.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUnderLeft.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUpper.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUpperLeft.h"
#include "engine/scene/Sprite.h"
#include "storage/CSettings.h"

#include <cmath>
#include <cstdlib>

using engine::Rect;
using engine::Vec2;
using Info = GameMainLayerRoomNodeBase::ClickEventInfo;
using Wall = GameMainLayerRoomNode4;

namespace {

constexpr Rect kNone {};

// When a hotspot row is registered.
enum class Registered {
    Always,
    WhileItem6There,
    WhileItem15Dropped,
};

struct HotspotRow {
    GameMainLayerRoomNodeBase::ClickEventRow info;
    Registered when;
};

// level, hit rectangle, kind, id, zoom rectangle, sound, in view only; registered
constexpr HotspotRow kHotspots[] {
    { { 0, { 32, 64, 64, 88 }, Info::KindZoom, 0, { 0, 50, 160, 120 }, -1, true }, Registered::Always },
    { { 0, { 142, 6, 36, 44 }, Info::KindZoom, 0, { 120, 0, 80, 60 }, -1, true }, Registered::Always },
    { { 0, { 157, 62, 133, 96 }, Info::KindTap, 5, kNone, -1, true }, Registered::Always },
    { { 1, { 64, 64, 32, 44 }, Info::KindZoomEvent, 1, kNone, GameSound::Rustle, true }, Registered::Always },
    { { 1, { 64, 108, 32, 44 }, Info::KindZoomEvent, 2, kNone, GameSound::Rustle, true }, Registered::Always },
    { { 1, { 32, 64, 32, 44 }, Info::KindZoomEvent, 3, kNone, GameSound::Rustle, true }, Registered::Always },
    { { 1, { 32, 108, 32, 44 }, Info::KindZoomEvent, 4, kNone, GameSound::Rustle, true }, Registered::Always },
    { { 1, { 152, 24, 16, 16 }, Info::KindGetItem, 6, kNone, -1, true }, Registered::WhileItem6There },
    { { 0, { 253, 200, 46, 40 }, Info::KindGetItem, 15, kNone, -1, true }, Registered::WhileItem15Dropped },
};
// The pick-up of item 15, registered again when it drops.
constexpr HotspotRow const& kItem15PickUp = kHotspots[8];

// A sprite of the wall's batch, in the order they are added, and the member that keeps it (none for
// the background). Pictures and places are those of a new game; Init adjusts them to the flags.
struct SpriteRow {
    engine::Sprite* Wall::*member;
    Rect picture;
    Vec2 at;
    float scale;
};

constexpr Rect kCurtainClosed = atlas::rect("wall4.curtainClosed");
constexpr Rect kCurtainOpen = atlas::rect("wall4.curtainOpen");
constexpr Vec2 kItem15Dropped { 277, 219 };

// member, atlas rectangle, centre (wall point), scale
constexpr SpriteRow kSprites[] {
    { nullptr, atlas::rect("wall4.background"), { 160, 120 }, 2 },
    { &Wall::m_behindCurtainSprite, atlas::rect("wall4.behindCurtain"), { 224, 106 }, 2 },
    { &Wall::m_item15Sprite, atlas::rect("wall3.lockMark"), { 277, 155 }, 3 },
    { &Wall::m_curtainSprite, kCurtainClosed, { 224, 116 }, 2 },
    { &Wall::m_item6Mark, atlas::rect("wall4.item6Mark"), { 160, 32 }, 2 },
};

// The posters' close-ups by close-up id, 1 to 4.
using PosterFactory = RoomNodeZoomEventBase* (*)(RoomNodeZoomEventDelegate*);
template<typename View>
RoomNodeZoomEventBase* OpenPoster(RoomNodeZoomEventDelegate* owner)
{
    return View::create(owner);
}
constexpr PosterFactory kPosters[] {
    OpenPoster<RoomNodeZoomEventPosterUpper>,
    OpenPoster<RoomNodeZoomEventPosterUnder>,
    OpenPoster<RoomNodeZoomEventPosterUpperLeft>,
    OpenPoster<RoomNodeZoomEventPosterUnderLeft>,
};

constexpr int kBackKey = 2;
constexpr float kDropDelay = 0.5f;
constexpr float kBounceHeight = 8;
constexpr float kBounceDuration = 0.1f;


// A fall over `distance` points takes longer the further it goes, but less than in proportion.
float FallDuration(float distance)
{
    return std::cbrt(std::abs(distance) * 0.125f) * 0.2f;
}

}

GameMainLayerRoomNode4* GameMainLayerRoomNode4::create(GameMainLayerRoomNodeDelegate* delegate)
{
    auto* wall = new GameMainLayerRoomNode4(delegate);
    wall->autorelease();
    wall->Init();
    return wall;
}

void GameMainLayerRoomNode4::Init()
{
    GameMainLayerRoomNodeBase::Init();
    if (m_batchNode) {
        for (SpriteRow const& row : kSprites) {
            auto* sprite = CCSpriteUnRetina::createWithTexture(m_batchNode->getTexture(), row.picture);
            sprite->setScale(row.scale);
            sprite->setPosition(ConvertPositionToSpritePos(row.at));
            m_batchNode->addChild(sprite, 0);
            if (row.member)
                this->*row.member = sprite;
        }
    }
    int curtain = m_settings->GetGameFlg(GameFlag::Curtain);
    int item15 = m_settings->GetGameFlg(GameFlag::CurtainItem);
    if (m_item6Mark)
        m_item6Mark->setVisible(m_settings->GetGameFlg(GameFlag::HighWallItem) > 0);
    if (m_behindCurtainSprite)
        m_behindCurtainSprite->setVisible(curtain == CurtainRevealed || m_settings->GetGameFlg(GameFlag::CurtainPanel) == 1);
    if (m_item15Sprite) {
        if (item15 != 0)
            m_item15Sprite->setPosition(ConvertPositionToSpritePos(kItem15Dropped));
        m_item15Sprite->setVisible(item15 == 1);
    }

    for (HotspotRow const& row : kHotspots) {
        bool registered = row.when == Registered::Always
            || (row.when == Registered::WhileItem6There && m_settings->GetGameFlg(GameFlag::HighWallItem) == 0)
            || (row.when == Registered::WhileItem15Dropped && item15 == 1);
        if (registered)
            AddClickEvent(row.info);
    }
    UpdateCurtain();
}

void GameMainLayerRoomNode4::UpdateCurtain()
{
    if (m_curtainSprite)
        m_curtainSprite->setTextureRect(m_settings->GetGameFlg(GameFlag::Curtain) == CurtainClosed ? kCurtainClosed : kCurtainOpen);
}

void GameMainLayerRoomNode4::Tap(int id)
{
    if (id == TapCurtain)
        TapCurtainProc();
}

bool GameMainLayerRoomNode4::IsEnableClickEvent(int id)
{
    // After the walk or the reveal the curtain is not there for taps at all: as a tap hotspot it
    // would tell the room set, which puts flag 14 back to 1 before the tap reaches the curtain,
    // so the tap would undo the walk, or close the curtain over the panel. Flag 26 keeps the
    // reveal when a zoom has since put flag 14 back to 1.
    if (id == TapCurtain)
        return m_settings->GetGameFlg(GameFlag::Curtain) <= CurtainOpen && m_settings->GetGameFlg(GameFlag::CurtainPanel) != 1;
    return true;
}

void GameMainLayerRoomNode4::TapCurtainProc()
{
    int curtain = m_settings->GetGameFlg(GameFlag::Curtain);
    if (curtain > CurtainOpen)
        return;
    GameSound::Play(GameSound::Swish);
    m_settings->SetGameFlg(GameFlag::Curtain, CurtainOpen - curtain);
    // The room set starts counting the walk afresh.
    m_delegate->GameMainLayerRoomNodeDelegateEventProc(this, 0);
    UpdateCurtain();
}

void GameMainLayerRoomNode4::ZoomEvent(int id)
{
    if (id >= ZoomEventPosterUpper && id <= ZoomEventPosterUnderLeft)
        m_zoomEvent = kPosters[id - ZoomEventPosterUpper](this);
}

void GameMainLayerRoomNode4::GetItemProc(int id)
{
    if (id == GameItem::Drawer6LockPiece) {
        if (m_item15Sprite)
            m_item15Sprite->setVisible(false);
        m_settings->SetGameFlg(GameFlag::CurtainItem, 2);
    } else if (id == GameItem::Drawer4Key) {
        if (m_item6Mark)
            m_item6Mark->setVisible(true);
        m_settings->SetGameFlg(GameFlag::HighWallItem, 1);
    }
}

void GameMainLayerRoomNode4::ChangedToStateIdle()
{
    if (m_settings->GetGameFlg(GameFlag::Curtain) == CurtainWalked)
        m_delegate->GameMainLayerRoomNodeDelegateSetEnableKey(kBackKey, true);
}

bool GameMainLayerRoomNode4::Back()
{
    // The reveal waits for a zoom-out or pause to finish like any step back, and needs the walk
    // complete, so a back key still lit for a moment after a zoom cannot skip the puzzle.
    bool reveal = m_state == StateIdle && m_settings->GetGameFlg(GameFlag::Curtain) == CurtainWalked
        && numberOfRunningActions() == 0 && m_inputPause <= 0;
    if (!reveal)
        return GameMainLayerRoomNodeBase::Back();
    RevealPanel();
    return false;
}

void GameMainLayerRoomNode4::RevealPanel()
{
    GameSound::Play(GameSound::Chime);
    m_settings->SetGameFlg(GameFlag::Curtain, CurtainRevealed);
    m_settings->SetGameFlg(GameFlag::CurtainPanel, 1);
    m_delegate->GameMainLayerRoomNodeDelegateSetEnableKey(kBackKey, false);
    if (m_behindCurtainSprite)
        m_behindCurtainSprite->setVisible(true);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kDropDelay), engine::CallFunc::create(this, &GameMainLayerRoomNode4::ShowSwitch)));
}

void GameMainLayerRoomNode4::ShowSwitch()
{
    m_settings->SetGameFlg(GameFlag::CurtainItem, 1);
    if (m_item15Sprite) {
        m_item15Sprite->setVisible(true);
        // It lands where a wall built with the item dropped draws it, so that it does not jump
        // when the screen is rebuilt.
        Vec2 landed = ConvertPositionToSpritePos(kItem15Dropped);
        float distance = m_item15Sprite->getPositionY() - landed.y;
        m_item15Sprite->runAction(engine::Sequence::create(
            engine::EaseIn::create(engine::MoveTo::create(FallDuration(distance), landed), 1.5f),
            RoomSound::Delayed(this, 0, GameSound::Thud),
            engine::MoveTo::create(kBounceDuration, landed + Vec2 { 0, kBounceHeight }),
            engine::MoveTo::create(kBounceDuration, landed)));
    }
    AddClickEvent(kItem15PickUp.info);
}

void GameMainLayerRoomNode4::TouchBeganStateZoomEvent(engine::Touch* touch)
{
    // The wall's own poster hotspots are tried first, as if zoomed without a close-up; the open
    // poster's own one is skipped because its id is the open close-up's.
    engine::Ref<RoomNodeZoomEventBase> open = std::move(m_zoomEvent);
    int state = m_state;
    m_state = StateZoomMode;
    ClickEvent(touch);
    if (m_zoomEvent) {
        if (open)
            open->removeFromParentAndCleanup(true);
    } else {
        m_zoomEvent = std::move(open);
    }
    m_state = state;
    GameMainLayerRoomNodeBase::TouchBeganStateZoomEvent(touch);
}
