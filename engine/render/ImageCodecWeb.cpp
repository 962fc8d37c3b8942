// PNG decoding and encoding on stb_image and stb_image_write, for the browser build.
#include "engine/render/Image.h"

#include <climits>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {

Image decodePng(std::vector<uint8_t> const& data)
{
    if (data.empty() || data.size() > size_t(INT_MAX))
        return {};
    int const length = static_cast<int>(data.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Only the header is read here: a forged size is refused before the pixels are allocated.
    if (!stbi_info_from_memory(data.data(), length, &width, &height, &channels) || width <= 0 || height <= 0)
        return {};
    if (!pngWithinLimits(unsigned(width), unsigned(height)))
        return {};
    stbi_uc* pixels = stbi_load_from_memory(data.data(), length, &width, &height, &channels, 4);
    if (!pixels)
        return {};
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return image;
}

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
