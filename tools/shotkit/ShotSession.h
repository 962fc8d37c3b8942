#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/SoftwareRenderer.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// What the screenshot tools share: a fresh engine per view that draws into a phone-sized software
// frame, and the command line that picks the views to write.
namespace shotkit {

inline constexpr float kFrame = 1.0f / 60;

// One view's engine: a 640 x 960 frame showing the 320 x 480 design screen, resources from the
// assets folder, and a fresh progress store in a scratch folder so nothing reaches the player's
// own. All of it is undone when the session ends.
class Session {
public:
    Session(std::string const& assets, std::string const& tool);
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
// views named (all when none is), each through `render(index, assets, out)`, while the game's
// localized texts come from the strings files of both languages. The exit status: 0 when every view was
// written, 1 when one failed, 2 on a bad command line.
int run(char const* tool, int argc, char** argv, std::vector<ViewName> const& views, ValueOptions extra,
    std::function<bool(std::size_t, std::string const&, std::filesystem::path const&)> const& render);

}
