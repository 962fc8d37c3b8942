#pragma once

#include "app/GameContext.h"
#include "engine/app/Runtime.h"
#include "engine/base/Geometry.h"
#include "engine/render/SoftwareRenderer.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class HostTransport;
}

// What the screenshot tools share: a fresh engine per view that draws into a phone-sized software
// frame, and the command line that picks the views to write.
namespace shotkit {

inline constexpr float kFrame = 1.0f / 60;

// What every view's engine is given: the assets folder and the host that answers the game's
// localized-text lookups.
struct Assets {
    std::string folder;
    std::shared_ptr<engine::HostTransport> texts;
};

// One view's engine, made for it and thrown away after it: a 640 x 960 frame showing the
// 320 x 480 design screen, resources from the assets folder, and a fresh progress store in a
// scratch folder so nothing reaches the player's own.
class Session {
public:
    Session(Assets const& assets, std::string const& tool);
    ~Session();
    Session(Session const&) = delete;
    Session& operator=(Session const&) = delete;

    // Whole frames of 1/60 s until `seconds` have passed.
    void wait(float seconds);
    // A finger put down at a view point (design points, origin top left), held for a frame.
    void press(engine::Vec2 point);
    // A tap at a view point, then time for what it starts.
    void tap(engine::Vec2 point, float settle);
    // Writes the last frame as <out>/<name>.png and says so on standard output.
    bool save(std::filesystem::path const& out, char const* name, char const* about);

private:
    engine::Runtime m_runtime;
    GameContext m_game;
    std::filesystem::path m_scratch;
    engine::SoftwareRenderer m_renderer;
};

struct ViewName {
    char const* name;
    char const* about;
};

// An option that takes a value, by its name ("--strings").
using ValueOptions = std::map<std::string, std::function<void(char const*)>>;

// Reads "[--assets DIR] [--strings DIR] [--out DIR] [other options] [VIEW...]" and writes the
// views named (all when none is), each through `render(index, assets, out)`, with the game's
// localized texts from the strings files of both languages. The exit status: 0 when every view was
// written, 1 when one failed, 2 on a bad command line.
int run(char const* tool, int argc, char** argv, std::vector<ViewName> const& views, ValueOptions extra,
    std::function<bool(std::size_t, Assets const&, std::filesystem::path const&)> const& render);

}
