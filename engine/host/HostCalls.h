#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

// An argument of a host method: a Java string that may be null (nullopt), an int or a boolean.
using HostArgument = std::variant<std::optional<std::string>, int32_t, bool>;

// What a host method returned: nothing (void), a boolean, an int or a string (null as nullopt).
using HostResultValue = std::variant<std::monostate, bool, int32_t, std::optional<std::string>>;

// The result of a call: `found` is false when the method could not be resolved and nothing was called.
// A method that was called but threw is found with no value, so the accessors give their fallbacks.
struct HostResult {
    bool found { false };
    HostResultValue value;

    // The returned boolean or integer, or `fallback` when the call gave no value of that type.
    bool boolean(bool fallback = false) const;
    int32_t integer(int32_t fallback = 0) const;
    // The returned string, or nullopt when the method was missing or returned null.
    std::optional<std::string> string() const;
};

// Reaches the static methods of the host by (class path, method name, JNI type signature).
// Signatures may use String, int and boolean parameters and a void, boolean, int or String result;
// a call whose arguments do not fit its signature, or whose signature uses other types, is not found.
class HostTransport {
public:
    virtual ~HostTransport() = default;
    virtual HostResult call(std::string const& classPath, std::string const& method, std::string const& signature,
        std::vector<HostArgument> const& arguments)
        = 0;
};

// The host methods as C++ functions, keyed by (class, method, signature): the desktop host and tests fill it.
class TableHostTransport : public HostTransport {
public:
    using Function = std::function<HostResultValue(std::vector<HostArgument> const&)>;
    void add(std::string const& classPath, std::string const& method, std::string const& signature, Function function);
    void remove(std::string const& classPath, std::string const& method, std::string const& signature);
    HostResult call(std::string const& classPath, std::string const& method, std::string const& signature,
        std::vector<HostArgument> const& arguments) override;

private:
    std::map<std::tuple<std::string, std::string, std::string>, Function> m_functions;
};

// The host-call service. Without a transport every method is "not found".
class HostCalls {
public:
    // The current runtime's service (engine/app/Runtime.h).
    static HostCalls& shared();

    void setTransport(std::shared_ptr<HostTransport> transport) { m_transport = std::move(transport); }
    HostTransport* transport() const { return m_transport.get(); }

    HostResult call(std::string const& classPath, std::string const& method, std::string const& signature,
        std::vector<HostArgument> const& arguments = {});

private:
    std::shared_ptr<HostTransport> m_transport;
};

}
