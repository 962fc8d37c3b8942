#include "CommandLine.h"

#include <charconv>

namespace desktop {

namespace {

std::optional<int> parsePositive(std::string const& text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

}

CommandLineResult parseCommandLine(std::vector<std::string> const& arguments)
{
    CommandLineResult result;
    CommandLine& options = result.options;
    for (size_t index = 0; index < arguments.size(); ++index) {
        std::string const& argument = arguments[index];
        auto value = [&]() -> std::optional<std::string> {
            if (index + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++index];
        };
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--frames") {
            std::optional<std::string> text = value();
            options.frames = text ? parsePositive(*text) : std::nullopt;
            if (!options.frames)
                result.error = "--frames needs a whole number of frames above 0";
        } else if (argument == "--screenshot") {
            std::optional<std::string> text = value();
            if (!text || text->empty())
                result.error = "--screenshot needs a file name";
            else
                options.screenshotPath = *text;
        } else if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
        } else {
            result.error = "unknown argument: " + argument;
        }
        if (!result.error.empty())
            return result;
    }
    return result;
}

std::string usageText(std::string const& programName)
{
    return "usage: " + programName + " [--headless] [--frames N] [--screenshot FILE.png]\n"
        "  --headless         run without a window, in fixed 1/60 s frames (60 frames unless --frames)\n"
        "  --frames N         stop after N frames\n"
        "  --screenshot FILE  write the last frame as a PNG when stopping\n";
}

}
