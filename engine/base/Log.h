#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine's log. By default lines go to standard error; a host or a test may capture them.
void log(char const* format, ...) __attribute__((format(printf, 1, 2)));
void setLogSink(std::function<void(std::string const&)> sink);

}
