#include "faults/StoreChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using store_faults::Child;

// The number of kills: a few tens by default, STORE_FAULT_KILLS for a long run.
int killCount()
{
    char const* text = std::getenv("STORE_FAULT_KILLS");
    return text ? std::max(1, std::atoi(text)) : 40;
}

std::vector<fs::path> temporariesIn(fs::path const& directory)
{
    std::vector<fs::path> found;
    for (auto const& entry : fs::directory_iterator(directory))
        if (entry.path().filename().string().starts_with("UserDefault.xml.tmp-"))
            found.push_back(entry.path());
    return found;
}

// The generation a fresh process finds in the store, or -1 with `problem` set.
int loadInFreshProcess(fs::path const& directory, std::string& problem)
{
    Child loader({ "load", directory.string() });
    if (!loader.running()) {
        problem = "the loader did not start";
        return -1;
    }
    int status = 0;
    std::vector<std::string> lines = loader.waitAndDrain(status);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || lines.size() != 1) {
        problem = "the loader failed: " + (lines.empty() ? std::string("no output") : lines.back());
        return -1;
    }
    char* end = nullptr;
    long generation = std::strtol(lines[0].c_str(), &end, 10);
    if (end == lines[0].c_str() || *end != '\0') {
        problem = lines[0];
        return -1;
    }
    return static_cast<int>(generation);
}

// A saver that keeps changing the progress and saving is killed at random instants; after each
// kill a fresh process loads the store. It must hold the last save the saver reported or the one
// it was writing when it died, never a mix of two and never an older one.
TEST(StoreKillTest, KilledSaverLeavesTheLastOrTheNextSaveWhole)
{
    fs::path directory = fs::temp_directory_path() / ("store-kill-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    struct RemovedAtTheEnd {
        fs::path path;
        ~RemovedAtTheEnd() { fs::remove_all(path); }
    } removed { directory };
    unsigned seed = std::random_device {}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    int const kills = killCount();
    int lastReported = 0;
    int foundLast = 0;
    int foundNext = 0;
    int temporariesLeft = 0;
    std::chrono::microseconds saveTime { 2000 };
    for (int kill = 0; kill < kills; ++kill) {
        Child saver({ "save", directory.string() });
        ASSERT_TRUE(saver.running());
        // Its first save in this run says the start is over; the kill then lands anywhere in the
        // next few saves, measured by how long the first one took.
        auto started = std::chrono::steady_clock::now();
        std::optional<std::string> first = saver.readLine();
        ASSERT_TRUE(first) << "the saver wrote nothing after kill " << kill;
        if (kill == 0)
            saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) / 4;
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, 3 * std::max<long>(saveTime.count(), 500))(random)));
        int status = 0;
        std::vector<std::string> lines = saver.killAndDrain(status);
        lines.insert(lines.begin(), *first);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended before the kill: " << lines.back();
        int reported = std::atoi(lines.back().c_str());
        ASSERT_GT(reported, lastReported) << lines.back();
        lastReported = reported;
        temporariesLeft += temporariesIn(directory).empty() ? 0 : 1;

        std::string problem;
        int found = loadInFreshProcess(directory, problem);
        ASSERT_GE(found, 0) << "after kill " << kill << ": " << problem;
        ASSERT_TRUE(found == lastReported || found == lastReported + 1)
            << "after kill " << kill << " the saver had reported save " << lastReported << ", the store holds " << found;
        (found == lastReported ? foundLast : foundNext) += 1;
        // The next run goes on from what is stored.
        lastReported = found;
    }

    // One more complete save removes what killed writers left behind.
    Child finisher({ "save", directory.string(), "1" });
    int status = 0;
    std::vector<std::string> lines = finisher.waitAndDrain(status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(temporariesIn(directory).empty());
    std::string problem;
    EXPECT_EQ(loadInFreshProcess(directory, problem), lastReported + 1) << problem;

    std::printf("%d kills: the store held the last reported save %d times and the one being written %d times; "
                "%d kills left a temporary file\n",
        kills, foundLast, foundNext, temporariesLeft);
}

}
