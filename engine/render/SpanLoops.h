#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace engine {

// Which inner loops the software rasterizer runs: the widest the processor offers (AVX2, else
// SSE2, else plain C++), or a narrower set, to hold one against another. All write the same pixels.
enum class SpanLoops {
    Widest,
    Sse2,
    Portable,
};

// The rasterizer's inner loops over pixels of 4 bytes (R, G, B, A in memory order, straight alpha).
struct SpanFunctions {
    // Writes `count` source pixels over the pixels at `destination`, by the blend of `blendOver`.
    void (*blend)(uint8_t* destination, uint8_t const* source, int count);
    // Writes one colour over `count` pixels at `destination` the same way.
    void (*fill)(uint8_t* destination, uint32_t colour, int count);
    char const* name;
};

// The loops asked for, or the widest narrower set this processor runs.
SpanFunctions const& spanFunctions(SpanLoops wanted);

// A pixel as one 32-bit word, in memory order.
using Pixel = uint32_t;
inline constexpr int kAlphaShift = std::endian::native == std::endian::little ? 24 : 0;
inline constexpr Pixel kAlphaMask = Pixel(255) << kAlphaShift;

inline Pixel loadPixel(uint8_t const* bytes)
{
    Pixel pixel;
    std::memcpy(&pixel, bytes, 4);
    return pixel;
}

inline void storePixel(uint8_t* bytes, Pixel pixel)
{
    std::memcpy(bytes, &pixel, 4);
}

// (source * a + destination * (255 - a)) / 255 rounded, on all four bytes at once: two bytes per
// 16-bit lane, and no lane can carry into the next (255 * 255 + 255 + 128 < 65536). With the
// source's alpha byte set to 255 the alpha byte comes out as a + destination alpha * (255 - a) / 255.
inline Pixel blendOver(Pixel source, Pixel destination, uint32_t a)
{
    constexpr Pixel kLanes = 0x00FF00FF;
    constexpr Pixel kHalf = 0x00800080;
    uint32_t inverse = 255 - a;
    Pixel low = (source & kLanes) * a + (destination & kLanes) * inverse + kHalf;
    Pixel high = ((source >> 8) & kLanes) * a + ((destination >> 8) & kLanes) * inverse + kHalf;
    low = ((low + ((low >> 8) & kLanes)) >> 8) & kLanes;
    high = (high + ((high >> 8) & kLanes)) & ~kLanes;
    return low | high;
}

// Writes one source pixel (straight alpha) over the pixel at `destination`.
inline void shadePixel(uint8_t* destination, Pixel source)
{
    uint32_t a = (source >> kAlphaShift) & 255;
    if (a == 255)
        storePixel(destination, source);
    else if (a != 0)
        storePixel(destination, blendOver(source | kAlphaMask, loadPixel(destination), a));
}

}
