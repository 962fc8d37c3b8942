#pragma once

#include "rooms/closeups/RoomNodeZoomEventPoster.h"

// The upper left poster, the upper right one mirrored; nothing behind it.
class RoomNodeZoomEventPosterUpperLeft final : public RoomNodeZoomEventPosterView<RoomNodeZoomEventPosterUpperLeft, RoomNodeZoomEventPoster::Kind::UpperLeft> {
    friend RoomNodeZoomEventPosterView;
    using RoomNodeZoomEventPosterView::RoomNodeZoomEventPosterView;
};
