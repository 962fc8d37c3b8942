#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture in memory: rows top to bottom, 4 bytes per pixel (R, G, B, A, straight alpha).
struct Image {
    int width { 0 };
    int height { 0 };
    std::vector<uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t const* pixel(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* pixel(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The largest picture decodePng accepts: the game's biggest atlas is far below both, and a downloaded
// icon may claim any size in its header.
inline constexpr unsigned kMaxPngSide = 4096;
inline constexpr size_t kMaxPngBytes = size_t { 32 } << 20;

// True when a picture of `width` x `height` decodes within the limits above (as RGBA); a refusal is
// logged. Both decoders ask it with the header's size, before any pixel memory is taken.
bool pngWithinLimits(unsigned width, unsigned height);
// Decodes a PNG of any colour type into RGBA, the same bytes in every build: samples as written (no
// gamma or colour profile is applied), 16-bit ones cut to their high byte (see PngDecoding.h). An
// empty image when the data is not a readable PNG, fails a chunk's CRC, or is over the limits above
// (checked from the header, before any pixel memory is taken).
Image decodePng(std::vector<uint8_t> const& data);
Image loadPng(std::string const& path);
enum class PngEncoding {
    // The smallest files: for pictures kept or published, whose bytes may be checked in.
    Compact,
    // Several times faster, for files about twice as large: for screenshots.
    Fast,
};
// Encodes RGBA pixels as a PNG in one pass with fixed settings, so equal pixels give equal bytes.
std::vector<uint8_t> encodePng(Image const& image, PngEncoding encoding = PngEncoding::Compact);
bool savePng(std::string const& path, Image const& image, PngEncoding encoding = PngEncoding::Compact);

}
