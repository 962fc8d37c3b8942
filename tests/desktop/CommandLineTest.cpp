#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

using desktop::parseCommandLine;

TEST(CommandLine, ReadsEveryOption)
{
    desktop::CommandLineResult result = parseCommandLine({ "--headless", "--frames", "12", "--screenshot", "out.png",
        "--promo-server", "http://127.0.0.1:8000/", "--data-dir", "/tmp/save" });
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.options.headless);
    EXPECT_EQ(result.options.frames, 12);
    EXPECT_EQ(result.options.screenshotPath, "out.png");
    EXPECT_EQ(result.options.promoServer, "http://127.0.0.1:8000/");
    EXPECT_EQ(result.options.dataDir, "/tmp/save");

    desktop::CommandLine defaults = parseCommandLine({}).options;
    EXPECT_FALSE(defaults.headless);
    EXPECT_FALSE(defaults.frames.has_value());
    EXPECT_EQ(defaults.promoServer, "") << "no flag keeps the game's own server";
    EXPECT_EQ(defaults.dataDir, "");
}

TEST(CommandLine, RejectsMissingAndBadValues)
{
    struct Case {
        std::vector<std::string> arguments;
        char const* errorStart;
    };
    Case const cases[] = {
        { { "--frames" }, "--frames" },
        { { "--frames", "0" }, "--frames" },
        { { "--frames", "12x" }, "--frames" },
        { { "--screenshot" }, "--screenshot" },
        { { "--promo-server" }, "--promo-server" },
        { { "--promo-server", "127.0.0.1:8000" }, "--promo-server" },
        { { "--promo-server", "file:///etc/passwd" }, "--promo-server" },
        { { "--data-dir", "" }, "--data-dir" },
        { { "--promo-url", "http://127.0.0.1/" }, "unknown argument: --promo-url" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        std::string error = parseCommandLine(c.arguments).error;
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    }
}

}
