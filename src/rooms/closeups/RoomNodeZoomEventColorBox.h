#pragma once

#include "rooms/closeups/RoomNodeZoomEventContainer.h"

// Only a picture: the hint for the bank box's buttons.
class RoomNodeZoomEventColorBox final
    : public RoomNodeZoomEventContainerView<RoomNodeZoomEventColorBox, RoomNodeZoomEventContainer::Kind::ColorBox> {
    friend RoomNodeZoomEventContainerView;
    using RoomNodeZoomEventContainerView::RoomNodeZoomEventContainerView;
};
