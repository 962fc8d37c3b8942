#include "CommandLine.h"
#include "HeadlessScript.h"

#include <gtest/gtest.h>

namespace {

using desktop::parseScript;
using desktop::ScriptStep;
using Kind = ScriptStep::Kind;

TEST(HeadlessScript, ReadsEveryCommandWithItsLineAndSkipsCommentsAndBlankLines)
{
    desktop::ScriptResult result = parseScript("# the first steps\n"
                                               "wait 0.5\n"
                                               "\n"
                                               "frames 3   # a few more\n"
                                               "tap 88 326\n"
                                               "down 10.5 20\nmove 30 20\nup 30 20\n"
                                               "back\n"
                                               "screenshot out/wall.png\n"
                                               "wait 0\n");
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.steps.size(), 9u);
    struct Expected {
        Kind kind;
        int frames;
        float x, y;
        int line;
    };
    Expected const expected[] = {
        { Kind::Frames, 30, 0, 0, 2 },
        { Kind::Frames, 3, 0, 0, 4 },
        { Kind::Tap, 0, 88, 326, 5 },
        { Kind::Down, 0, 10.5f, 20, 6 },
        { Kind::Move, 0, 30, 20, 7 },
        { Kind::Up, 0, 30, 20, 8 },
        { Kind::Back, 0, 0, 0, 9 },
        { Kind::Screenshot, 0, 0, 0, 10 },
        // Even a zero wait lets one frame run, so what was queued before it is seen.
        { Kind::Frames, 1, 0, 0, 11 },
    };
    for (size_t i = 0; i < result.steps.size(); ++i) {
        ScriptStep const& step = result.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(step.kind, expected[i].kind);
        EXPECT_EQ(step.frames, expected[i].frames);
        EXPECT_EQ(step.point.x, expected[i].x);
        EXPECT_EQ(step.point.y, expected[i].y);
        EXPECT_EQ(step.line, expected[i].line);
    }
    EXPECT_EQ(result.steps[7].path, "out/wall.png");
}

TEST(HeadlessScript, RejectsAMistakeWithItsLineAndRunsNothing)
{
    struct Case {
        char const* script;
        char const* error;
    };
    Case const cases[] = {
        { "wait 1\njump 3 4\n", "line 2: unknown command \"jump\"" },
        { "tap 10\n", "line 1: tap needs a view point: X Y" },
        { "tap 10 x\n", "line 1: tap needs a view point: X Y" },
        { "tap 10 nan\n", "line 1: tap needs a view point: X Y" },
        { "tap 10 20\nmove 11.5 2e300\n", "line 2: move has a view point out of range" },
        { "wait -1\n", "line 1: wait needs one number of seconds" },
        { "wait 1e9\n", "line 1: wait is limited to an hour" },
        { "frames 2.5\n", "line 1: frames needs a whole number from 1 to 216000" },
        { "frames 0\n", "line 1: frames needs a whole number from 1 to 216000" },
        { "back now\n", "line 1: back takes nothing" },
        { "screenshot\n", "line 1: screenshot needs one file name" },
    };
    for (Case const& c : cases) {
        desktop::ScriptResult result = parseScript(c.script);
        EXPECT_EQ(result.error, c.error) << c.script;
        EXPECT_TRUE(result.steps.empty()) << c.script;
    }
}

TEST(HeadlessScript, AScriptOnTheCommandLinePlaysHeadless)
{
    desktop::CommandLineResult result = desktop::parseCommandLine({ "--script", "first-steps.txt" });
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.scriptPath, "first-steps.txt");
    EXPECT_TRUE(result.options.headless);
    EXPECT_NE(desktop::parseCommandLine({ "--script" }).error, "");
}

}
