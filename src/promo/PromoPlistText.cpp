/*
 * Reads property list values as text and converts that text to flags and numbers. The two Text
 * overloads differ in how they look up the key and share textOf for the result.
 */
#include "promo/PromoPlistText.h"

#include <climits>
#include <cstdlib>

namespace PromoPlistText {

namespace {

std::optional<std::string> textOf(engine::PlistValue const* value)
{
    if (!value)
        return std::nullopt;
    return value->asString().value_or(std::string());
}

}

std::optional<std::string> Text(engine::PlistValue const& dictionary, char const* key)
{
    return textOf(dictionary.find(key));
}

std::optional<std::string> Text(engine::PlistValue::Dictionary const& dictionary, char const* key)
{
    auto found = dictionary.find(key);
    return textOf(found == dictionary.end() ? nullptr : &found->second);
}

bool ToBool(std::string const& text)
{
    // The match is exact and case-sensitive, so "False" and "00" count as true.
    return !(text.empty() || text == "0" || text == "false");
}

int ToInt(std::string const& text)
{
    // strtol rather than atoi: it saturates instead of overflowing on a long run of digits.
    long value = std::strtol(text.c_str(), nullptr, 10);
    // Matters where long has 64 bits: "3000000000" is read whole, then held at 2147483647.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

engine::PlistValue::Array const* Array(engine::PlistValue::Dictionary const& dictionary, char const* key)
{
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.asArray();
}

}
