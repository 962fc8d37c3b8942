#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The engine's two XML readers (the store and the property lists) read a document through this small
// tree, so that the parser behind it can differ by build (tinyxml2 natively, rapidxml in the browser)
// while what they read from the same bytes stays the same.
namespace engine::xml {

struct Node {
    enum class Kind { Document, Element, Text, Other };
    Kind kind { Kind::Document };
    // The tag of an element.
    std::string name;
    // The characters of a text or CDATA piece, decoded by `decodeCharacters`.
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Node> children;

    bool isElement() const { return kind == Kind::Element; }
    bool isText() const { return kind == Kind::Text; }
    // The value of the first attribute of that name, or null.
    std::string const* attribute(std::string_view attributeName) const;
    // The first child element, or the first of that name when a name is given; null when none.
    Node const* firstChildElement(std::string_view elementName = {}) const;

    bool operator==(Node const&) const = default;
};

// Elements nested this deep make a document unreadable, as a bound on what a hostile file can make a
// parser do; an element at this level may be there only when it is empty ("<a/>").
constexpr int kMaxOpenElementDepth = 98;

// An element with more attributes than this makes a document unreadable: both parsers look for a
// repeated name among all of an element's attributes, for each of them.
constexpr size_t kMaxAttributesPerElement = 64;

// White space as the C library counts it: a text of these alone before a tag reads as no text.
inline constexpr std::string_view kBlanks = " \t\n\v\f\r";

// What a document's text and attribute values may hold. `Xml` is the XML 1.0 rule: UTF-8 characters
// of the XML character set, raw or as references. `Any` lets them hold any byte but NUL and refer to
// any character but NUL, for the store, which writes back whatever it was given; markup follows XML
// either way.
enum class Characters { Xml, Any };

// The document: its top-level elements and comments are the children of the node returned; nullopt
// when the bytes are not a well-formed XML document (see `wellFormedText` for what that takes).
// Text keeps every character as written, except that a piece of white space alone (as the C
// library counts it) before a tag is no text at all. Comments and the DOCTYPE are kept as `Other`,
// so that "the first child is text" means what it says; the declaration, processing instructions
// and text outside the top element hold nothing a reader looks at and are left out.
std::optional<Node> parseDocument(std::string_view bytes, Characters characters = Characters::Xml);

// The well-formedness check both parsers run first, so that they accept and refuse the same
// documents: the XML 1.0 grammar and its constraints, in UTF-8, with external entities unread. A
// document that declares an entity is refused, since none is expanded; a reference to an undeclared
// one is refused too, unless an external subset or a parameter entity could declare it and the
// document is not standalone, and then it is passed over as no text. Returns the document as the
// parsers are to read it (without its byte-order mark, declaration, processing instructions and
// passed-over references, its DOCTYPE an empty comment), or nullopt.
std::optional<std::string> wellFormedText(std::string_view bytes, Characters characters);

// What both parsers hand over raw, decoded by one rule: line ends as XML reads them (CR LF, LF CR and a
// lone CR are one LF) and, with `Entities::Translate`, the five named entities and character
// references of a character (1 to 0x10FFFF) translated, as `appendUtf8` writes them (a surrogate as
// U+FFFD). Any other '&' stays as written, so a value never holds a NUL and never depends on the parser
// (a well-formed document holds none).
enum class Entities { Keep, Translate };
std::string decodeCharacters(std::string_view raw, Entities entities);

// The code of the character reference ("&#65;" or "&#x41;") at the start of `text`, and its length
// with the ';'; none when it is not one or names no character (0, or beyond the last code point).
std::optional<std::pair<uint32_t, size_t>> characterReference(std::string_view text);

// The two parsers behind `parseDocument`, both reachable in a native build so tests can compare them.
namespace tinyxml2Backend {
std::optional<Node> parseDocument(std::string_view bytes, Characters characters = Characters::Xml);
}
namespace rapidxmlBackend {
std::optional<Node> parseDocument(std::string_view bytes, Characters characters = Characters::Xml);
}

}
