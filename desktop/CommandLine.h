#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

// What the player or a script asked for on the command line.
struct CommandLine {
    // No window and no SDL video: fixed frames, then exit.
    bool headless { false };
    // Frames to run before exiting; none means until the window closes (60 when headless).
    std::optional<int> frames;
    // Where to write a PNG of the last frame drawn, if anywhere.
    std::string screenshotPath;
    bool showHelp { false };
};

struct CommandLineResult {
    CommandLine options;
    // Empty when the arguments were understood.
    std::string error;
};

// Reads the arguments after the program name; unknown options and bad values are errors.
CommandLineResult parseCommandLine(std::vector<std::string> const& arguments);
std::string usageText(std::string const& programName);

}
