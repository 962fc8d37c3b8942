#pragma once

#include "game/GameMainLayerRoomNodeBase.h"

namespace engine {
class Sprite;
}

// Wall 4: four posters in two columns, the curtain, item 6 high on the wall, and the panel behind
// the curtain. With the curtain open, the room set watches the walls being walked in one order and
// then enables the back key on this wall; pressing it reveals the panel and drops item 15. While a
// poster is open, a tap on another poster switches straight to it.
//
// Curtain (flag 14) | a curtain tap      | what moves it on
// 0 closed          | opens it -> 1      |
// 1 open            | closes it -> 0     | the room set: direction walk complete -> 2
// 2 walk complete   | nothing            | Back in the whole-wall view -> 3; the room set -> 1
// 3 panel revealed  | nothing            | 0.5 s later item 15 drops (flag 25 = 1)
// "Nothing" means the curtain's hotspot is off, as it is too while flag 26 is 1 (revealed), so
// such a tap reaches neither the curtain nor the room set's restart of the walk.
class GameMainLayerRoomNode4 : public GameMainLayerRoomNodeBase {
public:
    enum TapId {
        TapCurtain = 5,
    };
    enum ZoomEventId {
        ZoomEventPosterUpper = 1,
        ZoomEventPosterUnder = 2,
        ZoomEventPosterUpperLeft = 3,
        ZoomEventPosterUnderLeft = 4,
    };
    enum Curtain {
        CurtainClosed = 0,
        CurtainOpen = 1,
        CurtainWalked = 2,
        CurtainRevealed = 3,
    };

    static GameMainLayerRoomNode4* create(GameMainLayerRoomNodeDelegate* delegate);

    // In the whole-wall view with the walk complete, reveals the panel and returns false;
    // otherwise the base's step back.
    bool Back() override;
    // Keeps the back key on after stepping out of a zoom while the walk is complete.
    void ChangedToStateIdle() override;
    void Init() override;
    // A tap on another poster while one is open opens that one in its place.
    void TouchBeganStateZoomEvent(engine::Touch* touch) override;
    void Tap(int id) override;
    void ZoomEvent(int id) override;
    void GetItemProc(int id) override;
    // The curtain takes no taps once the walk is complete or the panel revealed.
    bool IsEnableClickEvent(int id) override;

    // Item 15 drops behind the curtain and can be picked up; the target of the reveal's delay.
    void ShowSwitch();
    // The curtain picture follows flag 14: closed at 0, open otherwise.
    void UpdateCurtain();

    engine::Sprite* m_item6Mark { nullptr };
    engine::Sprite* m_behindCurtainSprite { nullptr };
    engine::Sprite* m_curtainSprite { nullptr };
    engine::Sprite* m_item15Sprite { nullptr };

private:
    using GameMainLayerRoomNodeBase::GameMainLayerRoomNodeBase;
    void RevealPanel();
    void TapCurtainProc();
};
