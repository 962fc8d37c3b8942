#pragma once

class GameMainLayerRoomNodeBase;

// How a wall talks to the room set that holds it.
class GameMainLayerRoomNodeDelegate {
public:
    virtual ~GameMainLayerRoomNodeDelegate() = default;

    // A tap hotspot at that index of the wall's list was hit.
    virtual void GameMainLayerRoomNodeDelegateTapEvent(int index) = 0;
    // A zoom hotspot at that index was hit; the room set answers by calling the wall's `ZoomMode`.
    virtual void GameMainLayerRoomNodeDelegateZoomMode(int index) = 0;
    virtual void GameMainLayerRoomNodeDelegateGetItem(int item) = 0;
    virtual void GameMainLayerRoomNodeDelegateDeleteItem(int item) = 0;
    virtual void GameMainLayerRoomNodeDelegatePushKey(int key) = 0;
    virtual bool GameMainLayerRoomNodeDelegateIsEquipItem(int item) = 0;
    virtual void GameMainLayerRoomNodeDelegateEventProc(GameMainLayerRoomNodeBase* wall, int code) = 0;
    virtual void GameMainLayerRoomNodeDelegateSetEnableKey(int key, bool enable) = 0;
    // The exit door is open: the game screen's ending takes over.
    virtual void GameMainLayerRoomNodeDelegatePlayEnding() = 0;
    virtual void GameMainLayerRoomNodeDelegateChangeStateToIdle() = 0;
};
