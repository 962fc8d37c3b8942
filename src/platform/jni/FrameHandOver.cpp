#include "FrameHandOver.h"

#include <algorithm>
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

// The columns of one row that changed: [first, last], or first > last for none.
struct Span {
    int first;
    int last;
};

// Writes `argb` at `out[index]` when it differs, widening `span` to it.
inline void put(uint32_t* out, int index, uint32_t argb, Span& span)
{
    if (out[index] == argb)
        return;
    out[index] = argb;
    span.first = std::min(span.first, index);
    span.last = std::max(span.last, index);
}

// A row at the frame's own size.
Span convertRowPortable(uint8_t const* source, uint32_t* out, int count)
{
    Span span { count, -1 };
    for (int index = 0; index < count; ++index)
        put(out, index, argbOf(loadWord(source + 4 * index)), span);
    return span;
}

#ifdef ESCAPE_HAND_OVER_AVX2
__attribute__((target("avx2"))) inline __m256i argbOf8(uint8_t const* source)
{
    __m256i const order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4,
        7, 10, 9, 8, 11, 14, 13, 12, 15);
    return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(source)), order);
}

// Which of the eight pixels at `index` differ from `out`'s, as bits.
__attribute__((target("avx2"))) inline unsigned differing8(uint8_t const* source, uint32_t const* out, int index)
{
    __m256i const held = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(out + index));
    __m256i const same = _mm256_cmpeq_epi32(argbOf8(source + 4 * index), held);
    return ~unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(same))) & 0xFFu;
}

// A row at the frame's own size, eight pixels at a time: the first pixel that differs is sought
// from the left and the last from the right, and the span between them is written whole. A turning wall changes most
// of a row, so most pixels are written without being compared first.
__attribute__((target("avx2"))) Span convertRowAvx2(uint8_t const* source, uint32_t* out, int count)
{
    int first = -1;
    int index = 0;
    for (; index + 8 <= count && first < 0; index += 8) {
        if (unsigned differing = differing8(source, out, index))
            first = index + std::countr_zero(differing);
    }
    for (; index < count && first < 0; ++index) {
        if (out[index] != argbOf(loadWord(source + 4 * index)))
            first = index;
    }
    if (first < 0) {
        _mm256_zeroupper();
        return { count, -1 };
    }
    int last = first;
    int end = count;
    for (; end - 8 >= first; end -= 8) {
        if (unsigned differing = differing8(source, out, end - 8)) {
            last = end - 8 + 31 - std::countl_zero(differing);
            break;
        }
    }
    if (end - 8 < first) {
        for (int at = end - 1; at > first; --at) {
            if (out[at] != argbOf(loadWord(source + 4 * at))) {
                last = at;
                break;
            }
        }
    }
    int at = first;
    for (; at + 8 <= last + 1; at += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), argbOf8(source + 4 * at));
    _mm256_zeroupper();
    for (; at <= last; ++at)
        out[at] = argbOf(loadWord(source + 4 * at));
    return { first, last };
}
#endif

using ConvertRow = Span (*)(uint8_t const*, uint32_t*, int);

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

// The picture's cells [first, last) that show the frame's cells [sourceFirst, sourceLast) under
// the nearest step, rounded out by one.
void cellsShowing(int sourceFirst, int sourceLast, int sourceCount, int count, int& first, int& last)
{
    first = std::clamp(int(int64_t(sourceFirst) * count / sourceCount) - 1, 0, count);
    last = std::clamp(int((int64_t(sourceLast) * count + sourceCount - 1) / sourceCount) + 1, 0, count);
}

}

bool writeArgb(engine::Image const& frame, uint32_t* out, int width, int height, Changed& changed, Changed const* since)
{
    changed = {};
    if (frame.empty() || width <= 0 || height <= 0 || !out)
        return false;
    static ConvertRow const s_convertRow = chooseConvertRow();
    size_t const stride = static_cast<size_t>(frame.width) * 4;
    bool const ownSize = width == frame.width && height == frame.height;
    std::vector<int> const columns = ownSize ? std::vector<int>() : nearestIndices(width, frame.width);
    std::vector<int> const rows = ownSize ? std::vector<int>() : nearestIndices(height, frame.height);
    int firstColumn = 0;
    int lastColumn = width;
    int firstRow = 0;
    int lastRow = height;
    if (since) {
        if (since->empty())
            return true;
        cellsShowing(since->x, since->x + since->width, frame.width, width, firstColumn, lastColumn);
        cellsShowing(since->y, since->y + since->height, frame.height, height, firstRow, lastRow);
    }
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = firstRow; y < lastRow; ++y) {
        uint32_t* row = out + static_cast<size_t>(y) * width;
        Span span { width, -1 };
        if (ownSize) {
            Span part = s_convertRow(frame.pixels.data() + static_cast<size_t>(y) * stride + 4 * static_cast<size_t>(firstColumn),
                row + firstColumn, lastColumn - firstColumn);
            if (part.first <= part.last)
                span = { firstColumn + part.first, firstColumn + part.last };
        } else {
            uint8_t const* source = frame.pixels.data() + static_cast<size_t>(rows[size_t(y)]) * stride;
            for (int x = firstColumn; x < lastColumn; ++x)
                put(row, x, argbOf(loadWord(source + 4 * static_cast<size_t>(columns[size_t(x)]))), span);
        }
        if (span.first > span.last)
            continue;
        left = std::min(left, span.first);
        right = std::max(right, span.last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right >= 0)
        changed = { left, top, right - left + 1, bottom - top + 1 };
    return true;
}

}
