#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>

namespace engine {
enum class TouchPhase;
}

namespace desktop {

// Writes what a player does in the window as a play script (README "Scripts"), so that played
// back headless it reaches the same frames: the frames between two inputs become `frames N`,
// touches `down`, `move`, `up` and `cancel` in view points, the back key `back`, minimising
// `background` and `foreground`. The window hands the game at most one input per frame while it
// records (see `DesktopApp`), since each input of a script runs a frame of its own.
class ScriptRecorder {
public:
    // `header` opens the script as comment lines: the command line that plays it again.
    explicit ScriptRecorder(std::string const& header);

    // An input given to the game before the frame that follows frame `frameNumber` (the frames
    // run so far). Touches are in view points.
    void touch(engine::TouchPhase phase, int finger, engine::Vec2 viewPoint, uint64_t frameNumber);
    void back(uint64_t frameNumber);
    void background(uint64_t frameNumber);
    void foreground(uint64_t frameNumber);
    // The script up to `frameNumber` frames, the end of the run.
    std::string finish(uint64_t frameNumber);

private:
    // The frames run since the last command, then the command; `runsFrame` when the command runs
    // one of its own in the script.
    void command(std::string const& text, uint64_t frameNumber, bool runsFrame);
    // `frames` lines up to frame `frameNumber`.
    void catchUp(uint64_t frameNumber);

    std::string m_text;
    // The frames the script runs up to the last command.
    uint64_t m_scriptFrames { 0 };
};

// A number as the script reads it back to the same float.
std::string scriptNumber(float value);

}
