/*
 * Finds the band of rows in which a new frame differs from the kept one, scanning inwards from
 * both ends, and copies only that band.
 */
#include "engine/render/ShownFrame.h"

#include <algorithm>
#include <cstring>

namespace engine {

ShownFrame::Rows ShownFrame::takeRows(Image const& frame)
{
    if (m_frame.empty() || frame.width != m_frame.width || frame.height != m_frame.height) {
        // Copy-assigned, so the kept buffer keeps its memory from frame to frame.
        m_frame = frame;
        return { 0, frame.height };
    }
    size_t const stride = static_cast<size_t>(frame.width) * 4;
    auto rowDiffers = [&](int row) {
        size_t const at = static_cast<size_t>(row) * stride;
        return std::memcmp(frame.pixels.data() + at, m_frame.pixels.data() + at, stride) != 0;
    };
    int top = 0;
    while (top < frame.height && !rowDiffers(top))
        ++top;
    if (top == frame.height)
        return {};
    int bottom = frame.height;
    // Needs no bound: row `top` is known to differ, so the scan stops there at the latest.
    while (!rowDiffers(bottom - 1))
        --bottom;
    size_t const from = static_cast<size_t>(top) * stride;
    std::copy(frame.pixels.begin() + static_cast<std::ptrdiff_t>(from),
        frame.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(bottom) * stride),
        m_frame.pixels.begin() + static_cast<std::ptrdiff_t>(from));
    // Equal rows in between are included: changes in rows 3 and 7 alone give { 3, 8 }.
    return { top, bottom };
}

}
