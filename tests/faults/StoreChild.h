#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace store_faults {

// A running store_fault_child with its standard output on a pipe. A launcher (such as setpriv with
// its options) runs it in another guise: the launcher's program starts, with the child's path and
// arguments behind its own.
class Child {
public:
    explicit Child(std::vector<std::string> arguments, std::vector<std::string> launcher = {});
    ~Child();
    Child(Child const&) = delete;
    Child& operator=(Child const&) = delete;

    bool running() const { return m_pid > 0; }

    // The next whole line of output, or nothing when the child ends or stays silent that long.
    std::optional<std::string> readLine(std::chrono::seconds timeout = std::chrono::seconds(120));

    // Kills the child and returns every line it had written; `status` is how it ended.
    std::vector<std::string> killAndDrain(int& status);
    std::vector<std::string> waitAndDrain(int& status);

private:
    pid_t m_pid { -1 };
    int m_output { -1 };
    std::string m_buffer;
};

}
