// PNG encoding on stb_image_write, for the browser build (the decoder is in PngDecodeStb.cpp).
#include "engine/render/Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {

namespace {

void appendToBytes(void* context, void* data, int size)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    auto* begin = static_cast<uint8_t const*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}

std::vector<uint8_t> encodePng(Image const& image, PngEncoding encoding)
{
    if (image.empty())
        return {};
    // The writer's settings are globals: set for every call, so equal pixels give equal bytes. Fast
    // takes one filter ("up", which suits the repeated rows of scaled pixel art) and light compression.
    stbi_write_png_compression_level = encoding == PngEncoding::Fast ? 1 : 9;
    stbi_write_force_png_filter = encoding == PngEncoding::Fast ? 2 : -1;
    std::vector<uint8_t> bytes;
    if (!stbi_write_png_to_func(appendToBytes, &bytes, image.width, image.height, 4, image.pixels.data(), image.width * 4))
        return {};
    return bytes;
}

}
