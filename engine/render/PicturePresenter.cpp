#include "engine/render/PicturePresenter.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr uint32_t kEvenBytes = 0x00FF00FF;

uint32_t loadPixel(uint8_t const* row, uint32_t column)
{
    uint32_t pixel;
    std::memcpy(&pixel, row + size_t(column) * 4, 4);
    return pixel;
}

// Both pixels' channels weighed at once, two to a 32-bit word: no channel's sum can reach the
// next one's bits, so this is the rounded blend of each channel on its own.
uint32_t blendPixels(uint32_t first, uint32_t second, uint32_t weight)
{
    uint32_t const keep = 256 - weight;
    uint32_t const even = ((first & kEvenBytes) * keep + (second & kEvenBytes) * weight + 0x00800080) >> 8 & kEvenBytes;
    uint32_t const odd = (((first >> 8) & kEvenBytes) * keep + ((second >> 8) & kEvenBytes) * weight + 0x00800080) & ~kEvenBytes;
    return even | odd;
}

// A run of bytes blended between two rows: the one loop the compiler makes wide.
void blendRows(uint8_t const* first, uint8_t const* second, uint32_t weight, uint8_t* out, size_t bytes)
{
    uint32_t const keep = 256 - weight;
    for (size_t index = 0; index < bytes; ++index)
        out[index] = uint8_t((first[index] * keep + second[index] * weight + 128) >> 8);
}

}

void PicturePresenter::makeTaps(std::vector<Tap>& taps, int pictureSize, int wholeSize, int frameSize, bool smooth)
{
    taps.resize(size_t(pictureSize));
    auto frameOf = [&](int64_t whole) { return uint32_t(whole * frameSize / wholeSize); };
    for (int index = 0; index < pictureSize; ++index) {
        if (!smooth) {
            uint32_t const source = frameOf(std::min(index, wholeSize - 1));
            taps[size_t(index)] = { source, source, 0 };
            continue;
        }
        // The picture pixel's centre in whole-scale pixels, in 256ths, less half a pixel: the
        // distance past the centre of the whole-scale pixel before it.
        int64_t const position = std::max<int64_t>(0, (int64_t(2 * index + 1) * wholeSize * 256) / (int64_t(2) * pictureSize) - 128);
        int64_t first = position >> 8;
        uint32_t weight = uint32_t(position & 255);
        if (first >= wholeSize - 1) {
            first = wholeSize - 1;
            weight = 0;
        }
        Tap tap { frameOf(first), frameOf(std::min<int64_t>(first + 1, wholeSize - 1)), weight };
        if (tap.first == tap.second)
            tap.weight = 0;
        taps[size_t(index)] = tap;
    }
}

bool PicturePresenter::tablesFit(Image const& frame, int artWidth, int artHeight, PictureFit const& fit) const
{
    return frame.width == m_frameWidth && frame.height == m_frameHeight && artWidth == m_artWidth && artHeight == m_artHeight
        && fit.width == m_fit.width && fit.height == m_fit.height && fit.wholeScale == m_fit.wholeScale && fit.smooth == m_fit.smooth;
}

Image const& PicturePresenter::present(Image const& frame, int artWidth, int artHeight, PictureFit const& fit)
{
    if (frame.empty() || fit.width <= 0 || fit.height <= 0 || artWidth <= 0 || artHeight <= 0 || fit.wholeScale <= 0) {
        m_picture = {};
        return m_picture;
    }
    if (!fit.smooth && fit.width == frame.width && fit.height == frame.height)
        return frame;
    if (!tablesFit(frame, artWidth, artHeight, fit)) {
        makeTaps(m_columns, fit.width, artWidth * fit.wholeScale, frame.width, fit.smooth);
        makeTaps(m_rows, fit.height, artHeight * fit.wholeScale, frame.height, fit.smooth);
        m_blendedRow.resize(size_t(frame.width));
        m_frameWidth = frame.width;
        m_frameHeight = frame.height;
        m_artWidth = artWidth;
        m_artHeight = artHeight;
        m_fit = fit;
    }
    m_picture.width = fit.width;
    m_picture.height = fit.height;
    m_picture.pixels.resize(size_t(fit.width) * size_t(fit.height) * 4);

    size_t const frameStride = size_t(frame.width) * 4;
    auto* const blended = reinterpret_cast<uint8_t*>(m_blendedRow.data());
    // The blended row is kept while the next picture row takes the same two frame rows alike.
    Tap blendedFor { 0, 0, 0 };
    bool blendedValid = false;
    uint8_t* out = m_picture.pixels.data();
    for (Tap const& row : m_rows) {
        uint8_t const* source = frame.pixels.data() + row.first * frameStride;
        if (row.weight != 0) {
            if (!blendedValid || blendedFor.first != row.first || blendedFor.second != row.second || blendedFor.weight != row.weight) {
                blendRows(source, frame.pixels.data() + row.second * frameStride, row.weight, blended, frameStride);
                blendedFor = row;
                blendedValid = true;
            }
            source = blended;
        }
        for (Tap const& column : m_columns) {
            uint32_t pixel = loadPixel(source, column.first);
            if (column.weight != 0)
                pixel = blendPixels(pixel, loadPixel(source, column.second), column.weight);
            std::memcpy(out, &pixel, 4);
            out += 4;
        }
    }
    return m_picture;
}

}
