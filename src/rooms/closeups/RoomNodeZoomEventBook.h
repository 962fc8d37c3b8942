#pragma once

#include "rooms/closeups/RoomNodeZoomEventContainer.h"

// The open book grows out of the wall; it offers nothing and closes through Back only.
class RoomNodeZoomEventBook final
    : public RoomNodeZoomEventContainerView<RoomNodeZoomEventBook, RoomNodeZoomEventContainer::Kind::Book> {
    friend RoomNodeZoomEventContainerView;
    using RoomNodeZoomEventContainerView::RoomNodeZoomEventContainerView;
};
