#pragma once

#include "engine/host/HostCalls.h"
#include "engine/host/HostSignature.h"

// Host calls answered by the page: each call goes to `Module.escapeHostCall(classPath, method,
// signature, argumentsJson)`, which answers `{"found":true,"value":V}` or `{"found":false}`. The
// value is taken by the signature's result type; one of another type is found with no value, as a
// Java method that threw. A page without the function, a throw in it or an answer that is not
// such JSON is "not found".
class WebHostTransport : public engine::HostTransport {
public:
    engine::HostResult call(std::string const& classPath, std::string const& method, std::string const& signature,
        std::vector<engine::HostArgument> const& arguments) override;

    // The answer text of the page, read as above (for the call's result type).
    static engine::HostResult parseAnswer(std::string const& answer, engine::HostType result);
};
