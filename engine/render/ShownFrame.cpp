#include "engine/render/ShownFrame.h"

namespace engine {

bool ShownFrame::take(Image const& frame)
{
    if (!m_frame.empty() && frame.width == m_frame.width && frame.height == m_frame.height && frame.pixels == m_frame.pixels)
        return false;
    // Copy-assigned, so the kept buffer keeps its memory from frame to frame.
    m_frame = frame;
    return true;
}

}
