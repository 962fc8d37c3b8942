#pragma once

#include "engine/render/Image.h"

#include <cstdint>

// How a finished frame reaches a Java image: as the 0xAARRGGBB ints of a TYPE_INT_RGB or
// TYPE_INT_ARGB BufferedImage, written straight into the image's pixels, once per new frame, and
// only where they changed, so that the window puts on the screen only what changed. Where the
// engine says the frame changed since the one the image holds, only that part is looked at.
// The pass over that part stays: the image's pixels live in Java's heap, which native code may
// hold only briefly, so the rasterizer cannot draw into them itself.
namespace frame_hand_over {

// A rectangle of the image: columns [x, x + width), rows [y, y + height); empty when nothing changed.
struct Changed {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(Changed const&) const = default;
};

// Writes `frame` (R, G, B, A bytes, rows top to bottom) into `out`, `width` x `height` ints, rows top
// to bottom, each pixel the frame's pixel under its centre: a plain conversion at the frame's own
// size, the nearest step of the sharp-pixel filter at any other. In each row only the part from the
// first to the last pixel that differs from what `out` holds is written; `changed` gets the
// smallest rectangle that holds every pixel that differed. With
// `since`, a rectangle of frame pixels outside which `out` holds the frame already, only the
// picture's pixels that show it are looked at. False, writing nothing, for an empty frame or size.
bool writeArgb(engine::Image const& frame, uint32_t* out, int width, int height, Changed& changed,
    Changed const* since = nullptr);

}
