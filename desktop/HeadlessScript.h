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
// The most frames one `frames` line runs (an hour of the game), as scripts are read.
inline constexpr int kMaxFramesALine = 216000;

struct ScriptStep {
    enum class Kind { Frames, Down, Move, Up, Cancel, Tap, Back, Background, Foreground, Quit, Screenshot, State };
    Kind kind { Kind::Frames };
    int frames { 0 };
    // A wait: online, each of its frames runs once the downloads started before it have finished
    // (within a time-out), so the game sees them land as a player would, however fast frames run.
    bool settlesDownloads { false };
    engine::Vec2 point {};
    // The finger of a touch; fingers are numbered from 1, as the mouse is.
    int finger { 1 };
    std::string path;
    // Where it came from, for messages.
    int line { 0 };
};

struct ScriptResult {
    std::vector<ScriptStep> steps;
    // Empty when the whole script was understood; otherwise what is wrong, on line `errorLine`.
    std::string error;
    int errorLine { 0 };
};

// Reads a play script, one command per line ('#' starts a comment):
//   wait SECONDS        run frames for that long (1/60 s each, at least one); online, each frame
//                       only once the downloads started before it have finished
//   frames N            run N frames
//   tap X Y             a finger down and up again one frame later, then one more frame
//   down X Y [FINGER] / move X Y [FINGER] / up X Y [FINGER]
//                       one finger's touches (finger 1 unless given), each followed by a frame
//   cancel [FINGER]     the system takes the finger away where it last was, then a frame
//   back                the back key, then a frame
//   background          the application goes to the background, as a minimised window does
//   foreground          and comes back to the front, then a frame
//   quit                leave the application as closing the window does, and stop the script
//   screenshot FILE     write the frame drawn last as a PNG
//   state FILE          write what the game holds now as JSON
ScriptResult parseScript(std::string const& text);

}
