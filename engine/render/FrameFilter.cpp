#include "engine/render/FrameFilter.h"

#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

namespace {

// The smallest rectangle that holds both.
Rect unionOf(Rect const& a, Rect const& b)
{
    float const left = std::min(a.getMinX(), b.getMinX());
    float const bottom = std::min(a.getMinY(), b.getMinY());
    return Rect(left, bottom, std::max(a.getMaxX(), b.getMaxX()) - left, std::max(a.getMaxY(), b.getMaxY()) - bottom);
}

Rect boundsOf(QuadCommand const& quad)
{
    Rect bounds(quad.positions[0], Size(0, 0));
    for (Vec2 const& corner : quad.positions)
        bounds = unionOf(bounds, Rect(corner, Size(0, 0)));
    return bounds;
}

}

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

bool FrameFilter::differsFromPassed(std::optional<Rect>& change) const
{
    change.reset();
    if (!m_valid || !(m_setup == m_passedSetup))
        return true;
    bool differs = false;
    auto add = [&](Rect const& where) {
        change = differs ? unionOf(*change, where) : where;
        differs = true;
    };
    // A quad that differs changes only what lies under it, as it was and as it is; anything else
    // changes what every later command draws over.
    auto differing = [&](Command const& command) {
        if (command.kind != Command::Kind::Quad)
            return false;
        add(boundsOf(command.quad));
        return true;
    };
    size_t const count = m_commands.size();
    size_t const passedCount = m_passedCommands.size();
    if (count == passedCount) {
        for (size_t index = 0; index < count; ++index) {
            Command const& now = m_commands[index];
            Command const& before = m_passedCommands[index];
            if (now == before)
                continue;
            // A scissor that moved changes, of what is drawn under it, only what lies inside it as
            // it was or as it is.
            if (now.kind == Command::Kind::ScissorOn && before.kind == Command::Kind::ScissorOn) {
                add(unionOf(now.scissor, before.scissor));
                continue;
            }
            if (!differing(now) || !differing(before)) {
                change.reset();
                return true;
            }
        }
        return differs;
    }
    // Commands came or went: what lies between the commands both frames begin and end with.
    size_t same = 0;
    while (same < count && same < passedCount && m_commands[same] == m_passedCommands[same])
        ++same;
    size_t sameAtEnd = 0;
    while (sameAtEnd < count - same && sameAtEnd < passedCount - same
        && m_commands[count - 1 - sameAtEnd] == m_passedCommands[passedCount - 1 - sameAtEnd])
        ++sameAtEnd;
    for (size_t index = same; index < count - sameAtEnd; ++index) {
        if (!differing(m_commands[index])) {
            change.reset();
            return true;
        }
    }
    for (size_t index = same; index < passedCount - sameAtEnd; ++index) {
        if (!differing(m_passedCommands[index])) {
            change.reset();
            return true;
        }
    }
    return true;
}

void FrameFilter::endFrame()
{
    std::optional<Rect> change;
    m_lastPassed = m_target && differsFromPassed(change);
    if (!m_lastPassed)
        return;
    m_lastChange = change;
    replay();
    m_passedSetup = m_setup;
    // Swapped, not copied: the next frame reuses the old buffer.
    m_passedCommands.swap(m_commands);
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
