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
    // A play script to run headless (taps, waits, screenshots); empty for none.
    std::string scriptPath;
    // The promotion server's base URL; empty keeps the game's own.
    std::string promoServer;
    // Where the save file goes; empty keeps the per-user default.
    std::string dataDir;
    // The folder of the game's assets; empty for the one rule of `chooseAssetFolder`.
    std::string assetsDir;
    // A file of PEM certificates of the authorities trusted for https downloads, in place of the
    // system's (a promotion server with a private authority); empty keeps the system's.
    std::string caFile;
    // The window shows whole scales of the art only, letterboxed; remembered for later runs.
    bool wholePixels { false };
    // Show where the phone's ads would be: a placeholder strip and the popup box.
    bool adPlaceholders { false };
    // Where to write what the player does in the window as a script; empty for nowhere.
    std::string recordPath;
    // The desktop's language for texts the game asks for in "the device language": 0 Japanese,
    // 1 English; none means from the environment.
    std::optional<int> language;
    // Report no network to the game, as a phone in flight mode would.
    bool offline { false };
    // A fixed random seed, so a run can be played again frame for frame (and by another host);
    // none seeds from the clock.
    std::optional<unsigned> seed;
    // Print the stored progress and settings as JSON and change nothing.
    bool showSave { false };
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

// The language a LANG value asks for: Japanese (0) when it starts with "ja", else English (1).
int languageFromLocale(char const* lang);

}
