#pragma once

#include "rooms/closeups/RoomNodeZoomEventContainer.h"

// Item 12 lies in it; it opens by itself after its lock, with the wall's delay, and keeps the
// back key usable through its entrance.
class RoomNodeZoomEventDrawer6 final
    : public RoomNodeZoomEventContainerView<RoomNodeZoomEventDrawer6, RoomNodeZoomEventContainer::Kind::Drawer6, ShowDelay::Yes> {
    friend RoomNodeZoomEventContainerView;
    using RoomNodeZoomEventContainerView::RoomNodeZoomEventContainerView;
};
