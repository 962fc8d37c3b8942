#pragma once

class RoomNodeZoomEventBase;

// How a close-up view talks to its owner: a wall, or the close-up that hosts it as a nested view.
class RoomNodeZoomEventDelegate {
public:
    virtual ~RoomNodeZoomEventDelegate() = default;

    // The player takes the item; it joins the inventory and the progress store.
    virtual void RoomNodeZoomEventDelegateGetItem(int item) = 0;
    // The item is used up and leaves the inventory.
    virtual void RoomNodeZoomEventDelegateDeleteItem(int item) = 0;
    // As if the game screen's key of that number had been pressed; key 2 closes the view.
    virtual void RoomNodeZoomEventDelegatePushKey(int key) = 0;
    // True when that item is the one selected in the item panel.
    virtual bool RoomNodeZoomEventDelegateIsEquipItem(int item) = 0;
    // A puzzle event of the view; owners tell the views apart by their type.
    virtual void RoomNodeZoomEventDelegateEventProc(RoomNodeZoomEventBase* view, int event) = 0;
    virtual void RoomNodeZoomEventDelegateSetEnableKey(int key, bool enable) = 0;
};
