#pragma once

#include "rooms/closeups/RoomNodeZoomEventPoster.h"

// The lower left poster, the lower right one mirrored; nothing behind it.
class RoomNodeZoomEventPosterUnderLeft final : public RoomNodeZoomEventPosterView<RoomNodeZoomEventPosterUnderLeft, RoomNodeZoomEventPoster::Kind::UnderLeft> {
    friend RoomNodeZoomEventPosterView;
    using RoomNodeZoomEventPosterView::RoomNodeZoomEventPosterView;
};
