#pragma once

#include "engine/render/Image.h"

#include <cstdint>

namespace testing_support {

// A picture whose every byte (all four channels of every pixel) is `value`.
inline engine::Image filledImage(int width, int height, uint8_t value)
{
    engine::Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height * 4, value);
    return image;
}

}
