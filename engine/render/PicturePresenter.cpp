#include "engine/render/PicturePresenter.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace engine {

namespace {

// Bytes blended between two runs, each byte by its own weight of the second (0 to 255): the one
// loop of the filter, which the compiler makes wide. No sum reaches 2^16, so 16 bits hold it.
void blendBytes(uint8_t const* first, uint8_t const* second, uint16_t const* weights, uint8_t* out, size_t bytes)
{
    for (size_t index = 0; index < bytes; ++index) {
        uint16_t const weight = weights[index];
        out[index] = uint8_t(uint16_t(first[index] * uint16_t(256 - weight) + second[index] * weight + 128) >> 8);
    }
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

Image const& PicturePresenter::present(Image const& frame, int artWidth, int artHeight, PictureFit const& fit, RowSpan changedRows)
{
    m_changedPictureRows = { 0, fit.height - 1 };
    if (frame.empty() || fit.width <= 0 || fit.height <= 0 || artWidth <= 0 || artHeight <= 0 || fit.wholeScale <= 0) {
        m_picture = {};
        m_pictureMade = false;
        return m_picture;
    }
    if (!fit.smooth && fit.width == frame.width && fit.height == frame.height) {
        m_pictureMade = false;
        m_changedPictureRows = { std::max(0, changedRows.first), std::min(frame.height - 1, changedRows.last) };
        return frame;
    }
    bool const tablesMade = tablesFit(frame, artWidth, artHeight, fit);
    if (!tablesMade || !m_pictureMade)
        changedRows = RowSpan::all();
    if (!tablesMade) {
        makeTaps(m_columns, fit.width, artWidth * fit.wholeScale, frame.width, fit.smooth);
        makeTaps(m_rows, fit.height, artHeight * fit.wholeScale, frame.height, fit.smooth);
        m_blendedRow.resize(size_t(frame.width) * 4);
        m_rowWeights.resize(size_t(frame.width) * 4);
        m_firstColumns.resize(size_t(fit.width) * 4);
        m_secondColumns.resize(size_t(fit.width) * 4);
        m_columnWeights.resize(size_t(fit.width) * 4);
        for (size_t x = 0; x < m_columns.size(); ++x)
            std::fill_n(m_columnWeights.begin() + std::ptrdiff_t(x * 4), 4, uint16_t(m_columns[x].weight));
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
    size_t const pictureStride = size_t(fit.width) * 4;
    uint8_t* const blended = m_blendedRow.data();
    uint8_t* const firsts = m_firstColumns.data();
    uint8_t* const seconds = m_secondColumns.data();
    // Held here: a byte written through `out` could be any object, so the compiler would read the
    // table's bounds again for every pixel.
    Tap const* const columns = m_columns.data();
    size_t const columnCount = m_columns.size();
    // The blended row is kept while the next picture row takes the same two frame rows alike.
    std::optional<Tap> blendedFor;
    uint8_t* out = m_picture.pixels.data();
    RowSpan made { INT32_MAX, -1 };
    for (size_t y = 0; y < m_rows.size(); ++y, out += pictureStride) {
        Tap const& row = m_rows[y];
        if (!changedRows.contains(int(row.first)) && !(row.weight != 0 && changedRows.contains(int(row.second))))
            continue;
        made = { std::min(made.first, int(y)), int(y) };
        uint8_t const* source = frame.pixels.data() + row.first * frameStride;
        if (row.weight != 0) {
            if (!blendedFor || blendedFor->first != row.first || blendedFor->second != row.second || blendedFor->weight != row.weight) {
                std::fill(m_rowWeights.begin(), m_rowWeights.end(), uint16_t(row.weight));
                blendBytes(source, frame.pixels.data() + row.second * frameStride, m_rowWeights.data(), blended, frameStride);
                blendedFor = row;
            }
            source = blended;
        }
        // Nearest alone takes each column's pixel; the filter gathers both columns side by side and
        // blends them as one run.
        if (!fit.smooth) {
            for (size_t x = 0; x < columnCount; ++x)
                std::memcpy(out + x * 4, source + size_t(columns[x].first) * 4, 4);
            continue;
        }
        for (size_t x = 0; x < columnCount; ++x) {
            std::memcpy(firsts + x * 4, source + size_t(columns[x].first) * 4, 4);
            std::memcpy(seconds + x * 4, source + size_t(columns[x].second) * 4, 4);
        }
        blendBytes(firsts, seconds, m_columnWeights.data(), out, pictureStride);
    }
    m_pictureMade = true;
    m_changedPictureRows = made;
    return m_picture;
}

}
