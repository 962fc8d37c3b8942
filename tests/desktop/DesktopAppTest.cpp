#include "DesktopApp.h"

#include "engine/app/Runtime.h"
#include "platform/GameHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The desktop program's own run, headless and in this process, playing scripts written here into
// a temporary folder, which also holds the data folder. The program makes its own engine, so the
// test has none.
class DesktopAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "escape-desktop-app-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_tempDir = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_tempDir, ignored);
    }

    std::filesystem::path const& tempDir() const { return m_tempDir; }

    int play(std::string const& name, std::string const& script)
    {
        std::filesystem::path path = tempDir() / (name + ".txt");
        std::ofstream(path) << script;
        desktop::CommandLine options;
        options.headless = true;
        options.scriptPath = path.string();
        options.dataDir = (tempDir() / "data").string();
        options.assetsDir = ESCAPE_ASSET_DIR;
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

private:
    std::filesystem::path m_tempDir;
};

TEST_F(DesktopAppTest, NothingOfTheGameOutlivesARun)
{
    ASSERT_EQ(play("short", "frames 2\n"), 0);
    EXPECT_EQ(game_host::withLoop([](engine::HostLoop&) { return engine::HostStatus::Done; }), engine::HostStatus::NotStarted);
    // The engine went with the game: nothing of either is left to reach the host's answers.
    EXPECT_FALSE(engine::Runtime::exists());
}

TEST_F(DesktopAppTest, ASecondRunInTheSameProcessStartsAFreshGameFromTheSave)
{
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
