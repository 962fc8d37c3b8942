/*
 * Feeds script text to parseScript and compares the steps or the error that come back, without
 * playing anything. A good script becomes a flat list of steps, each carrying its kind, frame
 * count, point, finger, path and source line. A script with a mistake gives an error text, the
 * line of the mistake and an empty step list. The last test goes through parseCommandLine instead,
 * where naming a script also switches the options to headless.
 */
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
                                               "wait 0\n"
                                               "down 1 2 2\nmove 3 4 10\nup 5 6 2\ncancel\ncancel 3\n"
                                               "background\nforeground\nstate out/state.json\nquit\n");
    ASSERT_EQ(result.error, "");
    // Holds what a step is compared on in the loop. Paths are left out because just two steps are
    // checked for one, by index after the loop.
    struct Expected {
        Kind kind;
        int frames;
        float x, y;
        int line;
        int finger;
    };
    Expected const expected[] = {
        { Kind::Frames, 30, 0, 0, 2, 1 },
        { Kind::Frames, 3, 0, 0, 4, 1 },
        { Kind::Tap, 0, 88, 326, 5, 1 },
        { Kind::Down, 0, 10.5f, 20, 6, 1 },
        { Kind::Move, 0, 30, 20, 7, 1 },
        { Kind::Up, 0, 30, 20, 8, 1 },
        { Kind::Back, 0, 0, 0, 9, 1 },
        { Kind::Screenshot, 0, 0, 0, 10, 1 },
        // Even a zero wait lets one frame run, so what was queued before it is seen.
        { Kind::Frames, 1, 0, 0, 11, 1 },
        { Kind::Down, 0, 1, 2, 12, 2 },
        { Kind::Move, 0, 3, 4, 13, 10 },
        { Kind::Up, 0, 5, 6, 14, 2 },
        { Kind::Cancel, 0, 0, 0, 15, 1 },
        { Kind::Cancel, 0, 0, 0, 16, 3 },
        { Kind::Background, 0, 0, 0, 17, 1 },
        { Kind::Foreground, 0, 0, 0, 18, 1 },
        { Kind::State, 0, 0, 0, 19, 1 },
        { Kind::Quit, 0, 0, 0, 20, 1 },
    };
    // Must stop the test on a mismatch, since the loop indexes both lists with one counter and the
    // path checks below read steps 7 and 16 directly.
    ASSERT_EQ(result.steps.size(), std::size(expected));
    for (size_t i = 0; i < result.steps.size(); ++i) {
        ScriptStep const& step = result.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(step.kind, expected[i].kind);
        EXPECT_EQ(step.frames, expected[i].frames);
        EXPECT_EQ(step.point.x, expected[i].x);
        EXPECT_EQ(step.point.y, expected[i].y);
        EXPECT_EQ(step.line, expected[i].line);
        EXPECT_EQ(step.finger, expected[i].finger);
    }
    EXPECT_EQ(result.steps[7].path, "out/wall.png");
    EXPECT_EQ(result.steps[16].path, "out/state.json");
}

TEST(HeadlessScript, RejectsAMistakeWithItsLineAndRunsNothing)
{
    struct Case {
        char const* script;
        int line;
        char const* error;
    };
    // Too few or too many words give the command's usage message, while a finger outside 1 to 10
    // has its own. The coordinates 2e300 and -1e39 are readable numbers but exceed what a float
    // can hold (about 3.4e38), so they are out of range, whereas nan is no point at all. The limit
    // of 216000 frames is one hour: 3600 seconds times 60.
    Case const cases[] = {
        { "wait 1\njump 3 4\n", 2, "unknown command \"jump\"" },
        { "tap 10\n", 1, "tap needs a view point: X Y" },
        { "tap 10 x\n", 1, "tap needs a view point: X Y" },
        { "tap 10 nan\n", 1, "tap needs a view point: X Y" },
        { "tap 10 20 2\n", 1, "tap needs a view point: X Y" },
        { "down 10\n", 1, "down needs a view point and may name a finger: X Y [FINGER]" },
        { "up 1 2 3 4\n", 1, "up needs a view point and may name a finger: X Y [FINGER]" },
        { "move 1 2 0\n", 1, "a finger is a whole number from 1 to 10" },
        { "tap 10 20\nmove 11.5 2e300\n", 2, "move has a view point out of range" },
        { "tap -1e39 0\n", 1, "tap has a view point out of range" },
        { "down 1 2 11\n", 1, "a finger is a whole number from 1 to 10" },
        { "\n\ncancel 1.5\n", 3, "a finger is a whole number from 1 to 10" },
        { "cancel 1 2\n", 1, "cancel takes at most a finger: cancel [FINGER]" },
        { "wait -1\n", 1, "wait needs one number of seconds" },
        { "wait 1e9\n", 1, "wait is limited to an hour" },
        { "frames 2.5\n", 1, "frames needs a whole number from 1 to 216000" },
        { "frames 0\n", 1, "frames needs a whole number from 1 to 216000" },
        { "back now\n", 1, "back takes nothing" },
        { "quit 0\n", 1, "quit takes nothing" },
        { "screenshot\n", 1, "screenshot needs one file name" },
        { "state a b\n", 1, "state needs one file name" },
    };
    for (Case const& c : cases) {
        desktop::ScriptResult result = parseScript(c.script);
        EXPECT_EQ(result.error, c.error) << c.script;
        EXPECT_EQ(result.errorLine, c.line) << c.script;
        EXPECT_TRUE(result.steps.empty()) << c.script;
    }
}

TEST(HeadlessScript, AScriptOnTheCommandLinePlaysHeadless)
{
    desktop::CommandLineResult result = desktop::parseCommandLine({ "--script", "first-steps.txt" });
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.scriptPath, "first-steps.txt");
    EXPECT_TRUE(result.options.headless);
    // The option needs a value, so giving it last with nothing after it is an error.
    EXPECT_NE(desktop::parseCommandLine({ "--script" }).error, "");
}

}
