#include "engine/host/HostCalls.h"

#include "engine/host/HostSignature.h"

namespace engine {

bool HostResult::boolean(bool fallback) const
{
    bool const* result = std::get_if<bool>(&value);
    return result ? *result : fallback;
}

int32_t HostResult::integer(int32_t fallback) const
{
    int32_t const* result = std::get_if<int32_t>(&value);
    return result ? *result : fallback;
}

std::optional<std::string> HostResult::string() const
{
    auto const* result = std::get_if<std::optional<std::string>>(&value);
    return result ? *result : std::nullopt;
}

void TableHostTransport::add(
    std::string const& classPath, std::string const& method, std::string const& signature, Function function)
{
    m_functions[{ classPath, method, signature }] = std::move(function);
}

void TableHostTransport::remove(std::string const& classPath, std::string const& method, std::string const& signature)
{
    m_functions.erase({ classPath, method, signature });
}

HostResult TableHostTransport::call(std::string const& classPath, std::string const& method,
    std::string const& signature, std::vector<HostArgument> const& arguments)
{
    // Held to the same rule as a real JVM: arguments that do not fit the signature find nothing.
    std::optional<HostSignature> parsed = HostSignature::parse(signature);
    if (!parsed || !parsed->accepts(arguments))
        return {};
    auto entry = m_functions.find({ classPath, method, signature });
    if (entry == m_functions.end() || !entry->second)
        return {};
    // Copied first, so a function that removes itself from the table is not destroyed while it runs.
    Function function = entry->second;
    return { true, function(arguments) };
}

HostResult HostCalls::call(std::string const& classPath, std::string const& method, std::string const& signature,
    std::vector<HostArgument> const& arguments)
{
    if (!m_transport)
        return {};
    // A local owner keeps the transport alive even if the call replaces it.
    std::shared_ptr<HostTransport> transport = m_transport;
    return transport->call(classPath, method, signature, arguments);
}

}
