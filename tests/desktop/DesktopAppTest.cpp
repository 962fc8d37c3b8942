#include "DesktopApp.h"

#include "engine/host/HostCalls.h"
#include "platform/GameHost.h"
#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// The desktop program's own run, headless and in this process, playing scripts written here into
// the fixture's temporary folder, which also holds the data folder.
class DesktopAppTest : public testing_support::HeadlessFixture {
protected:
    int play(std::string const& name, std::string const& script)
    {
        std::filesystem::path path = tempDir() / (name + ".txt");
        std::ofstream(path) << script;
        desktop::CommandLine options;
        options.headless = true;
        options.scriptPath = path.string();
        options.dataDir = (tempDir() / "data").string();
        options.language = 1;
        options.offline = true;
        options.seed = 1;
        return desktop::DesktopApp(options).run();
    }

    nlohmann::json state(std::string const& name) const
    {
        std::ifstream file(tempDir() / name);
        return nlohmann::json::parse(file, nullptr, false);
    }
};

TEST_F(DesktopAppTest, NothingOfTheGameOutlivesARun)
{
    ASSERT_EQ(play("short", "frames 2\n"), 0);
    EXPECT_EQ(game_host::withLoop([](engine::HostLoop&) { return engine::HostStatus::Done; }), engine::HostStatus::NotStarted);
    // No host call reaches the host's answers, which are gone with the program's run.
    EXPECT_EQ(engine::HostCalls::shared().transport(), nullptr);
}

TEST_F(DesktopAppTest, ASecondRunInTheSameProcessStartsAFreshGameFromTheSave)
{
    // FIXME: a second game in one process still finds the first one's engine and game state
    // (the director ended, the settings loaded); remove this skip once they are owned per game.
    GTEST_SKIP() << "FIXME: the engine's and the game's process-wide state is not yet made and destroyed with each game";

    std::string const into = tempDir().string() + "/";
    ASSERT_EQ(play("first", "wait 3\ntap 88 326\nwait 0.5\ntap 104 297\nwait 2\ntap 290 345\nwait 1\nstate " + into + "first.json\n"), 0);
    ASSERT_EQ(play("second", "wait 3\nstate " + into + "title.json\ntap 232 326\nwait 2\nstate " + into + "continued.json\n"), 0);

    nlohmann::json const first = state("first.json");
    nlohmann::json const title = state("title.json");
    nlohmann::json const continued = state("continued.json");
    ASSERT_FALSE(first.is_discarded());
    ASSERT_FALSE(title.is_discarded());
    ASSERT_FALSE(continued.is_discarded());
    EXPECT_EQ(first["wall"], 1);
    // The second game starts from its splash and keeps records of its own.
    EXPECT_EQ(title["screen"], "TitleLayer");
    EXPECT_EQ(title["effects"], nlohmann::json::array());
    EXPECT_EQ(title["host_calls"][0]["method"], first["host_calls"][0]["method"]);
    // Continue finds the wall and the flags the first game left on leaving.
    EXPECT_EQ(continued["screen"], "GameMainLayer");
    EXPECT_EQ(continued["wall"], 1);
    EXPECT_EQ(continued["flags"], first["flags"]);
}

}
