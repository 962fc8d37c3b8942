// Feeds arbitrary text to the headless play-script parser: every step it accepts is one the driver
// can run in bounded time, and a refusal names its line.

#include "FuzzCheck.h"

#include "HeadlessScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    desktop::ScriptResult const result = desktop::parseScript(text);
    if (!result.error.empty()) {
        FUZZ_CHECK(result.errorLine >= 1);
        FUZZ_CHECK(result.steps.empty());
        return 0;
    }
    int previousLine = 0;
    for (desktop::ScriptStep const& step : result.steps) {
        FUZZ_CHECK(step.line > previousLine);
        previousLine = step.line;
        if (step.kind == desktop::ScriptStep::Kind::Frames)
            FUZZ_CHECK(step.frames >= 1 && step.frames <= 3600 * 60);
        FUZZ_CHECK(std::isfinite(step.point.x) && std::isfinite(step.point.y));
        if (step.kind == desktop::ScriptStep::Kind::Screenshot || step.kind == desktop::ScriptStep::Kind::State)
            FUZZ_CHECK(!step.path.empty());
    }
    return 0;
}
