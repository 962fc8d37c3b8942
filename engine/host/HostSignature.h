#pragma once

#include "engine/host/HostCalls.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// The value types a host method may take or return; anything else in a signature is unsupported.
enum class HostType {
    Void,
    Boolean,
    Int,
    String,
};

// A JNI method type signature such as "(Ljava/lang/String;I)Z", reduced to the types host calls use.
// Both transports check a call against it, so a call that does not fit its signature is never made.
struct HostSignature {
    std::vector<HostType> arguments;
    HostType result { HostType::Void };

    // Nullopt when the text is malformed or names a type other than String, int, boolean (and void as result).
    static std::optional<HostSignature> parse(std::string_view text);

    // True when there are as many arguments as parameters and each has the parameter's type.
    bool accepts(std::vector<HostArgument> const& values) const;
};

}
