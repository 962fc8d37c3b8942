#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// The front the director draws into: it records the commands of a frame (setup, quads, scissor)
// and passes the frame on to the real renderer only when it differs from the last frame passed
// on. An unchanged frame is neither drawn nor shown again; the real renderer keeps the last one.
//
// Two frames are the same when their setups are equal and their commands are equal one by one,
// textures compared by generation, so a texture whose picture was replaced in place, or a new
// texture that happens to get a freed one's address, counts as a change.
class FrameFilter : public Renderer {
public:
    // The renderer frames are passed on to (null: none); the next frame is passed on in any case.
    void setTarget(Renderer* target);
    Renderer* target() const { return m_target; }
    // Passes the next frame on even when it is unchanged, e.g. after the target was drawn into
    // behind the filter's back.
    void invalidate() { m_valid = false; }

    void beginFrame(FrameSetup const& setup) override;
    void drawQuad(QuadCommand const& quad) override;
    void enableScissor(Rect const& worldRect) override;
    void disableScissor() override;
    // Compares the frame with the last one passed on and replays it into the target when it differs.
    void endFrame() override;

    // Whether the last finished frame went to the target.
    bool lastFramePassed() const { return m_lastPassed; }
    // Where the last frame passed on may differ from the one passed on before it, in world design
    // points: the bounds of the quads that differ, as they were and as they are, or that came or
    // went between the commands both frames begin and end with, and a moved scissor as it was and
    // is. None when it may differ anywhere: the first frame, another setup, a scissor that came or
    // went.
    std::optional<Rect> lastChange() const { return m_lastChange; }

private:
    struct Command {
        enum class Kind : uint8_t {
            Quad,
            ScissorOn,
            ScissorOff,
        };
        Kind kind { Kind::Quad };
        // For quads; the texture is only followed while its frame is replayed.
        QuadCommand quad;
        // The texture's generation when the quad was recorded; 0 for a solid quad.
        uint64_t textureGeneration { 0 };
        Rect scissor;

        bool operator==(Command const& other) const;
    };
    // Whether the frame differs from the last one passed on, and where, as `lastChange` says it.
    bool differsFromPassed(std::optional<Rect>& change) const;
    void replay() const;

    Renderer* m_target { nullptr };
    FrameSetup m_setup;
    FrameSetup m_passedSetup;
    std::vector<Command> m_commands;
    std::vector<Command> m_passedCommands;
    bool m_valid { false };
    bool m_lastPassed { false };
    std::optional<Rect> m_lastChange;
};

}
