/*
 * Looks up attributes and child elements in a parsed document tree, and turns raw document text
 * into the characters it stands for. Whole documents are handed to the build's parser backend.
 * Decoding walks the text once, front to back, and leaves numeric references to
 * characterReference. The lookups return pointers into the node itself, so these hold only while
 * that node lives and its lists are unchanged.
 */
#include "engine/services/XmlTree.h"

#include "engine/Backends.h"
#include "engine/base/Utf8.h"

#include <cstdint>

namespace engine::xml {

std::string const* Node::attribute(std::string_view attributeName) const
{
    for (auto const& [name, value] : attributes) {
        if (name == attributeName)
            return &value;
    }
    return nullptr;
}

Node const* Node::firstChildElement(std::string_view elementName) const
{
    for (Node const& child : children) {
        if (child.isElement() && (elementName.empty() || child.name == elementName))
            return &child;
    }
    return nullptr;
}

std::optional<std::pair<uint32_t, size_t>> characterReference(std::string_view text)
{
    if (!text.starts_with("&#"))
        return std::nullopt;
    // Only a lowercase 'x' marks hex; in "&#X41;" the 'X' fails as a decimal digit.
    bool const hex = text.size() > 2 && text[2] == 'x';
    size_t index = hex ? 3 : 2;
    uint32_t code = 0;
    size_t const firstDigit = index;
    for (; index < text.size() && text[index] != ';'; ++index) {
        char const c = text[index];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        // Checking after each digit keeps the next multiplication within 32 bits, so a long run of
        // digits cannot wrap round to a valid code.
        if (code > 0x10FFFF)
            return std::nullopt;
    }
    if (index == firstDigit || index == text.size() || code == 0)
        return std::nullopt;
    // For "&#x41;" the ';' is at index 5, giving code 0x41 and length 6.
    return std::pair { code, index + 1 };
}

std::string decodeCharacters(std::string_view raw, Entities entities)
{
    struct Named {
        std::string_view pattern;
        char character;
    };
    constexpr Named named[] = { { "&lt;", '<' }, { "&gt;", '>' }, { "&amp;", '&' }, { "&quot;", '"' }, { "&apos;", '\'' } };
    std::string out;
    out.reserve(raw.size());
    for (size_t index = 0; index < raw.size();) {
        char const c = raw[index];
        if (c == '\r' || c == '\n') {
            char const other = c == '\r' ? '\n' : '\r';
            // Only unlike neighbours pair up, so "\r\n" gives one line feed but "\n\n" stays two.
            index += index + 1 < raw.size() && raw[index + 1] == other ? 2 : 1;
            out += '\n';
            continue;
        }
        if (c == '&' && entities == Entities::Translate) {
            std::string_view const rest = raw.substr(index);
            if (rest.starts_with("&#")) {
                // A malformed reference falls through, and its '&' is copied as written.
                if (auto reference = characterReference(rest)) {
                    appendUtf8(out, static_cast<char32_t>(reference->first));
                    index += reference->second;
                    continue;
                }
            } else {
                bool found = false;
                for (auto const& entity : named) {
                    if (rest.starts_with(entity.pattern)) {
                        // The output is not scanned again: "&amp;lt;" becomes "&lt;", not '<'.
                        out += entity.character;
                        index += entity.pattern.size();
                        found = true;
                        break;
                    }
                }
                if (found)
                    continue;
            }
        }
        out += c;
        ++index;
    }
    return out;
}

std::optional<Node> parseDocument(std::string_view bytes, Characters characters)
{
    return backend::parseDocument(bytes, characters);
}

}
