/*
 * Fills one value into a text in a single pass from left to right, so a '%' inside the inserted
 * value is not interpreted.
 */
#include "platform/FormatText.h"

namespace MyAPI {

std::string FormatText(std::string_view format, std::string_view value)
{
    std::string result;
    result.reserve(format.size() + value.size());
    bool filled = false;
    for (size_t index = 0; index < format.size(); ++index) {
        char c = format[index];
        char next = index + 1 < format.size() ? format[index + 1] : '\0';
        // Checked before "%s", so "%%s" yields a literal "%s" and leaves the value for a later
        // placeholder.
        if (c == '%' && next == '%') {
            result += '%';
            ++index;
        } else if (c == '%' && next == 's' && !filled) {
            result += value;
            filled = true;
            ++index;
        } else {
            result += c;
        }
    }
    return result;
}

}
