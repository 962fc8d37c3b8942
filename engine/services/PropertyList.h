#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A value of an XML property list: dictionary, array, string, integer, real, boolean, data or date.
struct PlistValue {
    using Dictionary = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;
    struct Data {
        std::vector<uint8_t> bytes;
    };
    struct Date {
        std::string iso8601;
    };
    std::variant<std::monostate, Dictionary, Array, std::string, int64_t, double, bool, Data, Date> value;

    bool isDictionary() const { return std::holds_alternative<Dictionary>(value); }
    bool isArray() const { return std::holds_alternative<Array>(value); }
    Dictionary const* asDictionary() const { return std::get_if<Dictionary>(&value); }
    Array const* asArray() const { return std::get_if<Array>(&value); }
    // The value as text: strings as they are, numbers and booleans written out; nullopt otherwise.
    std::optional<std::string> asString() const;
    // Looks up a key of a dictionary; null when this is not a dictionary or the key is absent.
    PlistValue const* find(std::string const& key) const;
};

// Reads property lists, never crashing. Input that is not a property list whose top level is one
// dictionary, oversized input and too deep a nest give no dictionary. Inside the dictionary a typo
// costs only its own value: an integer or a real is the leading number of its text ("20s" is 20,
// no number is 0), a value that cannot be read (an unknown element, bad base64, a date of another
// form) is left out with its key, and stray text, keys without values and values without keys are
// passed over.
class PropertyList {
public:
    static constexpr size_t kMaxInputBytes = 4 * 1024 * 1024;
    // Dictionaries and arrays nested deeper than this make the whole input unreadable.
    static constexpr int kMaxNestingDepth = 32;

    // The top-level dictionary of the text, or nullopt.
    static std::optional<PlistValue::Dictionary> dictionaryFromText(std::string const& text);
    static std::optional<PlistValue::Dictionary> dictionaryFromFile(std::string const& path);
};

}
