/*
 * Turns touches on one wall into taps, zooms, close-ups and item pickups, using a table of hotspot
 * rows. ClickEvent converts the touch to wall coordinates and looks for a row whose level equals
 * the current state. A zoom request goes up to the room, which calls ZoomMode back with the same
 * row index; m_zoomHistory keeps these indexes so that Back can retrace them. A close-up is a
 * separate node that receives touches and ticks through the wall until it asks to be deleted.
 * Zooming scales and moves the wall itself, and m_viewRect holds the part of the wall in view.
 */
#include "game/GameMainLayerRoomNodeBase.h"

#include "app/GameSound.h"
#include "engine/actions/Actions.h"
#include "game/GameMainLayerRoomNodeDelegate.h"
#include "engine/input/Touch.h"
#include "rooms/closeups/RoomNodeZoomEventBase.h"
#include "engine/scene/Sprite.h"
#include "storage/CSettings.h"

#include <algorithm>

using engine::Rect;
using engine::Vec2;

namespace {

constexpr Rect kWholeWall { 0, 0, 320, 240 };
constexpr float kWallAreaTop = 64;
constexpr float kZoomDuration = 0.45f;

}

// The new object is not autoreleased. The wall owns this reference through m_clickEvents and gives
// it up in its destructor or in DeleteClickEventInfo.
GameMainLayerRoomNodeBase::ClickEventInfo* GameMainLayerRoomNodeBase::ClickEventInfo::create(int level,
    Rect const& hitRect, int kind, int id, Rect const& zoomRect, int se, bool inViewOnly)
{
    auto* info = new ClickEventInfo();
    info->m_level = level;
    info->m_hitRect = hitRect;
    info->m_kind = kind;
    info->m_id = id;
    info->m_zoomRect = zoomRect;
    info->m_se = se;
    info->m_inViewOnly = inViewOnly;
    return info;
}

GameMainLayerRoomNodeBase::GameMainLayerRoomNodeBase(GameMainLayerRoomNodeDelegate* delegate)
    : m_settings(CSettings::sharedSettings())
    , m_delegate(delegate)
{
}

GameMainLayerRoomNodeBase::~GameMainLayerRoomNodeBase()
{
    for (ClickEventInfo* info : m_clickEvents)
        info->release();
}

// Serves both the close-ups and the wall's own KindGetItem rows.
void GameMainLayerRoomNodeBase::RoomNodeZoomEventDelegateGetItem(int item)
{
    m_delegate->GameMainLayerRoomNodeDelegateGetItem(item);
}

void GameMainLayerRoomNodeBase::RoomNodeZoomEventDelegateDeleteItem(int item)
{
    m_delegate->GameMainLayerRoomNodeDelegateDeleteItem(item);
}

void GameMainLayerRoomNodeBase::RoomNodeZoomEventDelegatePushKey(int key)
{
    m_delegate->GameMainLayerRoomNodeDelegatePushKey(key);
}

bool GameMainLayerRoomNodeBase::RoomNodeZoomEventDelegateIsEquipItem(int item)
{
    return m_delegate->GameMainLayerRoomNodeDelegateIsEquipItem(item);
}

void GameMainLayerRoomNodeBase::RoomNodeZoomEventDelegateEventProc(RoomNodeZoomEventBase*, int)
{
}

void GameMainLayerRoomNodeBase::RoomNodeZoomEventDelegateSetEnableKey(int key, bool enable)
{
    m_delegate->GameMainLayerRoomNodeDelegateSetEnableKey(key, enable);
}

void GameMainLayerRoomNodeBase::Init()
{
    m_batchNode = engine::SpriteBatchNode::create("main_dot.png", 20);
    if (m_batchNode) {
        AddUpdateNeedTexture(m_batchNode->getTexture());
        addChild(m_batchNode, 0);
    }
    m_viewRect = kWholeWall;
}

// The order of adding matters: ClickEvent searches from the last row, so where rows overlap, the
// one added later wins.
void GameMainLayerRoomNodeBase::AddClickEvent(ClickEventRow const& row)
{
    m_clickEvents.push_back(
        ClickEventInfo::create(row.level, row.hitRect, row.kind, row.id, row.zoomRect, row.se, row.inViewOnly));
}

// Counts the close-up's actions as well as the wall's, whereas TouchBegan looks only at the
// wall's. A close-up thus still receives touches during its own animation.
bool GameMainLayerRoomNodeBase::IsBusy() const
{
    return numberOfRunningActions() > 0 || (m_zoomEvent && m_zoomEvent->numberOfRunningActions() > 0);
}

void GameMainLayerRoomNodeBase::TouchBegan(engine::Touch* touch)
{
    if (numberOfRunningActions() > 0)
        return;
    switch (m_state) {
    case StateIdle:
        TouchBeganStateIdle(touch);
        break;
    case StateZoomMode:
        if (!TouchBeganStateZoomMode(touch))
            ClickEvent(touch);
        break;
    case StateZoomMode2:
        ClickEvent(touch);
        break;
    case StateZoomEvent:
        TouchBeganStateZoomEvent(touch);
        break;
    default:
        break;
    }
}

void GameMainLayerRoomNodeBase::TouchMoved(engine::Touch*)
{
}

void GameMainLayerRoomNodeBase::TouchEnded(engine::Touch* touch)
{
    if (m_state == StateZoomEvent)
        TouchEndedStateZoomEvent(touch);
}

void GameMainLayerRoomNodeBase::TouchBeganStateIdle(engine::Touch* touch)
{
    ClickEvent(touch);
}

// Returning false lets the touch go on to ClickEvent; true would keep it from the hotspots.
bool GameMainLayerRoomNodeBase::TouchBeganStateZoomMode(engine::Touch*)
{
    return false;
}

void GameMainLayerRoomNodeBase::TouchBeganStateZoomEvent(engine::Touch* touch)
{
    if (m_zoomEvent)
        m_zoomEvent->TouchBegan(touch);
}

void GameMainLayerRoomNodeBase::TouchEndedStateZoomEvent(engine::Touch* touch)
{
    if (m_zoomEvent)
        m_zoomEvent->TouchEnded(touch);
}

void GameMainLayerRoomNodeBase::ClickEvent(engine::Touch* touch)
{
    if (m_inputPause > 0 || IsBusy())
        return;
    Vec2 areaPoint = touch->getLocationInView();
    // From screen to wall area: a touch at y 184 becomes 120, the middle of the area. Points above
    // or below the area are dropped by the next test.
    areaPoint.y -= kWallAreaTop;
    if (!kWholeWall.containsPoint(areaPoint))
        return;
    Vec2 q = ConvertPositionToBaseScale(areaPoint);
    Rect const view = m_viewRect;

    for (int i = static_cast<int>(m_clickEvents.size()) - 1; i >= 0; --i) {
        ClickEventInfo* h = m_clickEvents[static_cast<size_t>(i)];
        // A row answers only in the state its level names, so the same spot can act differently at
        // each zoom depth. The row of the close-up last opened is skipped while its id is still
        // held.
        if (!IsEnableClickEvent(h->m_id) || h->m_id == m_zoomEventId || h->m_level != m_state)
            continue;
        Rect r = h->m_hitRect;
        // A negative top marks a strip that takes the full height of the current view, whatever
        // part of the wall is shown. Strips skip the in-view test below.
        bool strip = r.origin.y < 0;
        if (strip) {
            r.origin.y = view.origin.y;
            r.size.height = view.size.height;
        } else if (h->m_inViewOnly
            && !(view.containsPoint(r.origin) && view.containsPoint({ r.getMaxX(), r.getMaxY() }))) {
            continue;
        }
        if (!r.containsPoint(q))
            continue;

        switch (h->m_kind) {
        case ClickEventInfo::KindTap: {
            if (h->m_se >= 0 && m_settings->settingSound)
                GameSound::Play(h->m_se);
            // Copied before the calls, because a handler that removes this row through
            // DeleteClickEventInfo would release h.
            int id = h->m_id;
            m_delegate->GameMainLayerRoomNodeDelegateTapEvent(i);
            Tap(id);
            return;
        }
        // The row already zoomed into is passed over, so that rows beneath it can answer. A
        // different row with the same rectangle uses up the touch without zooming.
        case ClickEventInfo::KindZoom:
            if (!m_zoomHistory.empty() && m_zoomHistory.back() == i)
                continue;
            if (view == h->m_zoomRect)
                return;
            m_delegate->GameMainLayerRoomNodeDelegateZoomMode(i);
            return;
        case ClickEventInfo::KindZoomEvent: {
            int id = h->m_id;
            int se = h->m_se;
            // ZoomEvent may open a close-up, or act on the tap without opening one. In the second
            // case m_tapTaken ends the search; if neither happened, the rows beneath get their
            // turn.
            m_tapTaken = false;
            ZoomEvent(id);
            if (!m_zoomEvent) {
                if (m_tapTaken)
                    return;
                continue;
            }
            m_zoomEventId = id;
            if (se >= 0 && m_settings->settingSound)
                GameSound::Play(se);
            // The close-up becomes a child of the room and not of the wall, so the wall's zoom
            // does not scale it.
            if (getParent())
                getParent()->addChild(m_zoomEvent.get(), 10);
            m_state = StateZoomEvent;
            return;
        }
        case ClickEventInfo::KindGetItem: {
            // The id has to outlive the row, which DeleteClickEventInfo releases below. Returning
            // straight afterwards keeps the loop from using indexes that have shifted.
            int id = h->m_id;
            GameSound::Play(GameSound::Chime);
            GetItemProc(id);
            RoomNodeZoomEventDelegateGetItem(id);
            DeleteClickEventInfo(ClickEventInfo::KindGetItem, id);
            return;
        }
        default:
            return;
        }
    }
}

// The rectangle is copied, so the row keeps its own for Back to return to. A zoom from StateIdle
// leads to StateZoomMode, and a further one from there to StateZoomMode2.
void GameMainLayerRoomNodeBase::ZoomMode(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_clickEvents.size())
        return;
    ClickEventInfo const* h = m_clickEvents[static_cast<size_t>(index)];
    Rect target = h->m_zoomRect;
    UpdateViewRect(target, h->m_id);
    SetViewRect(target, kZoomDuration, false);
    m_zoomHistory.push_back(index);
    GameSound::Play(GameSound::Swoosh);
    m_state = m_state == StateZoomMode ? StateZoomMode2 : StateZoomMode;
}

bool GameMainLayerRoomNodeBase::Back()
{
    if (IsBusy() || m_inputPause > 0)
        return false;
    switch (m_state) {
    case StateIdle:
    case StateZoomMode:
    case StateZoomMode2:
        GameSound::Play(GameSound::Swoosh);
        // The last entry is the view being left, and the one before it is the view to return to.
        // With rows 4 and 7 in the history, the first Back shows row 4's rectangle and returns
        // false; the second shows the whole wall and returns true.
        if (!m_zoomHistory.empty())
            m_zoomHistory.pop_back();
        if (!m_zoomHistory.empty()) {
            SetViewRect(m_clickEvents[static_cast<size_t>(m_zoomHistory.back())]->m_zoomRect, kZoomDuration, false);
            m_state = StateZoomMode;
            return false;
        }
        SetViewRect(kWholeWall, kZoomDuration, false);
        m_state = StateIdle;
        return true;
    // The close-up is only told to go back here. tickStateZoomEvent removes it once IsWaitDelete
    // is true.
    case StateZoomEvent:
        if (m_zoomEvent)
            m_zoomEvent->Back();
        m_zoomEventId = -1;
        return false;
    default:
        return false;
    }
}

void GameMainLayerRoomNodeBase::SetViewRect(Rect const& target, float duration, bool setNow)
{
    // Scales so that the target's width fills 320, then moves the wall so that the target's centre
    // lands on (160, 296). For the rectangle 160, 120, 160, 120, k is 2, the centre is (240, 180)
    // and the wall goes to (0, 416). The width must not be 0.
    float k = 320 / target.size.width;
    Vec2 c { target.getMidX(), target.getMidY() };
    Vec2 p { 160 - (c.x - 160) * k, 296 + (c.y - 120) * k };
    if (duration != 0) {
        auto* zoom = engine::Spawn::create(engine::ScaleTo::create(duration, k), engine::MoveTo::create(duration, p));
        runAction(engine::Sequence::create(engine::EaseOut::create(zoom, 2),
            engine::CallFunc::create(this, &GameMainLayerRoomNodeBase::SetViewRectEnd)));
    } else if (setNow) {
        setPosition(p);
    }
    // Set at once and not at the end of the animation. ClickEvent refuses touches while the zoom
    // runs, so it does not work with a rectangle that is not yet on screen.
    m_viewRect = target;
}

// Runs after every animated zoom, but only a return to the whole wall has set StateIdle by then,
// so zooming in does not trigger BackStateIdleEnd.
void GameMainLayerRoomNodeBase::SetViewRectEnd()
{
    if (m_state == StateIdle)
        BackStateIdleEnd();
}

Vec2 GameMainLayerRoomNodeBase::ConvertPositionToBaseScale(Vec2 const& point) const
{
    // As the view is drawn: SetViewRect scales by the width alone and centres the rectangle, so a
    // view that is not 4:3 (wall 2's 120 x 96) shows a band of the wall's height centred on it,
    // of 3/4 of its width, rather than its own height.
    float drawnHeight = m_viewRect.size.width * 240 / 320;
    // For a view of 120 x 96 the drawn height is 90, which starts 3 below the rectangle's top. A
    // touch at (160, 120) still lands on the rectangle's centre.
    float drawnTop = m_viewRect.getMidY() - drawnHeight / 2;
    return { m_viewRect.origin.x + point.x / 320 * m_viewRect.size.width, drawnTop + point.y / 240 * drawnHeight };
}

// Changes from an origin at the top left with y down to one at the wall's centre with y up: (0, 0)
// becomes (-160, 120), and (160, 120) becomes (0, 0).
Vec2 GameMainLayerRoomNodeBase::ConvertPositionToSpritePos(Vec2 const& point)
{
    return { point.x - 160, 120 - point.y };
}

void GameMainLayerRoomNodeBase::tick(float dt)
{
    if (m_state == StateZoomEvent)
        tickStateZoomEvent(dt);
    // The pause runs down only while the room ticks this wall, and stops at exactly 0, which is
    // what ClickEvent and Back test for.
    if (m_inputPause > 0)
        m_inputPause = std::max(m_inputPause - dt, 0.0f);
}

void GameMainLayerRoomNodeBase::tickStateZoomEvent(float dt)
{
    if (!m_zoomEvent)
        return;
    m_zoomEvent->tick(dt);
    if (m_zoomEvent->IsWaitDelete()) {
        // Taken out of the room before the reference is dropped, since reset clears the pointer
        // needed for the removal.
        m_zoomEvent->removeFromParentAndCleanup(true);
        m_zoomEvent.reset();
        // The state before the close-up was not saved, so it is worked out from the zoom depth:
        // two or more entries mean StateZoomMode2.
        m_state = m_zoomHistory.size() >= 2 ? StateZoomMode2 : StateZoomMode;
    }
}

void GameMainLayerRoomNodeBase::DeleteClickEventInfo(int kind, int id)
{
    // Going backwards keeps the rows still to be checked at their indexes after an erase.
    for (int i = static_cast<int>(m_clickEvents.size()) - 1; i >= 0; --i) {
        ClickEventInfo* info = m_clickEvents[static_cast<size_t>(i)];
        if (info->m_kind != kind || info->m_id != id)
            continue;
        // The history holds row indexes, so entries behind the erased row move down with the
        // table: deleting row 5 turns a history of 2 and 7 into 2 and 6.
        for (int& entry : m_zoomHistory)
            if (entry >= i)
                --entry;
        info->release();
        m_clickEvents.erase(m_clickEvents.begin() + i);
    }
}

// Takes ownership of data, which must be a single int made with new. Each int serves one call,
// because it is deleted here; an action that repeats the call with the same pointer would read
// freed memory.
void GameMainLayerRoomNodeBase::PlaySound(engine::Node*, void* data)
{
    auto* number = static_cast<int*>(data);
    GameSound::Play(*number);
    delete number;
}
