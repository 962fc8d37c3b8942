#pragma once

#include "app/TextureUpdateWrapper.h"
#include "engine/base/Ref.h"
#include "game/GameMainLayerRoomNodeDelegate.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class Touch;
}
class GameMainLayerRoomDelegate;
class GameMainLayerRoomNodeBase;

// The room: the four walls side by side on one strip, one of them shown in the wall area. Turns to
// the neighbouring wall with a short slide and a turning mark, clips all it draws to the wall area,
// passes touches and ticks to the wall shown, relays the walls' requests to the game screen, and
// remembers the wall faced in the progress store.
//
// It also watches the direction sequence (flags 14 and 25): while the curtain of wall 4 is open,
// the walk from wall 4 next, next, previous, next, next, next back to wall 4 enables key 2 there.
//
// State                 | each frame                            | left by
// 0 Idle                | the wall shown ticks                  | Scroll -> 3; a zoom hotspot -> 5
// 1 InitChangeToIdle    | timer = 0.2                           | next frame -> 2
// 2 ChangeToIdle        | timer counts down, then idle keys     | -> 0
// 3 InitScroll          | lay the walls out, the mark, "se01"   | next frame -> 4
// 4 Scroll              | slide 320 points in 0.45 s            | the end of the slide -> 0
// 5 InitZoomMode        | nothing                               | next frame -> 6
// 6 ZoomMode            | the wall shown ticks                  | Back at the whole wall -> 1;
//                       |                                       | the wall asks for idle -> 0
// Touches reach the wall only in Idle and ZoomMode.
class GameMainLayerRoomNode : public engine::Node, public TextureUpdateWrapper, public GameMainLayerRoomNodeDelegate {
public:
    enum State {
        StateIdle = 0,
        StateInitChangeToIdle = 1,
        StateChangeToIdle = 2,
        StateInitScroll = 3,
        StateScroll = 4,
        StateInitZoomMode = 5,
        StateZoomMode = 6,
    };
    enum ScrollDirection {
        ScrollNext = 0,
        ScrollPrevious = 1,
    };
    static constexpr int WallCount = 4;

    static GameMainLayerRoomNode* create(GameMainLayerRoomDelegate* delegate);
    ~GameMainLayerRoomNode() override;

    // Faces the wall stored in the progress store and builds the four walls.
    void Init();
    void InitRooms();
    // Turns to the next wall (0) or the previous one (any other value); only from Idle, and not
    // while the door's ending plays.
    void Scroll(int direction);
    // Steps the wall shown back; once it is back at the whole wall, the room returns to idle.
    void Back();
    bool IsStateScroll() const { return m_state == StateScroll; }
    // The wall shown plays the door's ending, which nothing may interrupt: only the shown wall is
    // ticked, so a turn would stall it.
    bool IsStateEnding() const;
    void TouchBegan(engine::Touch* touch);
    void TouchMoved(engine::Touch* touch);
    void TouchEnded(engine::Touch* touch);
    void tick(float dt);
    // Draws the walls and any close-up only inside the wall area, across the whole screen width.
    void visit(engine::Renderer& renderer, engine::AffineTransform const& parentToWorld) override;

    // The wall shown.
    GameMainLayerRoomNodeBase* CurrentWall() const;

    void GameMainLayerRoomNodeDelegateTapEvent(int index) override;
    void GameMainLayerRoomNodeDelegateZoomMode(int index) override;
    void GameMainLayerRoomNodeDelegateGetItem(int item) override;
    void GameMainLayerRoomNodeDelegateDeleteItem(int item) override;
    void GameMainLayerRoomNodeDelegatePushKey(int key) override;
    bool GameMainLayerRoomNodeDelegateIsEquipItem(int item) override;
    void GameMainLayerRoomNodeDelegateEventProc(GameMainLayerRoomNodeBase* wall, int code) override;
    void GameMainLayerRoomNodeDelegateSetEnableKey(int key, bool enable) override;
    void GameMainLayerRoomNodeDelegatePlayEnding() override;
    void GameMainLayerRoomNodeDelegateChangeStateToIdle() override;

    std::vector<engine::Ref<GameMainLayerRoomNodeBase>> m_walls;
    engine::Vec2 m_scrollFrom;
    engine::Vec2 m_scrollTo;
    int m_state { StateIdle };
    int m_scrollDirection { -1 };
    int m_currentWall { 0 };
    float m_timer { 0 };
    // Directions of the recent scrolls, oldest first; at most 7.
    std::vector<int> m_scrollHistory;
    GameMainLayerRoomDelegate* m_delegate { nullptr };

private:
    explicit GameMainLayerRoomNode(GameMainLayerRoomDelegate* delegate);

    void tickStateChangeToIdle(float dt);
    void tickStateInitScroll();
    void tickStateScroll(float dt);
    // The turning mark over the wall area, turning the way the room turns.
    void ShowTurnMark(int d);

    // The direction sequence: recorded at the start of a scroll, checked at its end, and reset by
    // tap and zoom hotspots and by wall 4's curtain.
    void ScrollSub(int direction);
    void ScrollEnd();
    void GameMainLayerRoomNodeDelegateTapEventSub(int index);
    void GameMainLayerRoomNodeDelegateZoomModeSub(int index);
    void GameMainLayerRoomNodeDelegateEventProcSub(GameMainLayerRoomNodeBase* wall, int code);
};
