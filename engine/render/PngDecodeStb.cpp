// PNG decoding on stb_image, for the browser build; native tests compile it too, to compare it with libpng.
#include "engine/render/PngDecoding.h"

#include <climits>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace engine::png::stbBackend {

Image decode(std::vector<uint8_t> const& data)
{
    std::optional<std::vector<uint8_t>> stream = canonicalStream(data);
    if (!stream || stream->size() > size_t(INT_MAX))
        return {};
    int const length = static_cast<int>(stream->size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Only the header is read here: a forged size is refused before the pixels are allocated.
    if (!stbi_info_from_memory(stream->data(), length, &width, &height, &channels) || width <= 0 || height <= 0)
        return {};
    if (!pngWithinLimits(unsigned(width), unsigned(height)))
        return {};
    // 16-bit samples come back cut to their high byte, as libpng's strip gives them.
    stbi_uc* pixels = stbi_load_from_memory(stream->data(), length, &width, &height, &channels, 4);
    if (!pixels)
        return {};
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return image;
}

}
