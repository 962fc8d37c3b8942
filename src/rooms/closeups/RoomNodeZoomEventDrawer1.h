#pragma once

#include "rooms/closeups/RoomNodeZoomEventContainer.h"

// Item 7 lies in it; the wall opens it half a second late when its key was just used.
class RoomNodeZoomEventDrawer1 final
    : public RoomNodeZoomEventContainerView<RoomNodeZoomEventDrawer1, RoomNodeZoomEventContainer::Kind::Drawer1, ShowDelay::Yes> {
    friend RoomNodeZoomEventContainerView;
    using RoomNodeZoomEventContainerView::RoomNodeZoomEventContainerView;
};
