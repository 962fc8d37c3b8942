#pragma once

#include "engine/services/PropertyList.h"

#include <optional>
#include <string>

// The downloaded settings and app lists are read as text, whatever type a value was written with.
namespace PromoPlistText {

// The text of `key` in a dictionary: nullopt when the key is absent (or the value is no
// dictionary); an empty text for a value that has no text form (an array, a dictionary).
std::optional<std::string> Text(engine::PlistValue const& dictionary, char const* key);
std::optional<std::string> Text(engine::PlistValue::Dictionary const& dictionary, char const* key);

// False for "", "0" and "false"; true for any other text.
bool ToBool(std::string const& text);
// The leading decimal number of the text (after blanks, with an optional sign); 0 when there is
// none. Numbers beyond the 32-bit range are held at its ends.
int ToInt(std::string const& text);

// The array under `key`, or null.
engine::PlistValue::Array const* Array(engine::PlistValue::Dictionary const& dictionary, char const* key);

}
