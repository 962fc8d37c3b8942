#include "atlas/MainAtlas.h"

// FIXME: placeholder until the main atlas art lands; a transparent 1024 x 1024 picture.
engine::Image buildMainAtlas()
{
    engine::Image image;
    image.width = 1024;
    image.height = 1024;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    return image;
}
