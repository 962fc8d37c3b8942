#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine's log: lines go to the current runtime's sink when it has one (a host or a test may
// capture them), else to standard error, which is also where a line logged with no runtime goes.
// Both are defined with the runtime (engine/app/Runtime.cpp), which holds the sink.
void log(char const* format, ...) __attribute__((format(printf, 1, 2)));
// Sets the current runtime's sink; it goes with the runtime.
void setLogSink(std::function<void(std::string const&)> sink);

}
