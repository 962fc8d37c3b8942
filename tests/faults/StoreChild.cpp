/*
 * Starts a child program with its standard output on a pipe and hands that output out line by
 * line. The constructor spawns it and keeps the read end, and readLine gathers bytes in a buffer
 * until a line is whole. The drain calls read until no more lines come and then reap the process.
 */
#include "faults/StoreChild.h"

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace store_faults {

Child::Child(std::vector<std::string> arguments, std::vector<std::string> launcher)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    posix_spawn_file_actions_addclose(&actions, channel[1]);
    std::vector<std::string> command = std::move(launcher);
    command.push_back(STORE_FAULT_CHILD);
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, command.front().c_str(), &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    // The parent's write end is closed next; left open, it would keep read() from ever reporting
    // the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    m_output = channel[0];
}

Child::~Child()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0)
        ::close(m_output);
}

std::optional<std::string> Child::readLine(std::chrono::seconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (size_t end = m_buffer.find('\n'); end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        // The deadline is fixed at the call, so output in small pieces does not stretch the wait.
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

// Needs a running child: kill() with -1 would signal every process it may reach.
std::vector<std::string> Child::killAndDrain(int& status)
{
    ::kill(m_pid, SIGKILL);
    return waitAndDrain(status);
}

std::vector<std::string> Child::waitAndDrain(int& status)
{
    // Reading comes before waitpid: a child with more output than the pipe holds would block in
    // its write and not end.
    std::vector<std::string> lines;
    while (std::optional<std::string> line = readLine())
        lines.push_back(*line);
    ::waitpid(m_pid, &status, 0);
    // Keeps the destructor from signalling an id that the system may have given to another
    // process.
    m_pid = -1;
    return lines;
}

}
