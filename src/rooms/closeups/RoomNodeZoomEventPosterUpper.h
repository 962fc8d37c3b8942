#pragma once

#include "rooms/closeups/RoomNodeZoomEventPoster.h"

// The upper right poster; item 3, a coin, lies behind it.
class RoomNodeZoomEventPosterUpper final : public RoomNodeZoomEventPosterView<RoomNodeZoomEventPosterUpper, RoomNodeZoomEventPoster::Kind::Upper> {
    friend RoomNodeZoomEventPosterView;
    using RoomNodeZoomEventPosterView::RoomNodeZoomEventPosterView;
};
