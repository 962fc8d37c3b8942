/*
 * Builds the text of a play script from inputs as they arrive, each with the number of frames run
 * so far. It counts the frames the text itself would run and writes the difference as `frames`
 * lines before each command, and once more at the end. Text is only ever appended, so calls must
 * come in the order of their frame numbers.
 */
#include "ScriptRecorder.h"

#include "HeadlessScript.h"

#include "engine/input/Touch.h"

#include <algorithm>
#include <cstdio>

namespace desktop {

ScriptRecorder::ScriptRecorder(std::string const& header)
    : m_text(header)
{
}

std::string scriptNumber(float value)
{
    // Nine significant digits bring any float back exactly.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

void ScriptRecorder::catchUp(uint64_t frameNumber)
{
    // In lines a script may hold, however long the player left the game alone.
    while (frameNumber > m_scriptFrames) {
        // A gap of 216005 becomes "frames 216000" and "frames 5", as the parser refuses a larger
        // number on one line. The loop's test also keeps this unsigned subtraction from wrapping.
        uint64_t const frames = std::min<uint64_t>(frameNumber - m_scriptFrames, kMaxFramesALine);
        m_text += "frames " + std::to_string(frames) + "\n";
        m_scriptFrames += frames;
    }
}

void ScriptRecorder::command(std::string const& text, uint64_t frameNumber, bool runsFrame)
{
    catchUp(frameNumber);
    // On a new recorder, a touch at frame 10 writes "frames 10" and its command, and the count
    // becomes 11; an input at frame 11 then needs no `frames` line.
    m_scriptFrames += runsFrame ? 1 : 0;
    m_text += text + "\n";
}

void ScriptRecorder::touch(engine::TouchPhase phase, int finger, engine::Vec2 viewPoint, uint64_t frameNumber)
{
    std::string const where = scriptNumber(viewPoint.x) + " " + scriptNumber(viewPoint.y) + " " + std::to_string(finger);
    switch (phase) {
    case engine::TouchPhase::Began:
        command("down " + where, frameNumber, true);
        break;
    case engine::TouchPhase::Moved:
        command("move " + where, frameNumber, true);
        break;
    case engine::TouchPhase::Ended:
        command("up " + where, frameNumber, true);
        break;
    case engine::TouchPhase::Cancelled:
        // The script's cancel happens where the finger last was, as the window's does.
        command("cancel " + std::to_string(finger), frameNumber, true);
        break;
    }
}

void ScriptRecorder::back(uint64_t frameNumber)
{
    command("back", frameNumber, true);
}

void ScriptRecorder::background(uint64_t frameNumber)
{
    command("background", frameNumber, false);
}

void ScriptRecorder::foreground(uint64_t frameNumber)
{
    command("foreground", frameNumber, true);
}

std::string ScriptRecorder::finish(uint64_t frameNumber)
{
    catchUp(frameNumber);
    return m_text;
}

}
