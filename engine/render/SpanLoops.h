#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

// Which inner loops the software rasterizer runs: the widest the processor offers (AVX2, else
// SSE2, else plain C++; in a browser build compiled for WebAssembly SIMD, its 128-bit loops), or a
// narrower set, to hold one against another. All write the same pixels.
enum class SpanLoops {
    Widest,
    Sse2,
    Portable,
};

// Bilinear filtering works in 7-bit weights: a weight w of 0 to 128 takes w/128 of the second
// texel, and 128 - w of the first.
inline constexpr int kWeightBits = 7;
inline constexpr int kWeightOne = 1 << kWeightBits;

// Whether texels are premultiplied by their alpha on their way into a bilinear blend (their
// picture has some that are not opaque) or go in as they are (every one is opaque).
enum class Premultiply {
    No,
    Yes,
};

// The rasterizer's inner loops over pixels of 4 bytes (R, G, B, A in memory order). Texels and
// nearest samples have straight alpha; bilinear samples come out premultiplied.
struct SpanFunctions {
    // Writes `count` source pixels (straight alpha) over the pixels at `destination`, by the blend
    // of `blendOver`.
    void (*blend)(uint8_t* destination, uint8_t const* source, int count);
    // `blend` over `rows` rows, each a stride further on in the destination and the source.
    void (*blendRect)(uint8_t* destination, ptrdiff_t destinationStride, uint8_t const* source, ptrdiff_t sourceStride, int count, int rows);
    // Copies `count` pixels over `rows` rows the same way, for sources known to be opaque.
    void (*copyRect)(uint8_t* destination, ptrdiff_t destinationStride, uint8_t const* source, ptrdiff_t sourceStride, int count, int rows);
    // Writes one colour over `count` pixels at `destination` the same way.
    void (*fill)(uint8_t* destination, uint32_t colour, int count);
    // span[i] = texel columns[i] of the row of `width` texels at `texels`: a texel row sampled at
    // any scale.
    void (*gather)(uint8_t* span, uint8_t const* texels, int width, int32_t const* columns, int count);
    // Multiplies every channel of `count` texels by `factors` (R, G, B, A; each product divided by
    // 255, rounded), as a tint and an opacity do.
    void (*modulate)(uint8_t* span, int count, uint16_t const* factors);
    // The first half of a bilinear blend: texel column i of two rows, top * (128 - weight) +
    // bottom * weight, per channel, into four 16-bit lanes at rows[4 i] (premultiplied first when
    // asked: channel * alpha / 255, rounded, alpha kept).
    void (*blendRows)(uint16_t* rows, uint8_t const* top, uint8_t const* bottom, int count, int weight, Premultiply premultiply);
    // The second half: pixel i blends the columns offsets[i] and offsets[i] + 1 of `rows` with
    // weights[8 i .. 8 i + 7] (128 - w and w, four times), rounds away the 14 bits of weight and
    // writes a premultiplied pixel to span[i].
    void (*blendColumns)(uint8_t* span, uint16_t const* rows, int32_t const* offsets, int16_t const* weights, int count);
    // Writes `count` premultiplied pixels over the pixels at `destination`:
    // destination = source + destination * (255 - source alpha) / 255, rounded.
    void (*blendPremultiplied)(uint8_t* destination, uint8_t const* source, int count);
    // destination[i] = pixel i as 0xAARRGGBB (the int pixels of Java's pictures), for `count`
    // pixels of `source`.
    void (*toArgb)(uint32_t* destination, uint8_t const* source, int count);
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

// x / 255 rounded to the nearest integer, exact for 0 <= x <= 65535.
inline uint32_t div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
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
