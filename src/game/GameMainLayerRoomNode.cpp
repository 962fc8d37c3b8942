/*
 * Runs a small state machine that slides between the four walls and carries messages between the
 * wall shown and the game screen. Scroll only prepares a turn, which tick then carries out over
 * the following frames, and touches go to just the wall at m_currentWall. A wall's requests come
 * back through the delegate methods: several are relayed as they are, while zoom and idle requests
 * also change the state here. Turns, taps and zooms fill or clear m_scrollHistory, which ScrollEnd
 * compares with a fixed walk before it changes the curtain flag in the shared progress store.
 */
#include "game/GameMainLayerRoomNode.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "app/CCSpriteUnRetina.h"
#include "game/GameMainLayerRoomDelegate.h"
#include "game/GameMainLayerRoomNodeBase.h"
#include "engine/render/Renderer.h"
#include "rooms/GameFlag.h"
#include "rooms/GameMainLayerRoomNode1.h"
#include "rooms/GameMainLayerRoomNode2.h"
#include "rooms/GameMainLayerRoomNode3.h"
#include "rooms/GameMainLayerRoomNode4.h"
#include "engine/scene/Director.h"
#include "storage/CSettings.h"

#include <algorithm>
#include <array>
#include <cmath>

using engine::Rect;
using engine::Vec2;

namespace {

using WallFactory = GameMainLayerRoomNodeBase* (*)(GameMainLayerRoomNodeDelegate*);
// Wraps each wall's own create in one signature, so that walls of different types fit one table.
template<typename Wall>
GameMainLayerRoomNodeBase* BuildWall(GameMainLayerRoomNodeDelegate* room)
{
    return Wall::create(room);
}
// The position in this table is the wall number used by m_currentWall, kWall4 and the stored
// m_currentRoomNo. Reordering the rows would change which wall a stored number opens on.
constexpr std::array<WallFactory, GameMainLayerRoomNode::WallCount> kWallFactories {
    BuildWall<GameMainLayerRoomNode1>,
    BuildWall<GameMainLayerRoomNode2>,
    BuildWall<GameMainLayerRoomNode3>,
    BuildWall<GameMainLayerRoomNode4>,
};

constexpr int kWall4 = 3;
constexpr float kWallY = 296;
constexpr float kShownX = 160;
// A wall put aside is centred here and, being 320 wide, spans 320 to 640, just past the right edge
// of the screen.
constexpr float kAsideX = 480;
constexpr float kWallWidth = 320;

constexpr float kScrollTime = 0.45f;
constexpr float kChangeToIdleTime = 0.2f;

constexpr Rect kTurnMarkPicture = atlas::rect("room.turnMark");
constexpr Vec2 kTurnMarkInView { 160, 184 };
constexpr float kTurnMarkScale = 2;
constexpr uint8_t kTurnMarkOpacity = 127;
constexpr float kTurnMarkFadeTime = 0.2f;
constexpr int kTurnMarkZOrder = 10;

// The wall area in view coordinates, three screens wide so that it still covers the screen while
// the room slides by one wall.
constexpr Rect kClipInView { -320, 64, 960, 240 };

// The walk from wall 4 that completes the direction sequence.
constexpr std::array<int, 6> kDirectionSequence { 0, 0, 1, 0, 0, 0 };
// One more than the sequence needs. A seventh turn makes the lengths differ, and the history then
// stays at seven until it is cleared, so the last six turns of a longer walk cannot match.
constexpr size_t kHistoryLimit = 7;
constexpr int kBackKey = 2;

// The remainder of a negative number is negative in C++, hence the added WallCount: -1 gives (-1 +
// 4) % 4 = 3, and 4 gives 0.
int Wrap(int index)
{
    return ((index % GameMainLayerRoomNode::WallCount) + GameMainLayerRoomNode::WallCount) % GameMainLayerRoomNode::WallCount;
}

CSettings* Progress()
{
    return CSettings::sharedSettings();
}

}

// The room is handed over autoreleased, so the caller has to add it to a parent or retain it.
GameMainLayerRoomNode* GameMainLayerRoomNode::create(GameMainLayerRoomDelegate* delegate)
{
    auto* room = new GameMainLayerRoomNode(delegate);
    room->autorelease();
    room->Init();
    return room;
}

GameMainLayerRoomNode::GameMainLayerRoomNode(GameMainLayerRoomDelegate* delegate)
    : m_delegate(delegate)
{
}

GameMainLayerRoomNode::~GameMainLayerRoomNode() = default;

void GameMainLayerRoomNode::Init()
{
    // Only the room set writes the stored wall, so anything outside 0..3 is a damaged store:
    // wrapped into range, it shows a wall and turns without overflowing.
    m_currentWall = Wrap(Progress()->m_currentRoomNo);
    InitRooms();
}

void GameMainLayerRoomNode::InitRooms()
{
    for (int index = 0; index < WallCount; ++index) {
        GameMainLayerRoomNodeBase* wall = kWallFactories[static_cast<size_t>(index)](this);
        wall->setPosition(index == m_currentWall ? kShownX : kAsideX, kWallY);
        addChild(wall, 0);
        m_walls.emplace_back(wall);
    }
}

// Gives null while the wall asked for is not built yet: with m_currentWall 2 and one entry in
// m_walls, 2 >= 1 holds.
GameMainLayerRoomNodeBase* GameMainLayerRoomNode::CurrentWall() const
{
    if (m_currentWall < 0 || static_cast<size_t>(m_currentWall) >= m_walls.size())
        return nullptr;
    return m_walls[static_cast<size_t>(m_currentWall)].get();
}

// Only GameMainLayerRoomNode1 is asked. For another wall, or for none, the cast gives null and the
// answer is false.
bool GameMainLayerRoomNode::IsStateEnding() const
{
    auto const* door = dynamic_cast<GameMainLayerRoomNode1 const*>(CurrentWall());
    return door && door->IsStateEnding();
}

void GameMainLayerRoomNode::Scroll(int direction)
{
    if (m_state != StateIdle || IsStateEnding())
        return;
    m_scrollDirection = direction;
    // Has to run while m_currentWall is still the wall being left, because ScrollSub tests for
    // wall 4. The number moves on in tickStateInitScroll.
    ScrollSub(direction);
    m_state = StateInitScroll;
}

void GameMainLayerRoomNode::Back()
{
    // The wall answers true when it is back at the whole-wall view. Leaving an inner zoom or a
    // close-up gives false, and the room then keeps its state.
    GameMainLayerRoomNodeBase* wall = CurrentWall();
    if (wall && wall->Back())
        m_state = StateInitChangeToIdle;
}

void GameMainLayerRoomNode::TouchBegan(engine::Touch* touch)
{
    if ((m_state == StateIdle || m_state == StateZoomMode) && CurrentWall())
        CurrentWall()->TouchBegan(touch);
}

void GameMainLayerRoomNode::TouchMoved(engine::Touch* touch)
{
    if ((m_state == StateIdle || m_state == StateZoomMode) && CurrentWall())
        CurrentWall()->TouchMoved(touch);
}

void GameMainLayerRoomNode::TouchEnded(engine::Touch* touch)
{
    if ((m_state == StateIdle || m_state == StateZoomMode) && CurrentWall())
        CurrentWall()->TouchEnded(touch);
}

void GameMainLayerRoomNode::tick(float dt)
{
    switch (m_state) {
    case StateIdle:
    case StateZoomMode:
        if (CurrentWall())
            CurrentWall()->tick(dt);
        break;
    case StateInitChangeToIdle:
        m_timer = kChangeToIdleTime;
        m_state = StateChangeToIdle;
        break;
    case StateChangeToIdle:
        tickStateChangeToIdle(dt);
        break;
    case StateInitScroll:
        tickStateInitScroll();
        break;
    case StateScroll:
        tickStateScroll(dt);
        break;
    case StateInitZoomMode:
        m_state = StateZoomMode;
        break;
    default:
        break;
    }
}

void GameMainLayerRoomNode::tickStateChangeToIdle(float dt)
{
    // The timer stops at exactly 0 and the change happens on the frame after that. With frames of
    // 0.1 s, two count down and the third goes on to idle.
    if (m_timer > 0) {
        m_timer = std::max(m_timer - dt, 0.0f);
        return;
    }
    m_delegate->GameMainLayerRoomDelegateChangeState(0);
    if (CurrentWall())
        CurrentWall()->ChangedToStateIdle();
    m_state = StateIdle;
}

void GameMainLayerRoomNode::tickStateInitScroll()
{
    int d = m_scrollDirection == ScrollNext ? 1 : -1;
    // Lays the walls out from the current one in the direction of the turn. Going next from index
    // 3 puts 3 at 160, 0 at 480, 1 at 800 and 2 at 1120; going previous uses 160, -160, -480 and
    // -800.
    for (int step = 0; step < WallCount; ++step) {
        GameMainLayerRoomNodeBase* wall = m_walls[static_cast<size_t>(Wrap(m_currentWall + step * d))].get();
        wall->setPosition(kShownX + kWallWidth * static_cast<float>(step * d), wall->getPositionY());
    }
    m_scrollFrom = getPosition();
    m_scrollTo = m_scrollFrom + Vec2 { -kWallWidth * static_cast<float>(d), 0 };
    ShowTurnMark(d);
    GameSound::Play(GameSound::Swoosh);
    // From here on m_currentWall names the arriving wall, although the slide has not begun.
    // BeginScroll and the final placing in tickStateScroll both rely on this.
    m_currentWall = Wrap(m_currentWall + d);
    CurrentWall()->BeginScroll();
    m_timer = 0;
    m_state = StateScroll;
}

void GameMainLayerRoomNode::ShowTurnMark(int d)
{
    engine::Node* screen = getParent();
    if (!screen)
        return;
    CCSpriteUnRetina* mark = CCSpriteUnRetina::create("main_dot.png", kTurnMarkPicture);
    if (!mark)
        return;
    // A new mark is made for each turn, but its texture needs to be registered just once.
    if (m_needTextures.empty())
        AddUpdateNeedTexture(mark->getTexture());
    mark->setScale(kTurnMarkScale);
    mark->setOpacity(kTurnMarkOpacity);
    mark->setPosition(engine::Director::shared().convertToGL(kTurnMarkInView));
    // Added to the room's parent, so the mark neither slides with the walls nor is cut by the
    // scissor in visit. It removes itself after 0.45 + 0.2 = 0.65 s, shortly after the slide ends.
    screen->addChild(mark, kTurnMarkZOrder);
    mark->runAction(engine::Sequence::create(engine::RotateTo::create(kScrollTime, 90.0f * static_cast<float>(d)),
        engine::FadeTo::create(kTurnMarkFadeTime, 0), engine::RemoveSelf::create()));
}

void GameMainLayerRoomNode::tickStateScroll(float dt)
{
    // The limit makes the ratio below exactly 1 on the last frame, which is what ends the slide.
    // The square root starts fast and slows down: after a quarter of the time, half the distance
    // is covered.
    m_timer = std::min(m_timer + dt, kScrollTime);
    float e = std::sqrt(m_timer / kScrollTime);
    setPosition(m_scrollFrom + (m_scrollTo - m_scrollFrom) * e);
    if (e < 1)
        return;
    // Walls and room move back within one frame, so the picture does not jump. After a turn to the
    // next wall, the new wall stood at 480 with the room at -320; now it stands at 160 with the
    // room at 0.
    for (int index = 0; index < WallCount; ++index) {
        GameMainLayerRoomNodeBase* wall = m_walls[static_cast<size_t>(index)].get();
        wall->setPosition(index == m_currentWall ? kShownX : kAsideX, wall->getPositionY());
    }
    setPosition(0, 0);
    // Stored only once the slide is complete, so a turn cut short leaves the previous wall in the
    // store.
    Progress()->m_currentRoomNo = m_currentWall;
    ScrollEnd();
    m_state = StateIdle;
}

void GameMainLayerRoomNode::visit(engine::Renderer& renderer, engine::AffineTransform const& parentToWorld)
{
    if (!isVisible())
        return;
    engine::Director const& director = engine::Director::shared();
    // The band's corners in scene coordinates, taken as points of the room set.
    Vec2 lowerLeft = director.convertToGL({ kClipInView.getMinX(), kClipInView.getMaxY() });
    Vec2 upperRight = director.convertToGL({ kClipInView.getMaxX(), kClipInView.getMinY() });
    // The conversion flips the y axis, so the view's bottom edge, 64 + 240 = 304, gives the lower
    // corner and the height comes out positive.
    Rect band { lowerLeft.x, lowerLeft.y, upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y };
    // The band passes through the room's own transform and therefore slides with it. At an offset
    // of -320 it covers -640 to 320, which still includes the screen.
    renderer.enableScissor(parentToWorld.after(nodeToParentTransform()).applyToRect(band));
    Node::visit(renderer, parentToWorld);
    // Left on, the scissor would also cut whatever is drawn after the room.
    renderer.disableScissor();
}

void GameMainLayerRoomNode::ScrollSub(int direction)
{
    CSettings* progress = Progress();
    // Leaving wall 4 undoes a completed walk: the flag drops back to CurtainOpen, the key goes off
    // and the history is emptied. The turn being made then becomes the first entry, so a walk is
    // counted from wall 4.
    if (m_currentWall == kWall4) {
        if (progress->GetGameFlg(GameFlag::Curtain) == GameMainLayerRoomNode4::CurtainWalked)
            progress->SetGameFlg(GameFlag::Curtain, GameMainLayerRoomNode4::CurtainOpen);
        m_delegate->GameMainLayerRoomDelegateSetEnableKey(kBackKey, false);
        m_scrollHistory.clear();
    }
    // Once this flag is set no more turns are recorded, but the reset above still takes place.
    if (progress->GetGameFlg(GameFlag::CurtainItem) != 0)
        return;
    if (progress->GetGameFlg(GameFlag::Curtain) == GameMainLayerRoomNode4::CurtainOpen)
        m_scrollHistory.push_back(direction);
    if (m_scrollHistory.size() > kHistoryLimit)
        m_scrollHistory.erase(m_scrollHistory.begin());
}

void GameMainLayerRoomNode::ScrollEnd()
{
    CSettings* progress = Progress();
    if (m_currentWall != kWall4 || progress->GetGameFlg(GameFlag::Curtain) != GameMainLayerRoomNode4::CurtainOpen)
        return;
    // This form of equal compares the lengths too, so a shorter or longer walk fails. From index 3
    // the sequence visits 0, 1, 0, 1, 2 and 3, so it ends on wall 4 without passing it on the way.
    if (!std::equal(m_scrollHistory.begin(), m_scrollHistory.end(), kDirectionSequence.begin(), kDirectionSequence.end()))
        return;
    m_delegate->GameMainLayerRoomDelegateSetEnableKey(kBackKey, true);
    progress->SetGameFlg(GameFlag::Curtain, GameMainLayerRoomNode4::CurtainWalked);
}

// A tap spoils the walk. Before the curtain is open there is nothing to reset; after a completed
// walk the key also has to go off again. ClickEvent calls this before the wall's own Tap, which
// therefore sees the flag already reset.
void GameMainLayerRoomNode::GameMainLayerRoomNodeDelegateTapEventSub(int)
{
    CSettings* progress = Progress();
    int curtain = progress->GetGameFlg(GameFlag::Curtain);
    if (curtain < GameMainLayerRoomNode4::CurtainOpen)
        return;
    if (curtain == GameMainLayerRoomNode4::CurtainWalked)
        m_delegate->GameMainLayerRoomDelegateSetEnableKey(kBackKey, false);
    progress->SetGameFlg(GameFlag::Curtain, GameMainLayerRoomNode4::CurtainOpen);
    m_scrollHistory.clear();
}

// Resets the walk as a tap does, but leaves the key as it is.
void GameMainLayerRoomNode::GameMainLayerRoomNodeDelegateZoomModeSub(int)
{
    CSettings* progress = Progress();
    if (progress->GetGameFlg(GameFlag::Curtain) < GameMainLayerRoomNode4::CurtainOpen)
        return;
    progress->SetGameFlg(GameFlag::Curtain, GameMainLayerRoomNode4::CurtainOpen);
    m_scrollHistory.clear();
}

// The wall's type decides and the code is not used. Wall 4 drops the recorded turns; wall 2 puts
// the room in idle at once, without the 0.2 s wait that follows Back.
void GameMainLayerRoomNode::GameMainLayerRoomNodeDelegateEventProcSub(GameMainLayerRoomNodeBase* wall, int)
{
    if (!wall)
        return;
    if (dynamic_cast<GameMainLayerRoomNode4*>(wall)) {
        m_scrollHistory.clear();
    } else if (dynamic_cast<GameMainLayerRoomNode2*>(wall)) {
        m_delegate->GameMainLayerRoomDelegateChangeState(0);
        m_state = StateIdle;
    }
}

void GameMainLayerRoomNode::GameMainLayerRoomNodeDelegateTapEvent(int index)
{
    GameMainLayerRoomNodeDelegateTapEventSub(index);
}

// The index is a row of the current wall's hotspot table, sent by its ClickEvent and handed back
// to the same wall here. The walk is reset first, then the wall zooms, and the room takes touches
// again from the next tick.
void GameMainLayerRoomNode::GameMainLayerRoomNodeDelegateZoomMode(int index)
{
    GameMainLayerRoomNodeDelegateZoomModeSub(index);
    if (CurrentWall())
        CurrentWall()->ZoomMode(index);
    m_delegate->GameMainLayerRoomDelegateChangeState(1);
    m_state = StateInitZoomMode;
}

void GameMainLayerRoomNode::GameMainLayerRoomNodeDelegateGetItem(int item)
{
    m_delegate->GameMainLayerRoomDelegateGetItem(item);
}

void GameMainLayerRoomNode::GameMainLayerRoomNodeDelegateDeleteItem(int item)
{
    m_delegate->GameMainLayerRoomDelegateDeleteItem(item);
}

void GameMainLayerRoomNode::GameMainLayerRoomNodeDelegatePushKey(int key)
{
    m_delegate->GameMainLayerRoomDelegatePushKey(key);
}

bool GameMainLayerRoomNode::GameMainLayerRoomNodeDelegateIsEquipItem(int item)
{
    return m_delegate->GameMainLayerRoomDelegateIsEquipItem(item);
}

void GameMainLayerRoomNode::GameMainLayerRoomNodeDelegateEventProc(GameMainLayerRoomNodeBase* wall, int code)
{
    GameMainLayerRoomNodeDelegateEventProcSub(wall, code);
}

void GameMainLayerRoomNode::GameMainLayerRoomNodeDelegateSetEnableKey(int key, bool enable)
{
    m_delegate->GameMainLayerRoomDelegateSetEnableKey(key, enable);
}

void GameMainLayerRoomNode::GameMainLayerRoomNodeDelegatePlayEnding()
{
    m_delegate->GameMainLayerRoomDelegatePlayEnding();
}

// Goes straight to idle: there is no wait, and ChangedToStateIdle is not called on the wall.
void GameMainLayerRoomNode::GameMainLayerRoomNodeDelegateChangeStateToIdle()
{
    m_delegate->GameMainLayerRoomDelegateChangeState(0);
    m_state = StateIdle;
}
