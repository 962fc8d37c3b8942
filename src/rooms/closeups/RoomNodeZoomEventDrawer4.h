/*
 * Names the Drawer4 row of the shared container table, whose item is offered only while its flag
 * is exactly 0.
 */
#pragma once

#include "rooms/closeups/RoomNodeZoomEventContainer.h"

// Item 8 lies in it.
class RoomNodeZoomEventDrawer4 final
    : public RoomNodeZoomEventContainerView<RoomNodeZoomEventDrawer4, RoomNodeZoomEventContainer::Kind::Drawer4> {
    friend RoomNodeZoomEventContainerView;
    using RoomNodeZoomEventContainerView::RoomNodeZoomEventContainerView;
};
