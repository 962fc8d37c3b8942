#pragma once

#include "rooms/closeups/RoomNodeZoomEventContainer.h"

// Item 10 lies in it while the player does not carry it.
class RoomNodeZoomEventDrawer2 final
    : public RoomNodeZoomEventContainerView<RoomNodeZoomEventDrawer2, RoomNodeZoomEventContainer::Kind::Drawer2> {
    friend RoomNodeZoomEventContainerView;
    using RoomNodeZoomEventContainerView::RoomNodeZoomEventContainerView;
};
