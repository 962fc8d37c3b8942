#pragma once

#include "engine/host/HostCalls.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A stand-in for the Java host activity over the table transport: every method of the host
// interface is there, answers come from the fields below, and every call is recorded in order.
// It installs itself as the current engine's host-call transport and removes itself when destroyed.
class RecordingHost {
public:
    struct Call {
        std::string classPath;
        std::string method;
        std::string signature;
        std::vector<engine::HostArgument> arguments;
    };

    RecordingHost();
    ~RecordingHost();
    RecordingHost(RecordingHost const&) = delete;
    RecordingHost& operator=(RecordingHost const&) = delete;

    // Installs this host in the current engine, as its making did in the engine of then.
    void install();
    // Makes a host method unresolvable, as on a host that lacks it.
    void remove(std::string const& method);

    // The calls of one method, in order.
    std::vector<Call> callsTo(std::string const& method) const;
    // The method names of every call, in order.
    std::vector<std::string> methods() const;
    // The effects handed to the host's player, in order, by base name ("se00").
    std::vector<std::string> effectsPlayed() const;

    // "LocalizedString" answers by key and language index first, then by key whatever the index;
    // a missing key answers null.
    std::map<std::pair<std::string, int>, std::string> localizedByIndex;
    std::map<std::string, std::string> localized;
    std::string cachesPath;
    bool online { true };
    // Package names "IsInstalledApp" answers true for.
    std::vector<std::string> installed;

    std::vector<Call> calls;

private:
    std::shared_ptr<engine::TableHostTransport> m_table;
};

// Readable forms of host arguments for comparisons: a null text is "<null>".
std::string describe(engine::HostArgument const& argument);
std::vector<std::string> describe(std::vector<engine::HostArgument> const& arguments);

}
