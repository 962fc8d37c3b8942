#pragma once

#include <string>
#include <string_view>

namespace MyAPI {

// Fills the first "%s" of a format text that came from outside (the host, a download) with `value`.
// "%%" becomes "%"; every other '%' sequence, and any further "%s", is copied as it stands, so such
// a text can never act as a printf format.
std::string FormatText(std::string_view format, std::string_view value);

}
