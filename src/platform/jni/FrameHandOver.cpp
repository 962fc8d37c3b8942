#include "FrameHandOver.h"

#include <bit>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ESCAPE_HAND_OVER_AVX2 1
#endif

namespace frame_hand_over {

namespace {

static_assert(std::endian::native == std::endian::little, "the hand-over reads pixels as little-endian words");

// R, G, B, A bytes, read as one little-endian word (0xAABBGGRR), as 0xAARRGGBB: red and blue
// change places.
inline uint32_t argbOf(uint32_t rgba)
{
    return (rgba & 0xFF00FF00u) | ((rgba & 0xFFu) << 16) | ((rgba >> 16) & 0xFFu);
}

inline uint32_t loadWord(uint8_t const* bytes)
{
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// A row at the frame's own size, in words that compilers vectorise.
void convertRowPortable(uint8_t const* source, uint32_t* out, int count)
{
    for (int index = 0; index < count; ++index)
        out[index] = argbOf(loadWord(source + 4 * index));
}

#ifdef ESCAPE_HAND_OVER_AVX2
// The same, eight pixels per byte shuffle.
__attribute__((target("avx2"))) void convertRowAvx2(uint8_t const* source, uint32_t* out, int count)
{
    __m256i const order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4,
        7, 10, 9, 8, 11, 14, 13, 12, 15);
    int index = 0;
    for (; index + 8 <= count; index += 8) {
        __m256i pixels = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(source + 4 * index));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + index), _mm256_shuffle_epi8(pixels, order));
    }
    convertRowPortable(source + 4 * index, out + index, count - index);
}
#endif

using ConvertRow = void (*)(uint8_t const*, uint32_t*, int);

ConvertRow chooseConvertRow()
{
#ifdef ESCAPE_HAND_OVER_AVX2
    if (__builtin_cpu_supports("avx2"))
        return convertRowAvx2;
#endif
    return convertRowPortable;
}

// The source index under the centre of each of `count` cells that share `sourceCount` evenly.
std::vector<int> nearestIndices(int count, int sourceCount)
{
    std::vector<int> indices(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index)
        indices[static_cast<size_t>(index)] = int((int64_t(2 * index + 1) * sourceCount) / (int64_t(2) * count));
    return indices;
}

}

bool writeArgb(engine::Image const& frame, uint32_t* out, int width, int height)
{
    if (frame.empty() || width <= 0 || height <= 0 || !out)
        return false;
    size_t const stride = static_cast<size_t>(frame.width) * 4;
    uint8_t const* const first = frame.pixels.data();
    if (width == frame.width && height == frame.height) {
        static ConvertRow const s_convert = chooseConvertRow();
        s_convert(first, out, width * height);
        return true;
    }
    std::vector<int> const columns = nearestIndices(width, frame.width);
    std::vector<int> const rows = nearestIndices(height, frame.height);
    uint32_t* row = out;
    for (int y = 0; y < height; ++y, row += width) {
        // A frame row shown on several picture rows is converted once and copied.
        if (y > 0 && rows[size_t(y)] == rows[size_t(y - 1)]) {
            std::memcpy(row, row - width, static_cast<size_t>(width) * 4);
            continue;
        }
        uint8_t const* source = first + static_cast<size_t>(rows[size_t(y)]) * stride;
        for (int x = 0; x < width; ++x)
            row[x] = argbOf(loadWord(source + 4 * static_cast<size_t>(columns[size_t(x)])));
    }
    return true;
}

}
