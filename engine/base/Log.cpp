/*
 * Formats a message and hands it to the installed sink, or to standard error when the sink is
 * empty; setting an empty function therefore restores the default.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
std::function<void(std::string const&)>& sink()
{
    static std::function<void(std::string const&)> s_sink;
    return s_sink;
}
}

void log(char const* format, ...)
{
    // vsnprintf cuts longer messages to 1023 characters plus the terminator.
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (sink())
        sink()(buffer);
    else
        std::fprintf(stderr, "%s\n", buffer);
}

void setLogSink(std::function<void(std::string const&)> newSink)
{
    sink() = std::move(newSink);
}

}
