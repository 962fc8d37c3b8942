/*
 * Names the Drawer3 row of the shared container table; its inherited factory takes no entrance
 * delay.
 */
#pragma once

#include "rooms/closeups/RoomNodeZoomEventContainer.h"

// An empty drawer.
class RoomNodeZoomEventDrawer3 final
    : public RoomNodeZoomEventContainerView<RoomNodeZoomEventDrawer3, RoomNodeZoomEventContainer::Kind::Drawer3> {
    friend RoomNodeZoomEventContainerView;
    using RoomNodeZoomEventContainerView::RoomNodeZoomEventContainerView;
};
