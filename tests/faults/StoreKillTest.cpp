#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The number of kills: a few tens by default, STORE_FAULT_KILLS for a long run.
int killCount()
{
    char const* text = std::getenv("STORE_FAULT_KILLS");
    return text ? std::max(1, std::atoi(text)) : 40;
}

// A running store_fault_child with its standard output on a pipe.
class Child {
public:
    explicit Child(std::vector<std::string> arguments)
    {
        int channel[2];
        if (::pipe(channel) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, channel[0]);
        posix_spawn_file_actions_addclose(&actions, channel[1]);
        std::vector<char*> argv;
        std::string program = STORE_FAULT_CHILD;
        argv.push_back(program.data());
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(channel[1]);
        m_output = channel[0];
    }
    ~Child()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            ::close(m_output);
    }

    bool running() const { return m_pid > 0; }

    // The next whole line of output, or nothing when the child ends or stays silent that long.
    std::optional<std::string> readLine(std::chrono::seconds timeout = std::chrono::seconds(120))
    {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (size_t end = m_buffer.find('\n'); end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready { m_output, POLLIN, 0 };
            if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[4096];
            ssize_t got = ::read(m_output, chunk, sizeof chunk);
            if (got <= 0)
                return std::nullopt;
            m_buffer.append(chunk, static_cast<size_t>(got));
        }
    }

    // Kills the child and returns every line it had written; `status` is how it ended.
    std::vector<std::string> killAndDrain(int& status)
    {
        ::kill(m_pid, SIGKILL);
        return waitAndDrain(status);
    }

    std::vector<std::string> waitAndDrain(int& status)
    {
        std::vector<std::string> lines;
        while (std::optional<std::string> line = readLine())
            lines.push_back(*line);
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return lines;
    }

private:
    pid_t m_pid { -1 };
    int m_output { -1 };
    std::string m_buffer;
};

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
