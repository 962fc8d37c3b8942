/*
 * Writes down each call and then forwards it, with its signature, to the wrapped transport.
 */
#include "engine/host/RecordingHostTransport.h"

namespace engine {

RecordingHostTransport::RecordingHostTransport(std::shared_ptr<HostTransport> answering)
    : m_answering(std::move(answering))
{
}

HostResult RecordingHostTransport::call(std::string const& classPath, std::string const& method,
    std::string const& signature, std::vector<HostArgument> const& arguments)
{
    // Recorded before forwarding, so calls that turn out not to be found are listed too.
    m_calls.push_back({ classPath, method, arguments });
    return m_answering ? m_answering->call(classPath, method, signature, arguments) : HostResult {};
}

}
