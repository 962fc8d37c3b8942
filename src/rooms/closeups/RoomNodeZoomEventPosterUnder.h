#pragma once

#include "rooms/closeups/RoomNodeZoomEventPoster.h"

// The lower right poster; item 2, the key of drawer 1, lies behind it.
class RoomNodeZoomEventPosterUnder final : public RoomNodeZoomEventPosterView<RoomNodeZoomEventPosterUnder, RoomNodeZoomEventPoster::Kind::Under> {
    friend RoomNodeZoomEventPosterView;
    using RoomNodeZoomEventPosterView::RoomNodeZoomEventPosterView;
};
