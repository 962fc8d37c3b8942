#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

#include <string>
#include <vector>

namespace desktop {

// The key code the layers receive for the phone's back key; every key reaches them the same way.
inline constexpr int kBackKeyCode = engine::kKeyCodeBack;

// One step of a headless play script. Touch points are view points: design points of the 320 x
// 480 screen, origin top left, as a finger reports them.
struct ScriptStep {
    enum class Kind { Frames, Down, Move, Up, Tap, Back, Screenshot };
    Kind kind { Kind::Frames };
    int frames { 0 };
    engine::Vec2 point {};
    std::string path;
    // Where it came from, for messages.
    int line { 0 };
};

struct ScriptResult {
    std::vector<ScriptStep> steps;
    // Empty when the whole script was understood; otherwise "line N: what is wrong".
    std::string error;
};

// Reads a play script, one command per line ('#' starts a comment):
//   wait SECONDS        run frames for that long (1/60 s each, at least one)
//   frames N            run N frames
//   tap X Y             a finger down and up again one frame later, then one more frame
//   down X Y / move X Y / up X Y
//                       one finger's touches, each followed by a frame
//   back                the back key, then a frame
//   screenshot FILE     write the frame drawn last as a PNG
ScriptResult parseScript(std::string const& text);

}
