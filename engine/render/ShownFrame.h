#pragma once

#include "engine/render/Image.h"

namespace engine {

// The frame a host showed last, so that it shows a newly drawn frame only when it looks different,
// and only the rows that do: a display list can change (a sprite moved by a fraction of a pixel)
// and still give the same pixels, and showing a frame costs a host more than comparing it.
class ShownFrame {
public:
    // Rows [top, bottom) of a frame; none when top is not above bottom.
    struct Rows {
        int top { 0 };
        int bottom { 0 };

        bool empty() const { return top >= bottom; }
        bool operator==(Rows const&) const = default;
    };

    // The rows from the first to the last that differ from the frame taken last: every row when
    // none was taken or it had another size, none when it looks the same. `frame` is then kept.
    Rows takeRows(Image const& frame);
    // True when `frame` differs from the one taken last, or none was taken; it is then kept.
    bool take(Image const& frame) { return !takeRows(frame).empty(); }
    // Forgets the kept frame, so that the next one is taken whatever it holds.
    void forget() { m_frame = {}; }
    // The frame taken last; empty before the first.
    Image const& frame() const { return m_frame; }

private:
    Image m_frame;
};

}
