#pragma once

#include "engine/render/Image.h"

#include <cstdint>

// How a finished frame reaches a Java image: as the 0xAARRGGBB ints of a TYPE_INT_RGB or
// TYPE_INT_ARGB BufferedImage, written straight into the image's pixels, once per new frame.
// FIXME: the rasterizer draws R, G, B, A bytes, so this is one more pass over every pixel; a
// rasterizer that wrote 0xAARRGGBB into the image itself would leave only the nearest step here.
namespace frame_hand_over {

// Writes `frame` (R, G, B, A bytes, rows top to bottom) into `out`, `width` x `height` ints, rows top
// to bottom, each pixel the frame's pixel under its centre: a plain conversion at the frame's own
// size, the nearest step of the sharp-pixel filter at any other. False, writing nothing, for an empty
// frame or size.
bool writeArgb(engine::Image const& frame, uint32_t* out, int width, int height);

}
