/*
 * Checks picture sizes against the PNG limits and moves whole PNG files between disk and memory
 * around decodePng and encodePng.
 */
#include "engine/render/Image.h"

#include "engine/base/Log.h"

#include <fstream>
#include <iterator>

namespace engine {

bool pngWithinLimits(unsigned width, unsigned height)
{
    // The side tests run first, so the product cannot overflow: 4096 x 4096 x 4 is 67108864 bytes
    // and refused, while 4096 x 2048 just fits.
    if (width <= kMaxPngSide && height <= kMaxPngSide && size_t(width) * height * 4 <= kMaxPngBytes)
        return true;
    log("png: refused a %ux%u picture (limits: %u pixels a side, %zu bytes)", width, height, kMaxPngSide, kMaxPngBytes);
    return false;
}

Image loadPng(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return decodePng(data);
}

bool savePng(std::string const& path, Image const& image, PngEncoding encoding)
{
    // Encoded before the file is opened, so a failed encoding does not truncate an existing file.
    std::vector<uint8_t> bytes = encodePng(image, encoding);
    if (bytes.empty())
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}
