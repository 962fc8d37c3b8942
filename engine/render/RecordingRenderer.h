#pragma once

#include "engine/render/Renderer.h"

#include <variant>
#include <vector>

namespace engine {

// Keeps the commands of the last frame, so tests can check what would be drawn and in which order.
class RecordingRenderer : public Renderer {
public:
    struct ScissorOn {
        Rect rect;
    };
    struct ScissorOff { };
    using Command = std::variant<QuadCommand, ScissorOn, ScissorOff>;

    void beginFrame(FrameSetup const& setup) override
    {
        m_setup = setup;
        m_commands.clear();
        ++m_frames;
    }
    void drawQuad(QuadCommand const& quad) override { m_commands.emplace_back(quad); }
    void enableScissor(Rect const& worldRect) override { m_commands.emplace_back(ScissorOn { worldRect }); }
    void disableScissor() override { m_commands.emplace_back(ScissorOff {}); }
    void endFrame() override { }

    std::vector<Command> const& commands() const { return m_commands; }
    // Only the quads of the last frame, in drawing order.
    std::vector<QuadCommand> quads() const
    {
        std::vector<QuadCommand> result;
        for (Command const& command : m_commands)
            if (auto const* quad = std::get_if<QuadCommand>(&command))
                result.push_back(*quad);
        return result;
    }
    FrameSetup const& setup() const { return m_setup; }
    // Sends recorded commands to a renderer in their order, inside a frame the caller began. Any
    // target with the renderer's drawQuad and scissor calls will do (the benchmark's other renderers).
    template<typename Target>
    static void replay(std::vector<Command> const& commands, Target& renderer)
    {
        for (Command const& command : commands) {
            if (auto const* quad = std::get_if<QuadCommand>(&command))
                renderer.drawQuad(*quad);
            else if (auto const* on = std::get_if<ScissorOn>(&command))
                renderer.enableScissor(on->rect);
            else
                renderer.disableScissor();
        }
    }
    int frames() const { return m_frames; }

private:
    FrameSetup m_setup;
    std::vector<Command> m_commands;
    int m_frames { 0 };
};

}
