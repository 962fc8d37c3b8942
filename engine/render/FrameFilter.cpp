/*
 * Buffers the calls between beginFrame and endFrame as a command list and compares it with the
 * list of the frame last replayed. The target is called only from endFrame, so a texture given to
 * drawQuad must live until then. Without a target, frames are recorded but go nowhere.
 */
#include "engine/render/FrameFilter.h"

#include "engine/render/Texture.h"

namespace engine {

bool FrameFilter::Command::operator==(Command const& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::Quad:
        // The pointer is not compared: the generation says more, and a texture of the last frame
        // may be gone by now.
        return textureGeneration == other.textureGeneration && quad.positions == other.quad.positions
            && quad.texCoords == other.quad.texCoords && quad.color == other.quad.color;
    case Kind::ScissorOn:
        return scissor == other.scissor;
    case Kind::ScissorOff:
        return true;
    }
    return false;
}

void FrameFilter::setTarget(Renderer* target)
{
    m_target = target;
    // Clearing the list is not enough: an empty next frame with an equal setup would still match
    // it.
    m_valid = false;
    m_lastPassed = false;
    m_passedCommands.clear();
}

void FrameFilter::beginFrame(FrameSetup const& setup)
{
    m_setup = setup;
    m_commands.clear();
}

void FrameFilter::drawQuad(QuadCommand const& quad)
{
    Command& command = m_commands.emplace_back();
    command.quad = quad;
    // Read now, while the texture is alive; later comparisons use only this number.
    command.textureGeneration = quad.texture ? quad.texture->generation() : 0;
}

void FrameFilter::enableScissor(Rect const& worldRect)
{
    Command& command = m_commands.emplace_back();
    command.kind = Command::Kind::ScissorOn;
    command.scissor = worldRect;
}

void FrameFilter::disableScissor()
{
    m_commands.emplace_back().kind = Command::Kind::ScissorOff;
}

bool FrameFilter::sameAsPassed() const
{
    // The cheap tests come first, and lists of different length differ without a look at their
    // commands.
    return m_valid && m_setup == m_passedSetup && m_commands == m_passedCommands;
}

void FrameFilter::endFrame()
{
    m_lastPassed = m_target && !sameAsPassed();
    if (!m_lastPassed)
        return;
    // Must run before the swap below, because it reads m_commands.
    replay();
    m_passedSetup = m_setup;
    // Swapped, not copied: the next frame reuses the old buffer.
    m_passedCommands.swap(m_commands);
    // From here m_commands holds an older frame, until the next beginFrame clears it.
    m_valid = true;
}

void FrameFilter::replay() const
{
    m_target->beginFrame(m_setup);
    for (Command const& command : m_commands) {
        switch (command.kind) {
        case Command::Kind::Quad:
            m_target->drawQuad(command.quad);
            break;
        case Command::Kind::ScissorOn:
            m_target->enableScissor(command.scissor);
            break;
        case Command::Kind::ScissorOff:
            m_target->disableScissor();
            break;
        }
    }
    m_target->endFrame();
}

}
