#pragma once

#include "engine/host/HostCalls.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// One call the game made to the host, as it asked for it.
struct HostCallRecord {
    std::string classPath;
    std::string method;
    std::vector<HostArgument> arguments;
};

// Notes every call before the host's own transport answers it (none: every method is "not
// found"), so a script can see what the game asked for, whichever host answers.
class RecordingHostTransport : public HostTransport {
public:
    explicit RecordingHostTransport(std::shared_ptr<HostTransport> answering);

    HostResult call(std::string const& classPath, std::string const& method, std::string const& signature,
        std::vector<HostArgument> const& arguments) override;

    std::vector<HostCallRecord> const& calls() const { return m_calls; }

private:
    std::shared_ptr<HostTransport> m_answering;
    std::vector<HostCallRecord> m_calls;
};

}
