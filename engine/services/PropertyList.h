#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

namespace xml {
struct Node;
}

// A value of an XML property list: a dictionary, an array, or the text of any other value.
struct PlistValue {
    using Dictionary = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;
    std::variant<std::monostate, Dictionary, Array, std::string> value;

    bool isDictionary() const { return std::holds_alternative<Dictionary>(value); }
    bool isArray() const { return std::holds_alternative<Array>(value); }
    Dictionary const* asDictionary() const { return std::get_if<Dictionary>(&value); }
    Array const* asArray() const { return std::get_if<Array>(&value); }
    // The text of a value that is no container; nullopt for a dictionary, an array or nothing.
    std::optional<std::string> asString() const;
    // Looks up a key of a dictionary; null when this is not a dictionary or the key is absent.
    PlistValue const* find(std::string const& key) const;

    bool operator==(PlistValue const&) const = default;
};

// Reads property lists, never crashing. Input that is not a well-formed property list whose top
// level is one dictionary, oversized input and too deep a nest give no dictionary. Inside the
// dictionary every value other than a dictionary or an array is kept as the text it was written
// with, whatever its element: "<integer> 20s</integer>" is " 20s" and "<real>1e3</real>" is "1e3",
// for the caller to read as it reads text; "<true/>" and "<false/>" are "true" and "false". A
// value that has no text (an element holding elements where text belongs) is an empty text, so it
// stays present and the entries after it keep their places. Stray text, keys without values and
// values without keys are passed over; a repeated key keeps its last value.
class PropertyList {
public:
    static constexpr size_t kMaxInputBytes = 4 * 1024 * 1024;
    // Dictionaries and arrays nested deeper than this make the whole input unreadable.
    static constexpr int kMaxNestingDepth = 32;

    // The top-level dictionary of the text, or nullopt.
    static std::optional<PlistValue::Dictionary> dictionaryFromText(std::string const& text);
    static std::optional<PlistValue::Dictionary> dictionaryFromFile(std::string const& path);
    // The same reading of a document either XML parser has read, so tests can run both.
    static std::optional<PlistValue::Dictionary> dictionaryFromDocument(xml::Node const& document);
};

}
