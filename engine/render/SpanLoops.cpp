/*
 * Blends a row of source pixels, or one colour, over a row of destination pixels, four bytes per
 * pixel, in portable, SSE2 and AVX2 versions that give the same bytes. The two vector versions
 * share templated loops: a lanes struct supplies the load, store, test and blend steps, and the
 * loops hand leftover pixels to the portable functions. `spanFunctions` checks the processor and
 * returns the table whose function pointers the caller then runs. The tables are constants and the
 * loops keep no state between calls, so spans may be drawn in any order that suits the picture.
 */
#include "engine/render/SpanLoops.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define ESCAPE_SPAN_LOOPS_X86 1
#endif

namespace engine {

namespace {

void blendPortable(uint8_t* destination, uint8_t const* source, int count)
{
    for (int index = 0; index < count; ++index, destination += 4, source += 4)
        shadePixel(destination, loadPixel(source));
}

// The colour is constant, so its alpha picks one loop for the whole span: 255 overwrites, 0 writes
// nothing, anything else blends.
void fillPortable(uint8_t* destination, uint32_t colour, int count)
{
    uint32_t a = (colour >> kAlphaShift) & 255;
    if (a == 255) {
        for (int index = 0; index < count; ++index, destination += 4)
            storePixel(destination, colour);
    } else if (a != 0) {
        // Alpha is forced to 255 in the blended colour because it is weighted by `a` like the
        // other channels. With a = 128 over a destination alpha of 0, 255 * 128 / 255 gives 128;
        // leaving 128 in place would weight it twice and give 64.
        for (int index = 0; index < count; ++index, destination += 4)
            storePixel(destination, blendOver(colour | kAlphaMask, loadPixel(destination), a));
    }
}

#if ESCAPE_SPAN_LOOPS_X86

// The same integer blend as `blendOver`, per 16-bit lane: every product and sum stays below 65536,
// so the lanes hold the exact values and the pixels come out the same as the portable loop's.
// Pixels of alpha 0 and 255 come out as the destination and the source unchanged.
struct Sse2Lanes {
    using Vector = __m128i;
    static __m128i load(uint8_t const* p) { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(p)); }
    static void store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static __m128i splat(uint32_t value) { return _mm_set1_epi32(int(value)); }
    // A byte mask of the pixels whose alpha byte is that of `compared` (`kAll` when every one is):
    // all opaque, the source goes through as it is; all transparent, the destination stays.
    static int alphaMask(__m128i source, __m128i compared)
    {
        // The comparison is per 32-bit pixel, so each matching pixel sets four bits of the mask,
        // one per byte.
        return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(source, splat(kAlphaMask)), compared));
    }
    static constexpr int kAll = 0xFFFF;
    static __m128i zero() { return _mm_setzero_si128(); }
    static __m128i blend(__m128i source, __m128i destination)
    {
        __m128i alpha = _mm_srli_epi32(source, 24);
        // Copies alpha into the upper 16-bit half of its pixel too; the unpacking below doubles
        // that again, giving all four channels of a pixel their own copy.
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        __m128i opaqueSource = _mm_or_si128(source, splat(kAlphaMask));
        __m128i low = half(_mm_unpacklo_epi8(opaqueSource, zero()), _mm_unpacklo_epi8(destination, zero()), _mm_unpacklo_epi32(alpha, alpha));
        __m128i high = half(_mm_unpackhi_epi8(opaqueSource, zero()), _mm_unpackhi_epi8(destination, zero()), _mm_unpackhi_epi32(alpha, alpha));
        // Every lane is at most 255 here, so the saturating pack only narrows and never clamps.
        return _mm_packus_epi16(low, high);
    }
    // Divides by 255 with rounding but without a division: add 128, add the sum's own high byte,
    // drop the low byte. For source 200, destination 100 and alpha 128: 25600 + 12700 + 128 =
    // 38428, plus 150 is 38578, and the shift leaves 150, the rounding of 150.2. The largest case,
    // 65025 + 128 + 254 = 65407, still fits an unsigned lane.
    static __m128i half(__m128i source, __m128i destination, __m128i alpha)
    {
        __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
        __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(source, alpha), _mm_mullo_epi16(destination, inverse)), _mm_set1_epi16(128));
        return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
    }
};

// The eight-pixel counterpart of `Sse2Lanes`. Each function carries the target attribute itself,
// so the rest of the code needs no AVX2 to run; a new helper here needs it as well.
struct Avx2Lanes {
    using Vector = __m256i;
    __attribute__((target("avx2"))) static __m256i load(uint8_t const* p) { return _mm256_loadu_si256(reinterpret_cast<__m256i const*>(p)); }
    __attribute__((target("avx2"))) static void store(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    __attribute__((target("avx2"))) static __m256i splat(uint32_t value) { return _mm256_set1_epi32(int(value)); }
    __attribute__((target("avx2"))) static int alphaMask(__m256i source, __m256i compared)
    {
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(source, splat(kAlphaMask)), compared));
    }
    // All 32 mask bits set, which as an int is -1.
    static constexpr int kAll = -1;
    __attribute__((target("avx2"))) static __m256i zero() { return _mm256_setzero_si256(); }
    __attribute__((target("avx2"))) static __m256i blend(__m256i source, __m256i destination)
    {
        __m256i alpha = _mm256_srli_epi32(source, 24);
        alpha = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
        __m256i opaqueSource = _mm256_or_si256(source, splat(kAlphaMask));
        __m256i low = half(_mm256_unpacklo_epi8(opaqueSource, zero()), _mm256_unpacklo_epi8(destination, zero()), _mm256_unpacklo_epi32(alpha, alpha));
        // AVX2 unpacks and packs within each 128-bit half, so `low` and `high` hold pixels 0, 1,
        // 4, 5 and 2, 3, 6, 7; the pack works by the same halves and restores the order.
        __m256i high = half(_mm256_unpackhi_epi8(opaqueSource, zero()), _mm256_unpackhi_epi8(destination, zero()), _mm256_unpackhi_epi32(alpha, alpha));
        return _mm256_packus_epi16(low, high);
    }
    __attribute__((target("avx2"))) static __m256i half(__m256i source, __m256i destination, __m256i alpha)
    {
        __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
        __m256i sum = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(source, alpha), _mm256_mullo_epi16(destination, inverse)), _mm256_set1_epi16(128));
        return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_srli_epi16(sum, 8)), 8);
    }
};

// The AVX2 instances of these loops are only ever inlined into the AVX2 entry points below, so
// the note that AVX vectors change the calling convention does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Whole vectors first; the last few pixels go through the portable loop, which blends alike.
template<typename L>
inline void blendVectors(uint8_t* destination, uint8_t const* source, int count)
{
    using Vector = typename L::Vector;
    constexpr int kPixels = sizeof(Vector) / 4;
    Vector const opaque = L::splat(kAlphaMask);
    int index = 0;
    // With 11 pixels, AVX2 takes one vector of 8 and SSE2 two of 4; both leave 3 for the tail.
    // Loads and stores are unaligned, so a span may start at any pixel.
    for (; index + kPixels <= count; index += kPixels, destination += 4 * kPixels, source += 4 * kPixels) {
        Vector s = L::load(source);
        if (L::alphaMask(s, opaque) == L::kAll) {
            L::store(destination, s);
            continue;
        }
        if (L::alphaMask(s, L::zero()) == L::kAll)
            continue;
        L::store(destination, L::blend(s, L::load(destination)));
    }
    // Both pointers have already moved past the whole vectors, including those skipped as
    // transparent, so only the count needs adjusting.
    blendPortable(destination, source, count - index);
}

// Unlike `blendVectors`, tests alpha once before the loop, since every vector holds the same
// colour.
template<typename L>
inline void fillVectors(uint8_t* destination, uint32_t colour, int count)
{
    using Vector = typename L::Vector;
    constexpr int kPixels = sizeof(Vector) / 4;
    uint32_t a = (colour >> kAlphaShift) & 255;
    if (a == 0)
        return;
    Vector s = L::splat(colour);
    int index = 0;
    if (a == 255) {
        for (; index + kPixels <= count; index += kPixels, destination += 4 * kPixels)
            L::store(destination, s);
    } else {
        for (; index + kPixels <= count; index += kPixels, destination += 4 * kPixels)
            L::store(destination, L::blend(s, L::load(destination)));
    }
    fillPortable(destination, colour, count - index);
}

void blendSse2(uint8_t* destination, uint8_t const* source, int count)
{
    blendVectors<Sse2Lanes>(destination, source, count);
}

void fillSse2(uint8_t* destination, uint32_t colour, int count)
{
    fillVectors<Sse2Lanes>(destination, colour, count);
}

// Flattened, so that the shared vector loop is compiled for AVX2 inside it.
__attribute__((target("avx2"), flatten)) void blendAvx2(uint8_t* destination, uint8_t const* source, int count)
{
    blendVectors<Avx2Lanes>(destination, source, count);
}

__attribute__((target("avx2"), flatten)) void fillAvx2(uint8_t* destination, uint32_t colour, int count)
{
    fillVectors<Avx2Lanes>(destination, colour, count);
}

#pragma GCC diagnostic pop

#endif

constexpr SpanFunctions kPortable { blendPortable, fillPortable, "portable" };
#if ESCAPE_SPAN_LOOPS_X86
constexpr SpanFunctions kSse2 { blendSse2, fillSse2, "SSE2" };
constexpr SpanFunctions kAvx2 { blendAvx2, fillAvx2, "AVX2" };
#endif

}

// `Widest` falls back from AVX2 to SSE2 to portable, by what the processor supports; running an
// unsupported instruction would stop the program. The checks run once, on the first call. The
// returned table lives as long as the program, so callers may keep its address.
SpanFunctions const& spanFunctions(SpanLoops wanted)
{
#if ESCAPE_SPAN_LOOPS_X86
    static bool const avx2 = __builtin_cpu_supports("avx2");
    static bool const sse2 = __builtin_cpu_supports("sse2");
    if (wanted == SpanLoops::Widest && avx2)
        return kAvx2;
    if (wanted != SpanLoops::Portable && sse2)
        return kSse2;
#else
    (void)wanted;
#endif
    return kPortable;
}

}
