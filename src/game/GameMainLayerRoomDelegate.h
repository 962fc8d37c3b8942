#pragma once

// How the room set talks to the game screen that holds it.
class GameMainLayerRoomDelegate {
public:
    virtual ~GameMainLayerRoomDelegate() = default;

    // 0: the room is back at the whole-wall view; 1: the room has zoomed in. Other values mean nothing.
    virtual void GameMainLayerRoomDelegateChangeState(int state) = 0;
    // An item was given or taken by a wall; the progress store and the inventory follow together.
    virtual void GameMainLayerRoomDelegateGetItem(int item) = 0;
    virtual void GameMainLayerRoomDelegateDeleteItem(int item) = 0;
    // A wall or close-up presses one of the screen's keys.
    virtual void GameMainLayerRoomDelegatePushKey(int key) = 0;
    // Whether that item is the one selected in the inventory.
    virtual bool GameMainLayerRoomDelegateIsEquipItem(int item) = 0;
    virtual void GameMainLayerRoomDelegateSetEnableKey(int key, bool enable) = 0;
    // The exit door is open: the screen's ending takes over.
    virtual void GameMainLayerRoomDelegatePlayEnding() = 0;
};
