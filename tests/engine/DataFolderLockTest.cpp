/*
 * Checks that one DataFolderLock at a time can hold a data folder, within one process and between
 * two, and that a refusal says why. A forked child plays the other copy of the game and reports
 * through a pipe once it has tried for the lock.
 */
#include "engine/services/DataFolderLock.h"

#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::DataFolderLock;

class DataFolderLockTest : public testing_support::HeadlessFixture { };

TEST_F(DataFolderLockTest, ASecondCopyOnTheFolderIsRefusedUntilTheFirstLetsGo)
{
    std::string const folder = tempDir().string();
    std::string error;
    DataFolderLock first;
    ASSERT_TRUE(first.acquire(folder, error)) << error;

    // The refusal holds within a single process too, so the message names this process's own id.
    DataFolderLock second;
    EXPECT_FALSE(second.acquire(folder, error));
    EXPECT_EQ(error, "the game is already running with " + folder + " (process " + std::to_string(::getpid()) + ")");
    EXPECT_FALSE(second.held());

    first.release();
    EXPECT_TRUE(second.acquire(folder, error)) << error;
}

TEST_F(DataFolderLockTest, ACopyThatDiesLetsGoOfTheFolder)
{
    std::string const folder = tempDir().string();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock held;
        std::string childError;
        // The child answers through the pipe, since a test failure recorded in its own memory
        // would never reach the parent.
        char answer = held.acquire(folder, childError) ? 'y' : 'n';
        [[maybe_unused]] ssize_t sent = ::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char answer = 0;
    // Blocks until the child has tried for the lock. Were it to die first, the read would return
    // 0, as the parent has closed its own writing end.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');

    std::string error;
    DataFolderLock lock;
    EXPECT_FALSE(lock.acquire(folder, error));
    EXPECT_EQ(error, "the game is already running with " + folder + " (process " + std::to_string(child) + ")");

    // Killed, as a crash would end it: nothing is left to clean up.
    ::kill(child, SIGKILL);
    // kill() only sends the signal. Waiting makes sure the child has ended, and its lock with it,
    // before the next attempt.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    EXPECT_TRUE(lock.acquire(folder, error)) << error;
}

TEST_F(DataFolderLockTest, AFolderThatIsNotThereSaysWhy)
{
    std::string error;
    DataFolderLock lock;
    EXPECT_FALSE(lock.acquire((tempDir() / "absent").string(), error));
    EXPECT_EQ(error, "cannot make the lock file " + (tempDir() / "absent" / DataFolderLock::kFileName).string()
            + ": No such file or directory");
}

}
