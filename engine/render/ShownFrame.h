#pragma once

#include "engine/render/Image.h"

namespace engine {

// The frame a host showed last, so that it shows a newly drawn frame only when it looks different:
// a display list can change (a sprite moved by a fraction of a pixel) and still give the same
// pixels, and showing a frame costs a host more than comparing it.
class ShownFrame {
public:
    // True when `frame` differs from the one taken last, or none was taken; it is then kept.
    bool take(Image const& frame);
    // Forgets the kept frame, so that the next one is taken whatever it holds.
    void forget() { m_frame = {}; }

private:
    Image m_frame;
};

}
