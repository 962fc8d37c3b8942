/*
 * Blends, copies, fills, tints, resamples and reorders spans of four-byte pixels, with one set of
 * functions for each instruction set. The portable functions define the results; the vector ones
 * handle whole vectors and hand the last few pixels to a narrower loop. The lane structs wrap one
 * vector type each and are the template arguments of the shared loops, so a blend or fill is
 * written once. Scaling takes two steps: a row blend writes 16-bit sums, which a column blend then
 * reads and brings back to bytes. Callers reach all this through `spanFunctions`, which returns
 * one of the constant tables.
 */
#include "engine/render/SpanLoops.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
// SSE2 belongs to the x86-64 baseline, so its functions need no target attribute, while each AVX2
// function has to carry its own.
#define ESCAPE_SPAN_LOOPS_X86 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
// Where neither macro is defined, `#if` reads both as 0: the vector sections drop out and the
// portable table alone remains.
#define ESCAPE_SPAN_LOOPS_WASM 1
#endif

namespace engine {

namespace {

// The portable loops are the definition: every vector loop below writes exactly what they write.
// They work on bytes, so they hold on any byte order.

void blendPortable(uint8_t* destination, uint8_t const* source, int count)
{
    // A count of 0 runs no step, so the vector loops can pass on their remainder without testing
    // whether there is one.
    for (int index = 0; index < count; ++index, destination += 4, source += 4)
        shadePixel(destination, loadPixel(source));
}

// Strides are in bytes and signed, so rows may have padding between them or run upwards.
// `blendPortable` advances its own copies of the pointers, which is why the stride here is added
// to the start of the row and not to its end.
void blendRectPortable(uint8_t* destination, ptrdiff_t destinationStride, uint8_t const* source, ptrdiff_t sourceStride, int count, int rows)
{
    for (int row = 0; row < rows; ++row, destination += destinationStride, source += sourceStride)
        blendPortable(destination, source, count);
}

// Source and destination rows must not overlap, as `memcpy` requires, and `count` must not be
// negative: cast to `size_t` it would become an enormous length.
void copyRectPortable(uint8_t* destination, ptrdiff_t destinationStride, uint8_t const* source, ptrdiff_t sourceStride, int count, int rows)
{
    for (int row = 0; row < rows; ++row, destination += destinationStride, source += sourceStride)
        std::memcpy(destination, source, static_cast<size_t>(count) * 4);
}

// The alpha of the colour is the same for the whole span, so the choice between storing, blending
// and doing nothing is made once, outside the loops.
void fillPortable(uint8_t* destination, uint32_t colour, int count)
{
    uint32_t a = (colour >> kAlphaShift) & 255;
    if (a == 255) {
        for (int index = 0; index < count; ++index, destination += 4)
            storePixel(destination, colour);
    } else if (a != 0) {
        // The colour goes in with its alpha byte set to 255 and its real alpha passed apart as the
        // weight. The alpha channel is then mixed by the same rule as the colours.
        for (int index = 0; index < count; ++index, destination += 4)
            storePixel(destination, blendOver(colour | kAlphaMask, loadPixel(destination), a));
    }
}

// The unnamed parameter is the row width, which the vector versions need to tell whether a wide
// load stays inside the row. Here each texel is fetched alone, so it is enough that every column
// lies within the row; a negative one would turn into a huge offset.
void gatherPortable(uint8_t* span, uint8_t const* texels, int, int32_t const* columns, int count)
{
    for (int index = 0; index < count; ++index)
        std::memcpy(span + index * 4, texels + static_cast<size_t>(columns[index]) * 4, 4);
}

// There are four factors, one per channel, picked by the low two bits of the byte index. A factor
// of 255 leaves a byte as it is; 128 turns 200 into 25600 / 255, rounded to 100. Factors must not
// exceed 255, or the products would no longer fit the 16-bit lanes of the vector versions.
void modulatePortable(uint8_t* span, int count, uint16_t const* factors)
{
    for (int index = 0; index < count * 4; ++index)
        span[index] = static_cast<uint8_t>(div255(span[index] * uint32_t(factors[index & 3])));
}

// Mixes two texel rows vertically, `weight` being the share of the bottom one. The sums are stored
// without shifting the weight scale off again, so no precision is lost before
// `blendColumnsPortable` rounds once for both directions.
void blendRowsPortable(uint16_t* rows, uint8_t const* top, uint8_t const* bottom, int count, int weight, Premultiply premultiply)
{
    uint32_t upper = uint32_t(kWeightOne - weight), lower = uint32_t(weight);
    for (int index = 0; index < count; ++index, top += 4, bottom += 4, rows += 4)
        for (int channel = 0; channel < 4; ++channel) {
            uint32_t t = top[channel], b = bottom[channel];
            // Colours are multiplied by their own alpha before the mix, so that a transparent
            // texel adds none of its colour to its neighbours: a red of 200 at alpha 0 counts as
            // 0. Alpha itself, channel 3, is left alone.
            if (premultiply == Premultiply::Yes && channel < 3) {
                t = div255(t * top[3]);
                b = div255(b * bottom[3]);
            }
            rows[channel] = static_cast<uint16_t>(t * upper + b * lower);
        }
}

// Mixes horizontally what a row blend wrote. Each offset counts pixels in `rows`, and that pixel
// and the next are both read, so `rows` must reach one pixel past the largest offset. Each output
// pixel has eight weights, a left and right pair for each channel, laid out as the multiply-add
// instructions of the vector versions take them.
void blendColumnsPortable(uint8_t* span, uint16_t const* rows, int32_t const* offsets, int16_t const* weights, int count)
{
    // Half of the divisor, so that the shift rounds to nearest. The shift is twice `kWeightBits`
    // because the row values already carry one weight scale and the column weights bring a second.
    constexpr int kRound = 1 << (2 * kWeightBits - 1);
    for (int index = 0; index < count; ++index, span += 4, weights += 8) {
        uint16_t const* left = rows + static_cast<size_t>(offsets[index]) * 4;
        for (int channel = 0; channel < 4; ++channel) {
            int32_t sum = left[channel] * weights[2 * channel] + left[4 + channel] * weights[2 * channel + 1];
            span[channel] = static_cast<uint8_t>((sum + kRound) >> (2 * kWeightBits));
        }
    }
}

// Builds each word by shifts, so the value is the same on any byte order: the bytes 0x10, 0x20,
// 0x30, 0x40 become 0x40102030.
void toArgbPortable(uint32_t* destination, uint8_t const* source, int count)
{
    for (int index = 0; index < count; ++index, source += 4)
        destination[index] = uint32_t(source[3]) << 24 | uint32_t(source[0]) << 16 | uint32_t(source[1]) << 8 | source[2];
}

// The source colours already contain their alpha, so only the destination is scaled. No channel
// may be greater than its alpha: then the source adds at most alpha and the destination at most
// 255 - alpha, and the sum fits a byte. For example 100 at alpha 128 over 200 gives 100 + 200 *
// 127 / 255 = 100 + 100 = 200.
void blendPremultipliedPortable(uint8_t* destination, uint8_t const* source, int count)
{
    for (int index = 0; index < count; ++index, destination += 4, source += 4) {
        uint32_t inverse = 255u - source[3];
        // Opaque pixels are copied whole; at an inverse of 255 the source is fully transparent and
        // the destination is not written at all.
        if (inverse == 0)
            std::memcpy(destination, source, 4);
        else if (inverse != 255)
            for (int channel = 0; channel < 4; ++channel)
                destination[channel] = static_cast<uint8_t>(source[channel] + div255(destination[channel] * inverse));
    }
}

#if ESCAPE_SPAN_LOOPS_X86

// The same integer arithmetic as the portable loops, per 16-bit lane: every product and sum stays
// below 65536, so the lanes hold the exact values and the pixels come out the same.
// Pixels of alpha 0 and 255 come out as the destination and the source unchanged.
struct Sse2Lanes {
    using Vector = __m128i;
    // The unaligned forms of load and store are used because a span may begin at any pixel, not
    // just on a 16-byte boundary.
    static void load(__m128i& v, uint8_t const* p) { v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p)); }
    static void store(uint8_t* p, __m128i const& v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static void splat(__m128i& v, uint32_t value) { v = _mm_set1_epi32(int(value)); }
    // A byte mask of the pixels whose alpha byte is that of `compared` (`kAll` when every one is):
    // all opaque, the source goes through as it is; all transparent, the destination stays.
    static int alphaMask(__m128i const& source, __m128i const& compared)
    {
        // The masking clears the colour bytes, so `compared` must hold nothing outside the alpha
        // bytes either, or no pixel would ever match.
        return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(source, _mm_set1_epi32(int(kAlphaMask))), compared));
    }
    // The mask has one bit for each of the 16 bytes.
    static constexpr int kAll = 0xFFFF;
    static void zero(__m128i& v) { v = _mm_setzero_si128(); }
    // The source alpha of each pixel in all four 16-bit lanes of its channels, low and high pixels.
    static void alphas(__m128i const& source, __m128i& low, __m128i& high)
    {
        // The shift leaves alpha in the lower 16-bit lane of each pixel, the OR copies it to the
        // upper one, and the unpacks double each pixel to four lanes. `low` then covers pixels 0
        // and 1 and `high` pixels 2 and 3, the same split as the byte unpacks in the blends.
        __m128i alpha = _mm_srli_epi32(source, 24);
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        low = _mm_unpacklo_epi32(alpha, alpha);
        high = _mm_unpackhi_epi32(alpha, alpha);
    }
    // Setting the source alpha byte to 255 lets one formula serve all four channels. With alpha
    // 128 over a destination alpha of 64, the alpha lane gives (255 * 128 + 64 * 127) / 255,
    // rounded to 160. The real alpha must therefore be read from `source`, not from
    // `opaqueSource`.
    static void blend(__m128i& out, __m128i const& source, __m128i const& destination)
    {
        __m128i const zero = _mm_setzero_si128();
        __m128i alphaLow, alphaHigh;
        alphas(source, alphaLow, alphaHigh);
        __m128i opaqueSource = _mm_or_si128(source, _mm_set1_epi32(int(kAlphaMask)));
        __m128i low = half(_mm_unpacklo_epi8(opaqueSource, zero), _mm_unpacklo_epi8(destination, zero), alphaLow);
        __m128i high = half(_mm_unpackhi_epi8(opaqueSource, zero), _mm_unpackhi_epi8(destination, zero), alphaHigh);
        out = _mm_packus_epi16(low, high);
    }
    // Scales only the destination and adds the source as it stands. As in the portable loop,
    // channels no greater than their alpha keep each sum within 255, so the saturating pack
    // changes nothing.
    static void blendPremultiplied(__m128i& out, __m128i const& source, __m128i const& destination)
    {
        __m128i const zero = _mm_setzero_si128();
        __m128i alphaLow, alphaHigh;
        alphas(source, alphaLow, alphaHigh);
        __m128i const all = _mm_set1_epi16(255);
        __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(source, zero), div255(_mm_mullo_epi16(_mm_unpacklo_epi8(destination, zero), _mm_sub_epi16(all, alphaLow))));
        __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(source, zero), div255(_mm_mullo_epi16(_mm_unpackhi_epi8(destination, zero), _mm_sub_epi16(all, alphaHigh))));
        out = _mm_packus_epi16(low, high);
    }
    // (x + 128) * 257 / 65536 is ((x + 128) + (x + 128) / 256) / 256 for every 16-bit x + 128,
    // the rounded x / 255, in two instructions.
    static __m128i div255(__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257)); }
    // Weighs source against destination with weights that add up to 255, so the sum is at most 255
    // * 255 = 65025. Even with the 128 that `div255` adds it is 65153, which still fits an
    // unsigned 16-bit lane.
    static __m128i half(__m128i source, __m128i destination, __m128i alpha)
    {
        __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
        return div255(_mm_add_epi16(_mm_mullo_epi16(source, alpha), _mm_mullo_epi16(destination, inverse)));
    }
    // `factors` holds the four channel factors twice, once for each of the two pixels in a half,
    // so the same vector serves the low and the high pixels.
    static void modulate(__m128i& v, __m128i const& factors)
    {
        __m128i const zero = _mm_setzero_si128();
        __m128i low = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), factors));
        __m128i high = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), factors));
        v = _mm_packus_epi16(low, high);
    }
};

// The operations of `Sse2Lanes` on eight pixels. Every method names its target itself, because the
// file as a whole is compiled for the baseline. The shared loops depend on the names and
// parameters being the same in each lane struct.
struct Avx2Lanes {
    using Vector = __m256i;
    __attribute__((target("avx2"))) static void load(__m256i& v, uint8_t const* p) { v = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(p)); }
    __attribute__((target("avx2"))) static void store(uint8_t* p, __m256i const& v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    __attribute__((target("avx2"))) static void splat(__m256i& v, uint32_t value) { v = _mm256_set1_epi32(int(value)); }
    __attribute__((target("avx2"))) static int alphaMask(__m256i const& source, __m256i const& compared)
    {
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(source, _mm256_set1_epi32(int(kAlphaMask))), compared));
    }
    // All 32 bits of the byte mask set, which is -1 as an int.
    static constexpr int kAll = -1;
    __attribute__((target("avx2"))) static void zero(__m256i& v) { v = _mm256_setzero_si256(); }
    // One byte shuffle each: the alpha bytes of the pixels that the unpacks below widen.
    __attribute__((target("avx2"))) static void alphas(__m256i const& source, __m256i& low, __m256i& high)
    {
        // The shuffle works within each 128-bit half, so the pattern appears twice. Indices 3 and
        // 7 are the alpha bytes of the first two pixels of a half, and -1 writes a zero that makes
        // each alpha a 16-bit value.
        __m256i const lowAlphas = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7,
            -1, 7, -1, 7, -1);
        // The same for the last two pixels of each half, whose alphas are bytes 11 and 15.
        __m256i const highAlphas = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11, -1, 11, -1, 11,
            -1, 15, -1, 15, -1, 15, -1, 15, -1);
        low = _mm256_shuffle_epi8(source, lowAlphas);
        high = _mm256_shuffle_epi8(source, highAlphas);
    }
    // The unpacks work within 128-bit halves, so `low` holds pixels 0, 1, 4, 5 and `high` holds 2,
    // 3, 6, 7. The pack works within halves too and puts them back in order, so no permutation is
    // needed; replacing just one of the two by a cross-half instruction would scramble the pixels.
    __attribute__((target("avx2"))) static void blend(__m256i& out, __m256i const& source, __m256i const& destination)
    {
        __m256i const zero = _mm256_setzero_si256();
        __m256i alphaLow, alphaHigh;
        alphas(source, alphaLow, alphaHigh);
        __m256i opaqueSource = _mm256_or_si256(source, _mm256_set1_epi32(int(kAlphaMask)));
        __m256i low = half(_mm256_unpacklo_epi8(opaqueSource, zero), _mm256_unpacklo_epi8(destination, zero), alphaLow);
        __m256i high = half(_mm256_unpackhi_epi8(opaqueSource, zero), _mm256_unpackhi_epi8(destination, zero), alphaHigh);
        out = _mm256_packus_epi16(low, high);
    }
    // Has the same precondition as the SSE2 version: no source channel above its alpha.
    __attribute__((target("avx2"))) static void blendPremultiplied(__m256i& out, __m256i const& source, __m256i const& destination)
    {
        __m256i const zero = _mm256_setzero_si256();
        __m256i alphaLow, alphaHigh;
        alphas(source, alphaLow, alphaHigh);
        __m256i const all = _mm256_set1_epi16(255);
        __m256i low = _mm256_add_epi16(_mm256_unpacklo_epi8(source, zero),
            div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(destination, zero), _mm256_sub_epi16(all, alphaLow))));
        __m256i high = _mm256_add_epi16(_mm256_unpackhi_epi8(source, zero),
            div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(destination, zero), _mm256_sub_epi16(all, alphaHigh))));
        out = _mm256_packus_epi16(low, high);
    }
    // `x` must not exceed 65407, or adding 128 would wrap; the products and weighted sums passed
    // in stay at or below 65025.
    __attribute__((target("avx2"))) static __m256i div255(__m256i x)
    {
        return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
    }
    __attribute__((target("avx2"))) static __m256i half(__m256i source, __m256i destination, __m256i alpha)
    {
        __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
        return div255(_mm256_add_epi16(_mm256_mullo_epi16(source, alpha), _mm256_mullo_epi16(destination, inverse)));
    }
    // Here `factors` holds the four channel factors four times, twice in each 128-bit half.
    __attribute__((target("avx2"))) static void modulate(__m256i& v, __m256i const& factors)
    {
        __m256i const zero = _mm256_setzero_si256();
        __m256i low = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), factors));
        __m256i high = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), factors));
        v = _mm256_packus_epi16(low, high);
    }
};

#endif

#if ESCAPE_SPAN_LOOPS_X86 || ESCAPE_SPAN_LOOPS_WASM

// The lanes take and give vectors by reference: the shared loops below carry no target of their
// own, and a vector passed by value between functions of different targets would change the
// calling convention (which clang refuses). Flattened into the AVX2 entry points, they compile to
// AVX2 there.

// Which blend a shared loop runs: straight-alpha sources, or premultiplied ones.
enum class Source {
    // Colours are independent of alpha and are weighed by it during the blend.
    Straight,
    // Colours have been multiplied by alpha beforehand, so the blend adds them unweighted.
    Premultiplied,
};

// Whole vectors first; the last few pixels go through the portable loop, which blends alike.
// A vector of opaque sources is stored as it is, one of transparent sources (all zero, when
// premultiplied) leaves the destination.
template<typename L, Source S>
inline void blendVectors(uint8_t* destination, uint8_t const* source, int count)
{
    using Vector = typename L::Vector;
    // Four pixels for a 128-bit vector, eight for a 256-bit one.
    constexpr int kPixels = sizeof(Vector) / 4;
    Vector opaque, transparent, s, d;
    L::splat(opaque, kAlphaMask);
    L::zero(transparent);
    int index = 0;
    for (; index + kPixels <= count; index += kPixels, destination += 4 * kPixels, source += 4 * kPixels) {
        L::load(s, source);
        // Both uniform cases are tested before the destination is loaded, so opaque and empty
        // stretches cost no read of it.
        if (L::alphaMask(s, opaque) == L::kAll) {
            L::store(destination, s);
            // The pointers advance in the loop header, so `continue` still moves them on.
            continue;
        }
        if (L::alphaMask(s, transparent) == L::kAll)
            continue;
        L::load(d, destination);
        // `d` is passed both as output and as destination, by reference. The blends must therefore
        // write `out` only as their last step, after everything has been read from `destination`.
        if constexpr (S == Source::Straight)
            L::blend(d, s, d);
        else
            L::blendPremultiplied(d, s, d);
        L::store(destination, d);
    }
    // The pointers now stand at the first pixel not yet handled, and fewer than `kPixels` remain.
    if constexpr (S == Source::Straight)
        blendPortable(destination, source, count - index);
    else
        blendPremultipliedPortable(destination, source, count - index);
}

// Fills with the same three cases as `fillPortable`. The colour is spread over a vector once, so a
// translucent fill is a blend with a constant source.
template<typename L>
inline void fillVectors(uint8_t* destination, uint32_t colour, int count)
{
    using Vector = typename L::Vector;
    constexpr int kPixels = sizeof(Vector) / 4;
    uint32_t a = (colour >> kAlphaShift) & 255;
    // Nothing is visible at alpha 0, so the destination is neither read nor written.
    if (a == 0)
        return;
    Vector s, d;
    L::splat(s, colour);
    int index = 0;
    if (a == 255) {
        for (; index + kPixels <= count; index += kPixels, destination += 4 * kPixels)
            L::store(destination, s);
    } else {
        for (; index + kPixels <= count; index += kPixels, destination += 4 * kPixels) {
            L::load(d, destination);
            L::blend(d, s, d);
            L::store(destination, d);
        }
    }
    // The tail takes the full colour again, since `fillPortable` works out the alpha case for
    // itself.
    fillPortable(destination, colour, count - index);
}

// Rows of whole vectors, the rest of each row by memcpy.
template<typename L>
inline void copyRectVectors(uint8_t* destination, ptrdiff_t destinationStride, uint8_t const* source, ptrdiff_t sourceStride, int count, int rows)
{
    using Vector = typename L::Vector;
    constexpr int kPixels = sizeof(Vector) / 4;
    Vector v;
    for (int row = 0; row < rows; ++row, destination += destinationStride, source += sourceStride) {
        int index = 0;
        // The row pointers stay at the start of the row and are indexed, so that adding the stride
        // reaches the next row. No vector runs past `count`, which keeps padding or neighbouring
        // pixels between rows untouched.
        for (; index + kPixels <= count; index += kPixels) {
            L::load(v, source + index * 4);
            L::store(destination + index * 4, v);
        }
        // When `count` is a multiple of the vector size this copies zero bytes.
        std::memcpy(destination + index * 4, source + index * 4, static_cast<size_t>(count - index) * 4);
    }
}

// Whole vectors only; the caller takes the rest.
template<typename L>
inline void modulateVectors(uint8_t* span, int count, typename L::Vector const& factors)
{
    using Vector = typename L::Vector;
    constexpr int kPixels = sizeof(Vector) / 4;
    Vector v;
    // `span` is advanced only in this function's own copy, so the caller has to work out again
    // where the whole vectors ended.
    for (int index = 0; index + kPixels <= count; index += kPixels, span += 4 * kPixels) {
        L::load(v, span);
        L::modulate(v, factors);
        L::store(span, v);
    }
}

#endif

#if ESCAPE_SPAN_LOOPS_X86

void toArgbSse2(uint32_t* destination, uint8_t const* source, int count)
{
    // Red and blue trade places: bytes 0 and 2 of each little-endian word.
    __m128i const greenAlpha = _mm_set1_epi32(int(0xFF00FF00u));
    int index = 0;
    for (; index + 4 <= count; index += 4, source += 16) {
        __m128i pixels = _mm_loadu_si128(reinterpret_cast<__m128i const*>(source));
        // `andnot` inverts its first operand, so this keeps the red and blue bytes. The pixel
        // bytes 0x10, 0x20, 0x30, 0x40 load as 0x40302010, and 0x00300010 is left here; the two
        // shifts make it 0x00100030, and with green and alpha put back the word is 0x40102030.
        __m128i redBlue = _mm_andnot_si128(greenAlpha, pixels);
        __m128i swapped = _mm_or_si128(_mm_slli_epi32(redBlue, 16), _mm_srli_epi32(redBlue, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + index), _mm_or_si128(_mm_and_si128(pixels, greenAlpha), swapped));
    }
    // `source` was advanced in the loop but `destination` was not, hence the index on one of them
    // only.
    toArgbPortable(destination + index, source, count - index);
}

void blendSse2(uint8_t* destination, uint8_t const* source, int count)
{
    blendVectors<Sse2Lanes, Source::Straight>(destination, source, count);
}

// Each row ends with its own portable tail, so no vector reaches from one row into the next.
void blendRectSse2(uint8_t* destination, ptrdiff_t destinationStride, uint8_t const* source, ptrdiff_t sourceStride, int count, int rows)
{
    for (int row = 0; row < rows; ++row, destination += destinationStride, source += sourceStride)
        blendVectors<Sse2Lanes, Source::Straight>(destination, source, count);
}

void copyRectSse2(uint8_t* destination, ptrdiff_t destinationStride, uint8_t const* source, ptrdiff_t sourceStride, int count, int rows)
{
    copyRectVectors<Sse2Lanes>(destination, destinationStride, source, sourceStride, count, rows);
}

void fillSse2(uint8_t* destination, uint32_t colour, int count)
{
    fillVectors<Sse2Lanes>(destination, colour, count);
}

void blendPremultipliedSse2(uint8_t* destination, uint8_t const* source, int count)
{
    blendVectors<Sse2Lanes, Source::Premultiplied>(destination, source, count);
}

void modulateSse2(uint8_t* span, int count, uint16_t const* factors)
{
    // The four factors twice over, for the two pixels that each half of `Sse2Lanes::modulate`
    // widens. The casts to `short` only satisfy the intrinsic's signature.
    __m128i f = _mm_setr_epi16(short(factors[0]), short(factors[1]), short(factors[2]), short(factors[3]), short(factors[0]),
        short(factors[1]), short(factors[2]), short(factors[3]));
    modulateVectors<Sse2Lanes>(span, count, f);
    // The number of pixels that `modulateVectors` took: of 10 pixels it does 8, and the remaining
    // 2 go to the portable loop. The mask must match the vector's pixel count.
    int done = count & ~3;
    modulatePortable(span + done * 4, count - done, factors);
}

// Four 8-bit channels of two texels as 16-bit lanes, premultiplied when asked.
inline __m128i widenSse2(__m128i bytes, Premultiply premultiply)
{
    __m128i wide = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
    if (premultiply == Premultiply::No)
        return wide;
    // The control 0xFF picks lane 3 four times in each half, which spreads each texel's alpha over
    // its own four lanes.
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
    // Marks lanes 3 and 7, the alphas of the two texels, where the factor must be 255 instead of
    // the alpha.
    __m128i const alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    // The alpha lanes are multiplied by 255, which div255 takes back to the alpha itself.
    __m128i factors = _mm_or_si128(_mm_andnot_si128(alphaLanes, alpha), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    return Sse2Lanes::div255(_mm_mullo_epi16(wide, factors));
}

void blendRowsSse2(uint16_t* rows, uint8_t const* top, uint8_t const* bottom, int count, int weight, Premultiply premultiply)
{
    __m128i upper = _mm_set1_epi16(short(kWeightOne - weight)), lower = _mm_set1_epi16(short(weight));
    int index = 0;
    // Two texels a step, as their eight channels fill the eight 16-bit lanes. The loads read
    // exactly eight bytes, so they never reach past the texels counted.
    for (; index + 2 <= count; index += 2, top += 8, bottom += 8, rows += 8) {
        __m128i t = widenSse2(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(top)), premultiply);
        __m128i b = widenSse2(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(bottom)), premultiply);
        // `mullo` keeps the low 16 bits of each product, which is the whole value as long as a
        // channel times `kWeightOne` fits in 16 bits.
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(t, upper), _mm_mullo_epi16(b, lower));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows), sum);
    }
    // All three pointers were advanced in the loop, so they are passed on without an index.
    blendRowsPortable(rows, top, bottom, count - index, weight, premultiply);
}

// One pixel's four channels: the left and right columns side by side in each channel's pair of
// lanes, weighed by one multiply-add, rounded and shifted back to 8 bits (in 32-bit lanes).
inline __m128i blendColumnSse2(uint16_t const* rows, int32_t offset, int16_t const* weights)
{
    // One load takes the pixel at `offset` and its right neighbour, four 16-bit channels each.
    __m128i both = _mm_loadu_si128(reinterpret_cast<__m128i const*>(rows + static_cast<size_t>(offset) * 4));
    // Shifting by eight bytes moves the right pixel down, and the unpack interleaves the two as
    // left 0, right 0, left 1, right 1 and so on, the order of the weight pairs.
    __m128i pairs = _mm_unpacklo_epi16(both, _mm_srli_si128(both, 8));
    // The multiply-add reads its lanes as signed, so the row values must stay below 32768 for the
    // sums to match the portable loop.
    __m128i sum = _mm_madd_epi16(pairs, _mm_loadu_si128(reinterpret_cast<__m128i const*>(weights)));
    return _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << (2 * kWeightBits - 1))), 2 * kWeightBits);
}

void blendColumnsSse2(uint8_t* span, uint16_t const* rows, int32_t const* offsets, int16_t const* weights, int count)
{
    int index = 0;
    for (; index + 4 <= count; index += 4, weights += 32) {
        // Two pixels of 32-bit channels are packed to 16 bits here and four to bytes below. Both
        // packs saturate, and values from 0 to 255 pass through them unchanged. The weights
        // advance by eight for each pixel.
        __m128i first = _mm_packs_epi32(blendColumnSse2(rows, offsets[index], weights), blendColumnSse2(rows, offsets[index + 1], weights + 8));
        __m128i second = _mm_packs_epi32(blendColumnSse2(rows, offsets[index + 2], weights + 16), blendColumnSse2(rows, offsets[index + 3], weights + 24));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(span + index * 4), _mm_packus_epi16(first, second));
    }
    blendColumnsPortable(span + index * 4, rows, offsets + index, weights, count - index);
}

// Flattened, so that the shared vector loop is compiled for AVX2 inside it.
__attribute__((target("avx2"), flatten)) void blendAvx2(uint8_t* destination, uint8_t const* source, int count)
{
    blendVectors<Avx2Lanes, Source::Straight>(destination, source, count);
}

__attribute__((target("avx2"), flatten)) void blendRectAvx2(uint8_t* destination, ptrdiff_t destinationStride, uint8_t const* source, ptrdiff_t sourceStride,
    int count, int rows)
{
    for (int row = 0; row < rows; ++row, destination += destinationStride, source += sourceStride)
        blendVectors<Avx2Lanes, Source::Straight>(destination, source, count);
}

__attribute__((target("avx2"), flatten)) void copyRectAvx2(uint8_t* destination, ptrdiff_t destinationStride, uint8_t const* source, ptrdiff_t sourceStride,
    int count, int rows)
{
    copyRectVectors<Avx2Lanes>(destination, destinationStride, source, sourceStride, count, rows);
}

__attribute__((target("avx2"), flatten)) void fillAvx2(uint8_t* destination, uint32_t colour, int count)
{
    fillVectors<Avx2Lanes>(destination, colour, count);
}

__attribute__((target("avx2"), flatten)) void blendPremultipliedAvx2(uint8_t* destination, uint8_t const* source, int count)
{
    blendVectors<Avx2Lanes, Source::Premultiplied>(destination, source, count);
}

__attribute__((target("avx2"), flatten)) void modulateAvx2(uint8_t* span, int count, uint16_t const* factors)
{
    // Four copies of the factors, because the unpacks in `Avx2Lanes::modulate` widen two pixels in
    // each 128-bit half and each of them needs its own copy.
    __m256i f = _mm256_setr_epi16(short(factors[0]), short(factors[1]), short(factors[2]), short(factors[3]), short(factors[0]),
        short(factors[1]), short(factors[2]), short(factors[3]), short(factors[0]), short(factors[1]), short(factors[2]),
        short(factors[3]), short(factors[0]), short(factors[1]), short(factors[2]), short(factors[3]));
    modulateVectors<Avx2Lanes>(span, count, f);
    // Here eight pixels go to a vector, so the mask is 7: of 13 pixels 8 are done and 5 are left.
    int done = count & ~7;
    modulatePortable(span + done * 4, count - done, factors);
}

__attribute__((target("avx2"))) void toArgbAvx2(uint32_t* destination, uint8_t const* source, int count)
{
    // Puts byte 2 first and byte 0 third in each pixel, which exchanges red and blue in one
    // shuffle. The indices count within a 128-bit half, so the second half repeats them.
    __m256i const order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    int index = 0;
    for (; index + 8 <= count; index += 8, source += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + index),
            _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(source)), order));
    _mm256_zeroupper();
    toArgbPortable(destination + index, source, count - index);
}

// Eight pixels that show at most eight neighbouring texels (a row magnified, or one to one) take
// one load and one permutation, and eight that show at most sixteen (minified up to about two to
// one) two of each; others a gather, which is several times slower.
__attribute__((target("avx2"))) void gatherAvx2(uint8_t* span, uint8_t const* texels, int width, int32_t const* columns, int count)
{
    int index = 0;
    for (; index + 8 <= count; index += 8) {
        __m256i at = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(columns + index));
        // The smaller end may be either one: in a mirrored row the columns fall from left to
        // right.
        int first = std::min(columns[index], columns[index + 7]);
        int last = std::max(columns[index], columns[index + 7]);
        __m256i texel;
        __m256i near = _mm256_sub_epi32(at, _mm256_set1_epi32(first));
        // The second test keeps the eight-texel load inside the row. Columns 10, 10, 11, 11, 12,
        // 12, 13, 13 in a row of 100 load texels 10 to 17 and permute them by 0, 0, 1, 1, 2, 2, 3,
        // 3. With `first` 12 in a row of 16, the load would need texels up to 19, so the step
        // falls through to the gather.
        if (last - first < 8 && first + 8 <= width) {
            texel = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(texels + static_cast<size_t>(first) * 4)), near);
        } else if (last - first < 16 && first + 16 <= width) {
            // The permutation takes the low three bits of each index; the fourth picks the vector.
            __m256i low = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(texels + static_cast<size_t>(first) * 4)), near);
            // A distance of 9 from `first` selects lane 1 here, which is texel `first` + 9.
            __m256i high = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(texels + static_cast<size_t>(first + 8) * 4)), near);
            // The comparison gives all ones or all zeros over a whole lane, so the bytewise blend
            // takes each texel entirely from one vector.
            texel = _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(near, _mm256_set1_epi32(7)));
        } else {
            // Reads only the texels named, so it needs no spare room at the end of the row. The
            // scale of 4 turns columns into byte offsets.
            texel = _mm256_i32gather_epi32(reinterpret_cast<int const*>(texels), at, 4);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(span + index * 4), texel);
    }
    _mm256_zeroupper();
    gatherPortable(span + index * 4, texels, width, columns + index, count - index);
}

// Four 8-bit channels of four texels as 16-bit lanes, in order, premultiplied when asked.
__attribute__((target("avx2"))) inline __m256i widenAvx2(uint8_t const* texels, Premultiply premultiply)
{
    // This widening keeps the texels in order across both halves, unlike an unpack, so the sums
    // can be stored as they are.
    __m256i wide = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<__m128i const*>(texels)));
    if (premultiply == Premultiply::No)
        return wide;
    // As in `widenSse2`: each texel's alpha goes to its colour lanes and 255 to its alpha lane.
    __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(wide, 0xFF), 0xFF);
    __m256i const alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    __m256i factors = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, alpha), _mm256_and_si256(alphaLanes, _mm256_set1_epi16(255)));
    return Avx2Lanes::div255(_mm256_mullo_epi16(wide, factors));
}

__attribute__((target("avx2"))) void blendRowsAvx2(uint16_t* rows, uint8_t const* top, uint8_t const* bottom, int count, int weight, Premultiply premultiply)
{
    __m256i upper = _mm256_set1_epi16(short(kWeightOne - weight)), lower = _mm256_set1_epi16(short(weight));
    int index = 0;
    // Four texels a step: sixteen bytes are read from each row and sixteen 16-bit sums written.
    for (; index + 4 <= count; index += 4, top += 16, bottom += 16, rows += 16) {
        __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(widenAvx2(top, premultiply), upper), _mm256_mullo_epi16(widenAvx2(bottom, premultiply), lower));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows), sum);
    }
    blendRowsPortable(rows, top, bottom, count - index, weight, premultiply);
}

// Two pixels' channels at once, one per 128-bit half, as `blendColumnSse2` does one.
__attribute__((target("avx2"))) inline __m256i blendColumnPairAvx2(uint16_t const* rows, int32_t first, int32_t second, int16_t const* weights)
{
    // The two offsets are independent, so each half is loaded separately; the first eight weights
    // belong to `first` and the next eight to `second`.
    __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<__m128i const*>(rows + static_cast<size_t>(first) * 4))),
        _mm_loadu_si128(reinterpret_cast<__m128i const*>(rows + static_cast<size_t>(second) * 4)), 1);
    // The byte shift acts within each half, so each pixel's right neighbour comes down beside its
    // own left one.
    __m256i pairs = _mm256_unpacklo_epi16(both, _mm256_srli_si256(both, 8));
    __m256i sum = _mm256_madd_epi16(pairs, _mm256_loadu_si256(reinterpret_cast<__m256i const*>(weights)));
    return _mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(1 << (2 * kWeightBits - 1))), 2 * kWeightBits);
}

__attribute__((target("avx2"))) void blendColumnsAvx2(uint8_t* span, uint16_t const* rows, int32_t const* offsets, int16_t const* weights, int count)
{
    // The packs work within 128-bit halves and leave the pixels in the order 0 2 4 6 1 3 5 7.
    __m256i const order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int index = 0;
    for (; index + 8 <= count; index += 8, weights += 64) {
        __m256i a = blendColumnPairAvx2(rows, offsets[index], offsets[index + 1], weights);
        __m256i b = blendColumnPairAvx2(rows, offsets[index + 2], offsets[index + 3], weights + 16);
        __m256i c = blendColumnPairAvx2(rows, offsets[index + 4], offsets[index + 5], weights + 32);
        __m256i d = blendColumnPairAvx2(rows, offsets[index + 6], offsets[index + 7], weights + 48);
        __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(a, b), _mm256_packs_epi32(c, d));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(span + index * 4), _mm256_permutevar8x32_epi32(packed, order));
    }
    // The compiler leaves out the clearing of the upper halves before a jump to a function of
    // another target, and code without AVX after it would then run several times slower.
    _mm256_zeroupper();
    // Fewer than eight pixels are left, and the SSE2 loop can still take four at once: 15 pixels
    // split into 8 here, 4 there and 3 in the portable loop.
    blendColumnsSse2(span + index * 4, rows, offsets + index, weights, count - index);
}

#endif

#if ESCAPE_SPAN_LOOPS_WASM

// WebAssembly's 128-bit vectors, chosen when the build asks for them (-msimd128): the arithmetic of
// the SSE2 lanes, with the byte shuffles that SSE2 lacks.
struct Simd128Lanes {
    using Vector = v128_t;
    static void load(v128_t& v, uint8_t const* p) { v = wasm_v128_load(p); }
    static void store(uint8_t* p, v128_t const& v) { wasm_v128_store(p, v); }
    static void splat(v128_t& v, uint32_t value) { v = wasm_i32x4_splat(int32_t(value)); }
    static int alphaMask(v128_t const& source, v128_t const& compared)
    {
        // This bitmask has one bit per pixel, not one per byte as on x86, so four set bits mean
        // that every pixel matched.
        return int(wasm_i32x4_bitmask(wasm_i32x4_eq(wasm_v128_and(source, wasm_i32x4_splat(int32_t(kAlphaMask))), compared)));
    }
    static constexpr int kAll = 0xF;
    static void zero(v128_t& v) { v = wasm_i32x4_splat(0); }
    // The alpha of the pixels that `wasm_u16x8_extend_low_u8x16` and `_high_` widen, in the lanes
    // of their channels (indices of 16 and more give 0).
    static void alphas(v128_t const& source, v128_t& low, v128_t& high)
    {
        low = wasm_i8x16_swizzle(source, wasm_i8x16_make(3, 16, 3, 16, 3, 16, 3, 16, 7, 16, 7, 16, 7, 16, 7, 16));
        high = wasm_i8x16_swizzle(source, wasm_i8x16_make(11, 16, 11, 16, 11, 16, 11, 16, 15, 16, 15, 16, 15, 16, 15, 16));
    }
    // The same rounded quotient by shifts and additions. For 25600 the sum is 25728, its upper
    // byte 100, and (25728 + 100) / 256 gives 100. The largest input, 65025, reaches 65153 + 254 =
    // 65407, so no step overflows the unsigned lane.
    static v128_t div255(v128_t x)
    {
        v128_t sum = wasm_i16x8_add(x, wasm_i16x8_splat(128));
        return wasm_u16x8_shr(wasm_i16x8_add(sum, wasm_u16x8_shr(sum, 8)), 8);
    }
    static v128_t half(v128_t source, v128_t destination, v128_t alpha)
    {
        v128_t inverse = wasm_i16x8_sub(wasm_i16x8_splat(255), alpha);
        return div255(wasm_i16x8_add(wasm_i16x8_mul(source, alpha), wasm_i16x8_mul(destination, inverse)));
    }
    static void blend(v128_t& out, v128_t const& source, v128_t const& destination)
    {
        v128_t alphaLow, alphaHigh;
        alphas(source, alphaLow, alphaHigh);
        v128_t opaqueSource = wasm_v128_or(source, wasm_i32x4_splat(int32_t(kAlphaMask)));
        v128_t low = half(wasm_u16x8_extend_low_u8x16(opaqueSource), wasm_u16x8_extend_low_u8x16(destination), alphaLow);
        v128_t high = half(wasm_u16x8_extend_high_u8x16(opaqueSource), wasm_u16x8_extend_high_u8x16(destination), alphaHigh);
        // The narrowing saturates to 0 to 255, and the values from `half` are already in that
        // range.
        out = wasm_u8x16_narrow_i16x8(low, high);
    }
    // Source channels must not exceed their alpha here either, so that each sum fits a byte.
    static void blendPremultiplied(v128_t& out, v128_t const& source, v128_t const& destination)
    {
        v128_t alphaLow, alphaHigh;
        alphas(source, alphaLow, alphaHigh);
        v128_t const all = wasm_i16x8_splat(255);
        v128_t low = wasm_i16x8_add(wasm_u16x8_extend_low_u8x16(source),
            div255(wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(destination), wasm_i16x8_sub(all, alphaLow))));
        v128_t high = wasm_i16x8_add(wasm_u16x8_extend_high_u8x16(source),
            div255(wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(destination), wasm_i16x8_sub(all, alphaHigh))));
        out = wasm_u8x16_narrow_i16x8(low, high);
    }
    static void modulate(v128_t& v, v128_t const& factors)
    {
        v128_t low = div255(wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(v), factors));
        v128_t high = div255(wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(v), factors));
        v = wasm_u8x16_narrow_i16x8(low, high);
    }
};

void blendSimd128(uint8_t* destination, uint8_t const* source, int count)
{
    blendVectors<Simd128Lanes, Source::Straight>(destination, source, count);
}

void blendRectSimd128(uint8_t* destination, ptrdiff_t destinationStride, uint8_t const* source, ptrdiff_t sourceStride, int count, int rows)
{
    for (int row = 0; row < rows; ++row, destination += destinationStride, source += sourceStride)
        blendVectors<Simd128Lanes, Source::Straight>(destination, source, count);
}

void copyRectSimd128(uint8_t* destination, ptrdiff_t destinationStride, uint8_t const* source, ptrdiff_t sourceStride, int count, int rows)
{
    copyRectVectors<Simd128Lanes>(destination, destinationStride, source, sourceStride, count, rows);
}

void fillSimd128(uint8_t* destination, uint32_t colour, int count)
{
    fillVectors<Simd128Lanes>(destination, colour, count);
}

void blendPremultipliedSimd128(uint8_t* destination, uint8_t const* source, int count)
{
    blendVectors<Simd128Lanes, Source::Premultiplied>(destination, source, count);
}

void modulateSimd128(uint8_t* span, int count, uint16_t const* factors)
{
    // Two copies of the factors, for the two pixels widened at a time.
    v128_t f = wasm_i16x8_make(int16_t(factors[0]), int16_t(factors[1]), int16_t(factors[2]), int16_t(factors[3]), int16_t(factors[0]),
        int16_t(factors[1]), int16_t(factors[2]), int16_t(factors[3]));
    modulateVectors<Simd128Lanes>(span, count, f);
    int done = count & ~3;
    modulatePortable(span + done * 4, count - done, factors);
}

// Four pixels that show at most four neighbouring texels take one load and one byte shuffle,
// four that show at most eight two of each; others are fetched one by one.
void gatherSimd128(uint8_t* span, uint8_t const* texels, int width, int32_t const* columns, int count)
{
    int index = 0;
    for (; index + 4 <= count; index += 4) {
        int first = std::min(columns[index], columns[index + 3]);
        int last = std::max(columns[index], columns[index + 3]);
        // One test covers both the one-load and the two-load case: eight texels from `first` on
        // must fit in the row, even if only four get loaded. Steps near the right edge that fail
        // it go texel by texel, and the loop carries on with the next four.
        if (last - first >= 8 || first + 8 > width) {
            gatherPortable(span + index * 4, texels, width, columns + index, 4);
            continue;
        }
        // Byte i of pixel k comes from byte 4 (column - first) + i of the texels loaded.
        v128_t near = wasm_i32x4_shl(wasm_i32x4_sub(wasm_v128_load(columns + index), wasm_i32x4_splat(first)), 2);
        // Copies the low byte of each lane to all four bytes of its pixel and adds 0 to 3. The low
        // byte is enough, as the offset is at most 7 * 4 = 28.
        v128_t bytes = wasm_i8x16_add(wasm_i8x16_swizzle(near, wasm_i8x16_make(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12)),
            wasm_i8x16_make(0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3));
        v128_t texel = wasm_i8x16_swizzle(wasm_v128_load(texels + static_cast<size_t>(first) * 4), bytes);
        // With columns 20, 21, 22, 26 the last pixel wants bytes 24 to 27, which the first shuffle
        // leaves at 0. Less 16 they are bytes 8 to 11 of the load from texel 24, which is texel
        // 26. Indices below 16 wrap to 240 and above in that subtraction, so the second shuffle
        // gives 0 for the pixels already found.
        if (last - first >= 4) {
            // Indices past 15 give 0 in either shuffle, so the two halves are simply joined.
            v128_t later = wasm_i8x16_swizzle(wasm_v128_load(texels + static_cast<size_t>(first + 4) * 4), wasm_i8x16_sub(bytes, wasm_i8x16_splat(16)));
            texel = wasm_v128_or(texel, later);
        }
        wasm_v128_store(span + index * 4, texel);
    }
    gatherPortable(span + index * 4, texels, width, columns + index, count - index);
}

void toArgbSimd128(uint32_t* destination, uint8_t const* source, int count)
{
    v128_t const order = wasm_i8x16_make(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    int index = 0;
    // Only `source` is advanced; `destination` is indexed, and the tail call below follows the
    // same split.
    for (; index + 4 <= count; index += 4, source += 16)
        wasm_v128_store(destination + index, wasm_i8x16_swizzle(wasm_v128_load(source), order));
    toArgbPortable(destination + index, source, count - index);
}

// Four 8-bit channels of two texels as 16-bit lanes, premultiplied when asked.
inline v128_t widenSimd128(uint8_t const* texels, Premultiply premultiply)
{
    // Loads exactly eight bytes, two texels, and widens them in one step.
    v128_t wide = wasm_u16x8_load8x8(texels);
    if (premultiply == Premultiply::No)
        return wide;
    v128_t alpha = wasm_i16x8_shuffle(wide, wide, 3, 3, 3, 3, 7, 7, 7, 7);
    v128_t const alphaLanes = wasm_i16x8_make(0, 0, 0, -1, 0, 0, 0, -1);
    // The select takes 255 in the alpha lanes and the texel's alpha elsewhere, so `div255` gives
    // scaled colours and an unchanged alpha.
    return Simd128Lanes::div255(wasm_i16x8_mul(wide, wasm_v128_bitselect(wasm_i16x8_splat(255), alpha, alphaLanes)));
}

void blendRowsSimd128(uint16_t* rows, uint8_t const* top, uint8_t const* bottom, int count, int weight, Premultiply premultiply)
{
    // The two weights add up to `kWeightOne`, so equal texels above and below give that texel
    // times `kWeightOne`.
    v128_t upper = wasm_i16x8_splat(int16_t(kWeightOne - weight)), lower = wasm_i16x8_splat(int16_t(weight));
    int index = 0;
    for (; index + 2 <= count; index += 2, top += 8, bottom += 8, rows += 8)
        wasm_v128_store(rows, wasm_i16x8_add(wasm_i16x8_mul(widenSimd128(top, premultiply), upper), wasm_i16x8_mul(widenSimd128(bottom, premultiply), lower)));
    blendRowsPortable(rows, top, bottom, count - index, weight, premultiply);
}

// One pixel's four channels, in the steps of `blendColumnSse2`: the pixel at `offset` and its
// right neighbour are loaded together, so `rows` must hold both.
inline v128_t blendColumnSimd128(uint16_t const* rows, int32_t offset, int16_t const* weights)
{
    v128_t both = wasm_v128_load(rows + static_cast<size_t>(offset) * 4);
    v128_t pairs = wasm_i16x8_shuffle(both, both, 0, 4, 1, 5, 2, 6, 3, 7);
    // The dot product takes signed lanes, so here too the row values must stay below 32768.
    v128_t sum = wasm_i32x4_dot_i16x8(pairs, wasm_v128_load(weights));
    return wasm_u32x4_shr(wasm_i32x4_add(sum, wasm_i32x4_splat(1 << (2 * kWeightBits - 1))), 2 * kWeightBits);
}

void blendColumnsSimd128(uint8_t* span, uint16_t const* rows, int32_t const* offsets, int16_t const* weights, int count)
{
    int index = 0;
    for (; index + 4 <= count; index += 4, weights += 32) {
        // Eight weights belong to each pixel, so the four calls step through `weights` by 8 and
        // the loop by 32.
        v128_t first = wasm_i16x8_narrow_i32x4(blendColumnSimd128(rows, offsets[index], weights), blendColumnSimd128(rows, offsets[index + 1], weights + 8));
        v128_t second = wasm_i16x8_narrow_i32x4(blendColumnSimd128(rows, offsets[index + 2], weights + 16), blendColumnSimd128(rows, offsets[index + 3], weights + 24));
        wasm_v128_store(span + index * 4, wasm_u8x16_narrow_i16x8(first, second));
    }
    blendColumnsPortable(span + index * 4, rows, offsets + index, weights, count - index);
}

#endif

// The initialisers go by position and must follow the order of the fields in `SpanFunctions`.
// `blendPortable` and `blendPremultipliedPortable` have the same signature, so exchanging them
// would compile without complaint and blend wrongly.
constexpr SpanFunctions kPortable { blendPortable, blendRectPortable, copyRectPortable, fillPortable, gatherPortable, modulatePortable, blendRowsPortable, blendColumnsPortable,
    blendPremultipliedPortable, toArgbPortable, "portable" };
#if ESCAPE_SPAN_LOOPS_X86
// Gathering stays portable in this table: SSE2 has no shuffle that takes its indices from a
// vector.
constexpr SpanFunctions kSse2 { blendSse2, blendRectSse2, copyRectSse2, fillSse2, gatherPortable, modulateSse2, blendRowsSse2, blendColumnsSse2, blendPremultipliedSse2, toArgbSse2, "SSE2" };
constexpr SpanFunctions kAvx2 { blendAvx2, blendRectAvx2, copyRectAvx2, fillAvx2, gatherAvx2, modulateAvx2, blendRowsAvx2, blendColumnsAvx2, blendPremultipliedAvx2, toArgbAvx2, "AVX2" };
#endif
#if ESCAPE_SPAN_LOOPS_WASM
constexpr SpanFunctions kSimd128 { blendSimd128, blendRectSimd128, copyRectSimd128, fillSimd128, gatherSimd128, modulateSimd128, blendRowsSimd128, blendColumnsSimd128,
    blendPremultipliedSimd128, toArgbSimd128, "SIMD128" };
#endif

}

// The reference is to a constant with static storage, so it stays valid for the whole run and
// callers may keep it. A request the processor cannot meet falls back to a narrower table:
// `Widest` without AVX2 gets the SSE2 one.
SpanFunctions const& spanFunctions(SpanLoops wanted)
{
#if ESCAPE_SPAN_LOOPS_X86
    // Function-local statics, so the processor is asked on the first call only, and the
    // initialisation is thread-safe. This check must come before any AVX2 function runs, because
    // its instructions would fault on a processor without them.
    static bool const avx2 = __builtin_cpu_supports("avx2");
    static bool const sse2 = __builtin_cpu_supports("sse2");
    if (wanted == SpanLoops::Widest && avx2)
        return kAvx2;
    if (wanted != SpanLoops::Portable && sse2)
        return kSse2;
#elif ESCAPE_SPAN_LOOPS_WASM
    // There is no test at run time, since the build has already settled that the vectors are
    // there. Anything other than `Widest` gets the portable table.
    if (wanted == SpanLoops::Widest)
        return kSimd128;
#else
    (void)wanted;
#endif
    // Reached when the portable loops were asked for and when no vector table applied.
    return kPortable;
}

}
