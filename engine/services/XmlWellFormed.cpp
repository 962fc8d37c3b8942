/*
 * Decides whether a byte string is a well-formed XML document and, if so, returns a trimmed copy
 * for the tree parsers to read. One cursor, m_index, moves forward through the input while small
 * grammar methods each consume their own piece and return false to refuse the whole document. The
 * copy is built lazily: omit() flushes the input kept so far and skips a stretch, and run()
 * appends the rest at the end. What the declaration and the DOCTYPE say is kept in flags, which
 * later decide whether an undeclared entity reference is refused or dropped.
 */
#include "engine/services/XmlTree.h"

#include "engine/base/Utf8.h"

#include <cstdint>
#include <vector>

namespace engine::xml {

namespace {

// Exactly the four characters XML counts as white space. std::isspace would also take vertical tab
// and form feed, which are not even legal characters in XML 1.0.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The gaps matter: control characters other than tab and line ends, the surrogates 0xD800 to
// 0xDFFF, and 0xFFFE and 0xFFFF are refused.
bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The ranges leave out single characters on purpose: 0xD7 and 0xF7 are the multiplication and
// division signs, and 0x37E is the Greek question mark.
bool isNameStart(char32_t c)
{
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6)
        || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF)
        || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF)
        || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameCharacter(char32_t c)
{
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 || (c >= 0x300 && c <= 0x36F)
        || (c >= 0x203F && c <= 0x2040);
}

// The apostrophe is in the set but the double quote is not. An apostrophe can therefore only turn
// up in an identifier that is written between double quotes.
bool isPublicIdCharacter(char c)
{
    constexpr std::string_view marks = "-'()+,./:=?;!*#@$_% \r\n";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || marks.find(c) != std::string_view::npos;
}

// Folds ASCII letters only and ignores the locale, which is enough for the fixed words it is
// compared with.
char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t index = 0; index < a.size(); ++index) {
        if (lowered(a[index]) != lowered(b[index]))
            return false;
    }
    return true;
}


// Checks a document against the XML 1.0 grammar and its well-formedness constraints, without
// reading external entities, and writes out what both parsers are given: the same document without
// its byte-order mark, declaration and processing instructions, its DOCTYPE as an empty comment, and
// without references to entities it may leave undeclared (which name nothing we can read).
//
// Entities: a document that declares one is refused, as the property-list readers of other systems
// refuse it, since we would not expand it. A reference to an undeclared entity is refused unless the
// DOCTYPE names an external subset or the internal one refers to a parameter entity (either may
// declare it) and the document is not standalone; then the reference is passed over.
class WellFormedness {
public:
    WellFormedness(std::string_view text, Characters characters)
        : m_text(text)
        , m_characters(characters)
    {
    }

    std::optional<std::string> run()
    {
        if (m_text.starts_with("\xEF\xBB\xBF")) {
            // The mark is three bytes long. Omitting from 0 copies nothing and moves m_copied to
            // 3, so the output starts after it.
            m_index = 3;
            omit(0);
        }
        // The character after "<?xml" tells a declaration from an instruction whose target merely
        // starts that way: "<?xml-stylesheet" is left to misc(). "<?xml?>" does enter here and is
        // refused for want of a version.
        if (startsWith("<?xml") && m_index + 5 < m_text.size() && (isSpace(m_text[m_index + 5]) || m_text[m_index + 5] == '?')) {
            size_t const start = m_index;
            if (!xmlDeclaration())
                return std::nullopt;
            omit(start);
        }
        bool doctypeSeen = false;
        // The prolog: comments, instructions and at most one DOCTYPE, in any order. Input that
        // runs out here has no element and is refused, which covers empty and blank documents.
        while (true) {
            skipSpaces();
            if (atEnd())
                return std::nullopt;
            if (startsWith("<!DOCTYPE")) {
                if (doctypeSeen || !doctype())
                    return std::nullopt;
                doctypeSeen = true;
            } else if (startsWith("<!--") || startsWith("<?")) {
                if (!misc())
                    return std::nullopt;
            } else {
                break;
            }
        }
        if (peek() != '<' || !element())
            return std::nullopt;
        // After the top element only white space, comments and instructions may follow. Each turn
        // either moves the cursor or refuses, so the loop ends.
        while (!atEnd()) {
            if (!skipSpaces() && !misc())
                return std::nullopt;
        }
        // Whatever follows the last omitted stretch has not been copied yet.
        m_out.append(m_text.substr(m_copied));
        return std::move(m_out);
    }

private:
    bool atEnd() const { return m_index >= m_text.size(); }
    // At the end this gives NUL, which equals no markup character, so callers may compare without
    // testing atEnd() first. A real NUL in the input looks the same here and is refused by
    // character().
    char peek() const { return atEnd() ? '\0' : m_text[m_index]; }
    bool startsWith(std::string_view prefix) const { return m_text.substr(m_index).starts_with(prefix); }

    bool consume(std::string_view prefix)
    {
        if (!startsWith(prefix))
            return false;
        m_index += prefix.size();
        return true;
    }

    // True when any white space was skipped.
    bool skipSpaces()
    {
        size_t const start = m_index;
        while (!atEnd() && isSpace(m_text[m_index]))
            ++m_index;
        return m_index > start;
    }

    // Leaves out of the output what lies from `from` to here, putting `replacement` in its place.
    void omit(size_t from, std::string_view replacement = {})
    {
        // Inside a DOCTYPE the pieces are not cut one by one, because doctype() replaces the whole
        // of it. Cutting here would move m_copied past the start of the DOCTYPE, and the later
        // subtraction `from - m_copied` would wrap around.
        if (m_inDoctype)
            return;
        // With "<a>1&x;2</a>" and `from` at 4, "<a>1" is copied and m_copied becomes 7. The final
        // append then adds "2</a>", giving "<a>12</a>".
        m_out.append(m_text.substr(m_copied, from - m_copied));
        m_out.append(replacement);
        m_copied = m_index;
    }

    // One character of content (text, attribute values, comments and the like) and past it.
    bool character()
    {
        auto const byte = static_cast<unsigned char>(m_text[m_index]);
        // NUL is refused in both modes; a parser that reads up to a terminator would take it for
        // the end of the text.
        if (byte == 0)
            return false;
        // In this mode bytes are passed one at a time without decoding, so content need not be
        // valid UTF-8. Names are still decoded by name().
        if (m_characters == Characters::Any) {
            ++m_index;
            return true;
        }
        size_t length = 0;
        char32_t const code = decodeUtf8At(m_text.substr(m_index), length);
        if (length == 0 || !isXmlCharacter(code))
            return false;
        m_index += length;
        return true;
    }

    // Characters from here up to `end`, which the caller found.
    bool charactersUpTo(size_t end)
    {
        // Callers set m_index themselves afterwards, to just past the closing mark.
        while (m_index < end) {
            if (!character())
                return false;
        }
        return true;
    }

    // Reads the longest run of name characters and leaves what follows to the caller. With `token`
    // the first character is held to the looser rule too, so "-a" or "1" passes as a name token
    // but not as a name. `out` is written even on failure, then empty.
    bool name(std::string_view* out = nullptr, bool token = false)
    {
        size_t const start = m_index;
        while (!atEnd()) {
            size_t length = 0;
            char32_t const code = decodeUtf8At(m_text.substr(m_index), length);
            bool const fits = m_index == start && !token ? isNameStart(code) : isNameCharacter(code);
            if (length == 0 || !fits)
                break;
            m_index += length;
        }
        if (out)
            *out = m_text.substr(start, m_index - start);
        return m_index > start;
    }

    // Yields the text between the quotes as a view into the input, without checking its
    // characters. On failure the cursor has not moved.
    bool quoted(std::string_view& value)
    {
        char const quote = peek();
        if (quote != '"' && quote != '\'')
            return false;
        size_t const end = m_text.find(quote, m_index + 1);
        if (end == std::string_view::npos)
            return false;
        value = m_text.substr(m_index + 1, end - m_index - 1);
        m_index = end + 1;
        return true;
    }

    // ` name = "value"` of the declaration; false, with nothing read, when it is not there.
    bool pseudoAttribute(std::string_view attributeName, std::string_view& value)
    {
        size_t const start = m_index;
        if (skipSpaces() && consume(attributeName)) {
            skipSpaces();
            if (consume("=")) {
                skipSpaces();
                if (quoted(value))
                    return true;
            }
        }
        // Going back to before the white space lets the caller try the next attribute, or "?>",
        // from the same place.
        m_index = start;
        return false;
    }

    // Only UTF-8 is read; a version is taken as any parser of version 1 takes it.
    bool xmlDeclaration()
    {
        m_index += 5;
        std::string_view value;
        // The version is required and comes first; the other two are optional.
        if (!pseudoAttribute("version", value) || value.empty())
            return false;
        for (char c : value) {
            bool const fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
                || c == '-';
            if (!fits)
                return false;
        }
        // The order is fixed. In `standalone="yes" encoding="UTF-8"` the encoding is not found
        // here, standalone is read next, and the leftover encoding makes the final "?>" fail. A
        // malformed attribute is caught in the same way.
        if (pseudoAttribute("encoding", value) && !equalsIgnoringCase(value, "UTF-8"))
            return false;
        if (pseudoAttribute("standalone", value)) {
            if (value != "yes" && value != "no")
                return false;
            m_standalone = value == "yes";
        }
        skipSpaces();
        return consume("?>");
    }

    // A comment or a processing instruction.
    bool misc()
    {
        if (startsWith("<!--"))
            return comment();
        if (startsWith("<?"))
            return processingInstruction();
        return false;
    }

    bool comment()
    {
        m_index += 4;
        // Two dashes may stand in a comment only as part of its end, so the first pair found must
        // be followed by ">". "<!-- a --->" is refused, since its first pair is followed by a
        // third dash.
        size_t const dashes = m_text.find("--", m_index);
        if (dashes == std::string_view::npos || dashes + 2 >= m_text.size() || m_text[dashes + 2] != '>')
            return false;
        if (!charactersUpTo(dashes))
            return false;
        m_index = dashes + 3;
        return true;
    }

    // Checks the instruction and cuts it from the output. The target "xml" is refused in any
    // letter case, which also refuses an XML declaration anywhere but at the start.
    bool processingInstruction()
    {
        size_t const start = m_index;
        m_index += 2;
        std::string_view target;
        if (!name(&target) || equalsIgnoringCase(target, "xml"))
            return false;
        if (!consume("?>")) {
            // Data must be set off from the target by white space; only "?>" may follow the target
            // directly.
            if (!skipSpaces())
                return false;
            size_t const end = m_text.find("?>", m_index);
            if (end == std::string_view::npos || !charactersUpTo(end))
                return false;
            m_index = end + 2;
        }
        omit(start);
        return true;
    }

    // The section ends at the first "]]>" and stays in the output as written. Markup characters in
    // it have no meaning and need no check of their own.
    bool cdata()
    {
        m_index += 9;
        size_t const end = m_text.find("]]>", m_index);
        if (end == std::string_view::npos || !charactersUpTo(end))
            return false;
        m_index = end + 3;
        return true;
    }

    // A quoted text of any characters but its quote, whose content is not read further.
    bool literal()
    {
        std::string_view value;
        size_t const start = m_index;
        if (!quoted(value))
            return false;
        size_t const end = m_index;
        // quoted() has found the closing quote but has not looked at the content, so the cursor
        // goes back to just after the opening quote to check each character, then returns to the
        // end.
        m_index = start + 1;
        bool const fine = charactersUpTo(end - 1);
        m_index = end;
        return fine;
    }

    bool publicIdLiteral()
    {
        std::string_view value;
        if (!quoted(value))
            return false;
        for (char c : value) {
            if (!isPublicIdCharacter(c))
                return false;
        }
        return true;
    }

    // Says whether the second literal after PUBLIC may be missing. Only notations pass Optional.
    enum class SystemId { Required, Optional };
    // SYSTEM "literal" or PUBLIC "id" "literal"; a notation may leave out the second literal.
    bool externalId(SystemId systemId)
    {
        if (consume("SYSTEM"))
            return skipSpaces() && literal();
        if (!consume("PUBLIC") || !skipSpaces() || !publicIdLiteral())
            return false;
        size_t const afterPublic = m_index;
        if (skipSpaces() && (peek() == '"' || peek() == '\''))
            return literal();
        // The white space is given back, so that the caller finds the cursor right after the
        // public identifier.
        m_index = afterPublic;
        return systemId == SystemId::Optional;
    }

    // Reads the DOCTYPE with m_inDoctype set, so that instructions and references inside it cut
    // nothing, and then replaces all of it with one empty comment. A failure leaves the flag set,
    // which does no harm as the whole run then fails.
    bool doctype()
    {
        size_t const start = m_index;
        m_index += 9;
        m_inDoctype = true;
        if (!skipSpaces() || !name())
            return false;
        if (skipSpaces() && (startsWith("SYSTEM") || startsWith("PUBLIC"))) {
            if (!externalId(SystemId::Required))
                return false;
            // An external subset is not read, so from here on an undeclared entity may have been
            // declared there.
            m_mayLeaveUndeclared = true;
            skipSpaces();
        }
        if (consume("[")) {
            if (!internalSubset())
                return false;
            skipSpaces();
        }
        if (!consume(">"))
            return false;
        // The flag must be cleared first, or omit() would do nothing and the DOCTYPE would stay in
        // the output.
        m_inDoctype = false;
        omit(start, "<!---->");
        return true;
    }

    bool internalSubset()
    {
        while (true) {
            skipSpaces();
            if (atEnd())
                return false;
            if (consume("]"))
                return true;
            // Stays false for anything no branch knows, such as stray text or a conditional
            // section, which refuses the document.
            bool fine = false;
            if (consume("%")) {
                // A parameter entity is declared nowhere we read, so what it may declare is unknown.
                fine = !m_standalone && name() && consume(";");
                m_mayLeaveUndeclared = true;
                m_parameterEntitySeen = true;
            } else if (startsWith("<!--") || startsWith("<?")) {
                fine = misc();
            } else if (consume("<!ELEMENT")) {
                fine = elementDeclaration();
            } else if (consume("<!ATTLIST")) {
                fine = attributeListDeclaration();
            } else if (consume("<!NOTATION")) {
                fine = skipSpaces() && name() && skipSpaces() && externalId(SystemId::Optional) && endOfDeclaration();
            } else if (consume("<!ENTITY")) {
                // After an unread parameter entity a declaration is not processed, only its form checked.
                fine = m_parameterEntitySeen && entityDeclaration();
            }
            if (!fine)
                return false;
        }
    }

    bool endOfDeclaration()
    {
        skipSpaces();
        return consume(">");
    }

    bool elementDeclaration()
    {
        if (!skipSpaces() || !name() || !skipSpaces())
            return false;
        // A longer word such as "EMPTYx" gets past the keyword but fails at the end of the
        // declaration, where only white space and ">" are allowed.
        if (!consume("EMPTY") && !consume("ANY") && !contentModel())
            return false;
        return endOfDeclaration();
    }

    void quantifier()
    {
        if (peek() == '?' || peek() == '*' || peek() == '+')
            ++m_index;
    }

    // Two forms share the opening parenthesis: mixed content, which begins with "#PCDATA" and
    // lists plain names after it, and element content, which may nest and is left to
    // choiceOrSequence().
    bool contentModel()
    {
        if (!consume("("))
            return false;
        skipSpaces();
        if (!consume("#PCDATA"))
            return choiceOrSequence(1);
        bool names = false;
        while (true) {
            skipSpaces();
            if (!consume("|"))
                break;
            skipSpaces();
            if (!name())
                return false;
            names = true;
        }
        if (!consume(")"))
            return false;
        // The star is required once names are listed: "(#PCDATA)" and "(#PCDATA)*" pass, while
        // "(#PCDATA|a)" does not.
        return consume("*") || !names;
    }

    // After its "(": particles joined all by '|' or all by ','; nested to a bounded depth.
    bool choiceOrSequence(int depth)
    {
        // This method and contentParticle() call each other once for each nested parenthesis, so
        // the cap bounds the use of the stack.
        if (depth > kMaxOpenElementDepth || !contentParticle(depth))
            return false;
        char separator = 0;
        while (true) {
            skipSpaces();
            if (consume(")"))
                break;
            char const c = peek();
            // The first separator sets the rule for its group: "(a,b,c)" passes and "(a,b|c)"
            // fails at the "|". A nested group has its own separator, so "(a,(b|c))" passes.
            if ((c != '|' && c != ',') || (separator && c != separator))
                return false;
            separator = c;
            ++m_index;
            skipSpaces();
            if (!contentParticle(depth))
                return false;
        }
        quantifier();
        return true;
    }

    bool contentParticle(int depth)
    {
        if (consume("(")) {
            skipSpaces();
            return choiceOrSequence(depth + 1);
        }
        if (!name())
            return false;
        quantifier();
        return true;
    }

    // "(" a | b ")" of names or name tokens.
    bool enumeration(bool tokens)
    {
        if (!consume("("))
            return false;
        do {
            skipSpaces();
            if (!name(nullptr, tokens))
                return false;
            skipSpaces();
        } while (consume("|"));
        return consume(")");
    }

    bool attributeListDeclaration()
    {
        if (!skipSpaces() || !name())
            return false;
        while (true) {
            // White space must come before each attribute definition but is optional before ">". A
            // list with no definitions at all is accepted.
            bool const spaced = skipSpaces();
            if (consume(">"))
                return true;
            if (!spaced || !name() || !skipSpaces())
                return false;
            bool typed = false;
            // Longer words come before their own prefixes. Were "ID" tried first, it would match
            // the start of "IDREFS" and the remaining "REFS" would fail the white space check
            // below.
            for (std::string_view type : { "CDATA", "IDREFS", "IDREF", "ID", "ENTITIES", "ENTITY", "NMTOKENS", "NMTOKEN" }) {
                if (consume(type)) {
                    typed = true;
                    break;
                }
            }
            // A notation type lists names, while a bare enumeration lists name tokens, so "(1|2)"
            // is accepted only without the keyword.
            if (!typed && consume("NOTATION"))
                typed = skipSpaces() && enumeration(false);
            else if (!typed)
                typed = enumeration(true);
            if (!typed || !skipSpaces())
                return false;
            if (consume("#REQUIRED") || consume("#IMPLIED"))
                continue;
            // "#FIXED" must be followed by a default value. Without a keyword the default stands
            // right here, so both cases go on to the same check.
            if (consume("#FIXED") && !skipSpaces())
                return false;
            // Declarations after an unread parameter entity are not processed, so their defaults
            // are not read either.
            if (!(m_parameterEntitySeen ? literal() : attributeValue()))
                return false;
        }
    }

    bool entityDeclaration()
    {
        if (!skipSpaces())
            return false;
        bool const parameter = consume("%");
        if ((parameter && !skipSpaces()) || !name() || !skipSpaces())
            return false;
        if (peek() == '"' || peek() == '\'') {
            if (!literal())
                return false;
        } else {
            if (!externalId(SystemId::Required))
                return false;
            size_t const afterId = m_index;
            // Only a general entity may be unparsed, so NDATA after a parameter entity is left
            // unread and fails at the end of the declaration.
            if (!parameter && skipSpaces() && consume("NDATA")) {
                if (!skipSpaces() || !name())
                    return false;
            } else {
                m_index = afterId;
            }
        }
        return endOfDeclaration();
    }

    // Checks a quoted value in place rather than finding its end first, as references in it must
    // be read on the way. An undeclared reference that is passed over is cut out of the value.
    bool attributeValue()
    {
        char const quote = peek();
        if (quote != '"' && quote != '\'')
            return false;
        ++m_index;
        while (true) {
            if (atEnd())
                return false;
            char const c = peek();
            if (c == quote) {
                ++m_index;
                return true;
            }
            // A bare "<" is not allowed in an attribute value, even between quotes.
            bool const fine = c == '<' ? false : c == '&' ? reference() : character();
            if (!fine)
                return false;
        }
    }

    // A character reference or an entity reference, from its '&'.
    bool reference()
    {
        size_t const start = m_index;
        if (m_text.substr(start, 2) == "&#") {
            auto const character = characterReference(m_text.substr(start));
            if (!character)
                return false;
            // The second member is the length of the reference counted from its "&", and the first
            // is the character it names. When characters are checked, a reference to one XML
            // forbids, such as "&#1;", is refused just like the character itself.
            m_index = start + character->second;
            return m_characters == Characters::Any || isXmlCharacter(character->first);
        }
        ++m_index;
        std::string_view entity;
        if (!name(&entity) || !consume(";"))
            return false;
        // These five need no declaration and stay in the output for the tree builders to decode.
        for (std::string_view predefined : { "lt", "gt", "amp", "quot", "apos" }) {
            if (entity == predefined)
                return true;
        }
        if (!m_mayLeaveUndeclared || m_standalone)
            return false;
        omit(start);
        return true;
    }

    // Reads a start tag or an empty-element tag from its "<". Only a start tag is pushed on
    // m_open; "<a/>" leaves the stack as it was.
    bool startTag()
    {
        ++m_index;
        std::string_view elementName;
        if (!name(&elementName))
            return false;
        std::vector<std::string_view> attributes;
        while (true) {
            // Attributes must be set apart by white space: `<a b="1"c="2">` is refused, though
            // nothing is needed before ">" or "/>".
            bool const spaced = skipSpaces();
            if (consume("/>"))
                return true;
            if (consume(">")) {
                // The cap counts elements that are open at once, so an empty-element tag is still
                // accepted when the stack is full.
                if (m_open.size() >= static_cast<size_t>(kMaxOpenElementDepth))
                    return false;
                m_open.push_back(elementName);
                return true;
            }
            std::string_view attributeName;
            // The cap on attributes also bounds the search for duplicates below, which compares
            // each new name with all earlier ones.
            if (!spaced || !name(&attributeName) || attributes.size() >= kMaxAttributesPerElement)
                return false;
            for (std::string_view seen : attributes) {
                if (seen == attributeName)
                    return false;
            }
            attributes.push_back(attributeName);
            skipSpaces();
            if (!consume("="))
                return false;
            skipSpaces();
            if (!attributeValue())
                return false;
        }
    }

    // Needs an open element, since it reads m_open.back(); element() calls it only while the stack
    // is not empty.
    bool endTag()
    {
        m_index += 2;
        std::string_view elementName;
        if (!name(&elementName) || elementName != m_open.back())
            return false;
        skipSpaces();
        if (!consume(">"))
            return false;
        m_open.pop_back();
        return true;
    }

    bool characterData()
    {
        while (!atEnd() && peek() != '<' && peek() != '&') {
            // The end mark of a CDATA section may not appear in plain text, although a lone "]" or
            // ">" may.
            if (startsWith("]]>") || !character())
                return false;
        }
        return true;
    }

    // The top element and all it holds, walked without recursion so that the depth is ours to bound.
    bool element()
    {
        if (!startTag())
            return false;
        // An empty top element such as "<a/>" leaves the stack empty, so the loop is not entered.
        // Otherwise it ends with the tag that closes the top element, and input that runs out
        // earlier is refused.
        while (!m_open.empty()) {
            if (atEnd())
                return false;
            // Stays false for "<!" markup that is neither a comment nor CDATA, so a DOCTYPE inside
            // an element is refused.
            bool fine = false;
            if (peek() == '&')
                fine = reference();
            else if (peek() != '<')
                fine = characterData();
            else if (startsWith("</"))
                fine = endTag();
            else if (startsWith("<!--") || startsWith("<?"))
                fine = misc();
            else if (startsWith("<![CDATA["))
                fine = cdata();
            else if (!startsWith("<!"))
                fine = startTag();
            if (!fine)
                return false;
        }
        return true;
    }

    // The names in m_open are views into this text, so it must stay alive and unchanged throughout
    // run().
    std::string_view m_text;
    Characters m_characters;
    size_t m_index { 0 };
    std::string m_out;
    // Input before this offset is settled: it was either copied to m_out or left out.
    size_t m_copied { 0 };
    std::vector<std::string_view> m_open;
    bool m_inDoctype { false };
    // Set only by standalone="yes"; a missing declaration counts as "no".
    bool m_standalone { false };
    // An external subset or a parameter entity may declare what the document refers to.
    bool m_mayLeaveUndeclared { false };
    // Once set it stays set, and later entity declarations and attribute defaults are checked for
    // form only.
    bool m_parameterEntitySeen { false };
};

}

// The returned string owns its text, so `bytes` need only live for the call. An empty optional
// stands for every kind of refusal, without saying which.
std::optional<std::string> wellFormedText(std::string_view bytes, Characters characters)
{
    return WellFormedness(bytes, characters).run();
}

}
