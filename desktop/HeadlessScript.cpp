#include "HeadlessScript.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace desktop {

namespace {

constexpr double kFramesPerSecond = 60;
// A script is for playing a scene, not for running a day; this keeps a typo from hanging a run.
constexpr double kMaxWaitSeconds = 3600;

bool parseNumber(std::string const& word, double& value)
{
    char const* end = word.data() + word.size();
    auto [rest, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && rest == end && std::isfinite(value);
}

}

ScriptResult parseScript(std::string const& text)
{
    ScriptResult result;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        if (parts.empty())
            continue;

        auto fail = [&](std::string const& what) {
            result.error = "line " + std::to_string(number) + ": " + what;
            result.steps.clear();
            return result;
        };
        ScriptStep step;
        step.line = number;
        std::string const& command = parts[0];
        if (command == "wait" || command == "frames") {
            double amount = 0;
            if (parts.size() != 2 || !parseNumber(parts[1], amount) || amount < 0)
                return fail(command + " needs one number of " + (command == "wait" ? "seconds" : "frames"));
            if (command == "wait") {
                if (amount > kMaxWaitSeconds)
                    return fail("wait is limited to an hour");
                step.frames = std::max(1, int(std::lround(amount * kFramesPerSecond)));
            } else {
                if (amount != std::floor(amount) || amount < 1 || amount > kMaxWaitSeconds * kFramesPerSecond)
                    return fail("frames needs a whole number from 1 to 216000");
                step.frames = int(amount);
            }
            step.kind = ScriptStep::Kind::Frames;
        } else if (command == "tap" || command == "down" || command == "move" || command == "up") {
            double x = 0, y = 0;
            if (parts.size() != 3 || !parseNumber(parts[1], x) || !parseNumber(parts[2], y))
                return fail(command + " needs a view point: X Y");
            // A touch point is a float: a coordinate beyond its range would reach the game as infinity.
            if (std::abs(x) > std::numeric_limits<float>::max() || std::abs(y) > std::numeric_limits<float>::max())
                return fail(command + " has a view point out of range");
            step.point = { float(x), float(y) };
            step.kind = command == "tap" ? ScriptStep::Kind::Tap
                : command == "down"      ? ScriptStep::Kind::Down
                : command == "move"      ? ScriptStep::Kind::Move
                                         : ScriptStep::Kind::Up;
        } else if (command == "back") {
            if (parts.size() != 1)
                return fail("back takes nothing");
            step.kind = ScriptStep::Kind::Back;
        } else if (command == "screenshot") {
            if (parts.size() != 2)
                return fail("screenshot needs one file name");
            step.kind = ScriptStep::Kind::Screenshot;
            step.path = parts[1];
        } else {
            return fail("unknown command \"" + command + "\"");
        }
        result.steps.push_back(std::move(step));
    }
    return result;
}

}
