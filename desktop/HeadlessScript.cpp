/*
 * Turns the text of a play script into a list of steps without running any of them. Each line
 * loses its comment and is split at white space; its first word then picks the branch that checks
 * the other words and fills one step. The number parsers accept a word only when the whole of it
 * was used, and they report failure by their return value. The first bad line ends the reading:
 * the steps gathered so far are dropped, and the result carries a message and the line's number.
 */
#include "HeadlessScript.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

namespace desktop {

namespace {

constexpr double kFramesPerSecond = 60;
// A script is for playing a scene, not for running a day; this keeps a typo from hanging a run.
constexpr double kMaxWaitSeconds = 3600;

bool parseNumber(std::string const& word, double& value)
{
    // `from_chars` stops at the first character it can't use, so "1.5s" leaves `rest` before `end`
    // and is refused. It also reads "inf" and "nan" as numbers, which is why the value must be
    // finite as well.
    char const* end = word.data() + word.size();
    auto [rest, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && rest == end && std::isfinite(value);
}

enum class PointRead {
    Ok,
    NotNumbers,
    // A coordinate beyond a float's range would reach the game as infinity.
    OutOfRange,
};

PointRead parsePoint(std::string const& xWord, std::string const& yWord, engine::Vec2& point)
{
    double x = 0, y = 0;
    if (!parseNumber(xWord, x) || !parseNumber(yWord, y))
        return PointRead::NotNumbers;
    // Tested while the values are still doubles: 1e39 is a good double but lies beyond the largest
    // float, about 3.4e38, and the conversion below is only defined within that range.
    if (std::abs(x) > std::numeric_limits<float>::max() || std::abs(y) > std::numeric_limits<float>::max())
        return PointRead::OutOfRange;
    point = { float(x), float(y) };
    return PointRead::Ok;
}

// Fingers are small positive numbers; a phone tracks ten at most, so a larger one is a typo.
constexpr int kMaxFinger = 10;
constexpr char const* fingerRule = "a finger is a whole number from 1 to 10";

bool parseFinger(std::string const& word, int& finger)
{
    int value = 0;
    char const* end = word.data() + word.size();
    // Reading into an int refuses "1.5", which stops at the point, and reports an error for a
    // number too big for an int. `finger` is written only on success, so a refused word leaves the
    // caller's value alone.
    auto [rest, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || rest != end || value < 1 || value > kMaxFinger)
        return false;
    finger = value;
    return true;
}

// The commands that take no argument.
std::optional<ScriptStep::Kind> bareCommand(std::string const& command)
{
    if (command == "back")
        return ScriptStep::Kind::Back;
    if (command == "background")
        return ScriptStep::Kind::Background;
    if (command == "foreground")
        return ScriptStep::Kind::Foreground;
    if (command == "quit")
        return ScriptStep::Kind::Quit;
    return std::nullopt;
}

}

ScriptResult parseScript(std::string const& text)
{
    ScriptResult result;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Blank and comment lines are counted too, so the number in a message matches the one an
    // editor shows. A carriage return at the end of a line is white space to the word split and
    // vanishes there.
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

        // Clearing the steps keeps a caller from running the first half of a script whose second
        // half is wrong.
        auto fail = [&](std::string const& what) {
            result.error = what;
            result.errorLine = number;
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
                // Rounds to the nearest frame: 0.5 seconds give 30 frames, while 0.001 gives 0.06,
                // rounds to 0 and is raised to 1. The limit above keeps the product within 216000,
                // so it fits an int.
                step.frames = std::max(1, int(std::lround(amount * kFramesPerSecond)));
                step.settlesDownloads = true;
            } else {
                // The word was read as a double, so "6e1" passes as 60 and "2.5" fails. The range
                // is checked before the cast to int below.
                if (amount != std::floor(amount) || amount < 1 || amount > kMaxFramesALine)
                    return fail("frames needs a whole number from 1 to " + std::to_string(kMaxFramesALine));
                step.frames = int(amount);
            }
            step.kind = ScriptStep::Kind::Frames;
        } else if (command == "tap" || command == "down" || command == "move" || command == "up") {
            bool tap = command == "tap";
            // The word count is tested first because `parts[2]` exists only from three words on;
            // too few words then share the usage message with words that are not numbers.
            PointRead read = parts.size() < 3 ? PointRead::NotNumbers : parsePoint(parts[1], parts[2], step.point);
            if (parts.size() > (tap ? 3u : 4u) || read == PointRead::NotNumbers)
                return fail(tap ? "tap needs a view point: X Y" : command + " needs a view point and may name a finger: X Y [FINGER]");
            if (read == PointRead::OutOfRange)
                return fail(command + " has a view point out of range");
            // Four words get this far only for down, move and up. Without the fourth the step
            // keeps its default finger, 1.
            if (parts.size() == 4 && !parseFinger(parts[3], step.finger))
                return fail(fingerRule);
            step.kind = tap ? ScriptStep::Kind::Tap
                : command == "down" ? ScriptStep::Kind::Down
                : command == "move" ? ScriptStep::Kind::Move
                                    : ScriptStep::Kind::Up;
        } else if (command == "cancel") {
            if (parts.size() > 2)
                return fail("cancel takes at most a finger: cancel [FINGER]");
            if (parts.size() == 2 && !parseFinger(parts[1], step.finger))
                return fail(fingerRule);
            step.kind = ScriptStep::Kind::Cancel;
        } else if (auto bare = bareCommand(command)) {
            if (parts.size() != 1)
                return fail(command + " takes nothing");
            step.kind = *bare;
        } else if (command == "screenshot" || command == "state") {
            if (parts.size() != 2)
                return fail(command + " needs one file name");
            step.kind = command == "screenshot" ? ScriptStep::Kind::Screenshot : ScriptStep::Kind::State;
            // The name is a single word: one with a space in it makes three parts and is refused,
            // and a '#' cuts it short.
            step.path = parts[1];
        } else {
            return fail("unknown command \"" + command + "\"");
        }
        result.steps.push_back(std::move(step));
    }
    return result;
}

}
