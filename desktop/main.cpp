/*
 * Parses the command line, then prints the usage text or runs the desktop application, whose
 * result becomes the exit code; bad arguments give 2.
 */
#include "CommandLine.h"
#include "DesktopApp.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::string program = argc > 0 ? argv[0] : "escape-room";
    // With argc 0 both ends equal argv, so the list is empty.
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    desktop::CommandLineResult parsed = desktop::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(), desktop::usageText(program).c_str());
        return 2;
    }
    if (parsed.options.showHelp) {
        std::printf("%s", desktop::usageText(program).c_str());
        return 0;
    }
    desktop::DesktopApp app(parsed.options);
    return app.run();
}
