#pragma once

#include "rooms/closeups/RoomNodeZoomEventContainer.h"

// Item 1 lies in it until taken; it closes through Back only.
class RoomNodeZoomEventGarbageCan final
    : public RoomNodeZoomEventContainerView<RoomNodeZoomEventGarbageCan, RoomNodeZoomEventContainer::Kind::GarbageCan> {
    friend RoomNodeZoomEventContainerView;
    using RoomNodeZoomEventContainerView::RoomNodeZoomEventContainerView;
};
