#include "engine/services/XmlTree.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace engine::xml::rapidxmlBackend {

namespace {

// Entities are left to `decodeCharacters`, as in the native build; closing tags must match their
// opening ones; comments are kept as nodes so that they count as children.
constexpr int ParseFlags = rapidxml::parse_no_entity_translation | rapidxml::parse_validate_closing_tags
    | rapidxml::parse_comment_nodes | rapidxml::parse_no_element_values;

// White space as the C library counts it, which is what the native parser asks it.
bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isNameStart(char c)
{
    auto const u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalpha(u) || c == ':' || c == '_';
}

bool isNameCharacter(char c)
{
    return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

// Rewrites the document for rapidxml so that it reads what the native parser reads, and refuses
// what that parser refuses, where the two differ:
// - tags are written out plainly: white space (as the C library counts it) after '<', around '='
//   and before '>' goes, names must be XML names, an attribute may not repeat, a closing tag may
//   carry attributes, which are dropped, and one that ends in "/>" is an empty element;
// - elements nested past the cap are refused, as rapidxml parses by recursion;
// - "<?...?>" is taken only at the top level before anything else, and dropped;
// - other "<!...>" markup ends at its first '>' and stands as a comment;
// - top-level text and white space are dropped, but text not followed by a tag is refused, and
//   the document ends at a closing tag outside every element;
// - a document of nothing but white space (and a byte-order mark) is refused.
// Element content other than tags is copied as it is; rapidxml refuses it when unclosed.
class Canonicalizer {
public:
    explicit Canonicalizer(std::string_view text)
        : m_text(text)
    {
    }

    std::optional<std::string> run()
    {
        m_index = std::min(m_text.find_first_not_of(kBlanks), m_text.size());
        if (m_text.substr(m_index).starts_with("\xEF\xBB\xBF"))
            m_index += 3;
        if (m_index == m_text.size())
            return std::nullopt;
        while (m_index < m_text.size()) {
            if (!step())
                return std::nullopt;
            if (m_ended)
                break;
        }
        return std::move(m_out);
    }

private:
    std::string_view rest() const { return m_text.substr(m_index); }

    void skipBlanks()
    {
        while (m_index < m_text.size() && isBlank(m_text[m_index]))
            ++m_index;
    }

    // Moves past the markup that starts with `start` and ends with `end`; false when it never ends.
    bool skipPast(std::string_view start, std::string_view end)
    {
        size_t const found = m_text.find(end, m_index + start.size());
        if (found == std::string_view::npos)
            return false;
        m_index = found + end.size();
        return true;
    }

    std::string_view name()
    {
        size_t const start = m_index;
        if (m_index < m_text.size() && isNameStart(m_text[m_index])) {
            while (m_index < m_text.size() && isNameCharacter(m_text[m_index]))
                ++m_index;
        }
        return m_text.substr(start, m_index - start);
    }

    bool step()
    {
        std::string_view const text = rest();
        if (text.front() != '<') {
            size_t const tag = text.find('<');
            std::string_view const piece = text.substr(0, tag);
            if (m_depth > 0) {
                m_out.append(piece);
            } else if (piece.find_first_not_of(kBlanks) != std::string_view::npos) {
                if (tag == std::string_view::npos)
                    return false;
                m_declarationsOnly = false;
            }
            m_index += piece.size();
            return true;
        }
        if (text.starts_with("<?")) {
            if (m_depth > 0 || !m_declarationsOnly)
                return false;
            return skipPast("<?", "?>");
        }
        if (m_depth == 0)
            m_declarationsOnly = false;
        if (text.starts_with("<!--") || text.starts_with("<![CDATA[")) {
            size_t const start = m_index;
            bool const comment = text[2] == '-';
            if (!(comment ? skipPast("<!--", "-->") : skipPast("<![CDATA[", "]]>")))
                return false;
            if (comment || m_depth > 0)
                m_out.append(m_text.substr(start, m_index - start));
            return true;
        }
        if (text.starts_with("<!")) {
            if (!skipPast("<!", ">"))
                return false;
            m_out += "<!---->";
            return true;
        }
        return tag();
    }

    bool tag()
    {
        ++m_index;
        skipBlanks();
        bool const closingMark = m_index < m_text.size() && m_text[m_index] == '/';
        if (closingMark)
            ++m_index;
        std::string_view const tagName = name();
        if (tagName.empty())
            return false;
        // "</a/>" reads as "<a/>" natively.
        bool closing = closingMark;
        std::string attributes;
        std::vector<std::string_view> seen;
        bool selfClosed = false;
        while (true) {
            skipBlanks();
            if (m_index >= m_text.size())
                return false;
            char const c = m_text[m_index];
            if (c == '>') {
                ++m_index;
                break;
            }
            if (rest().starts_with("/>")) {
                m_index += 2;
                selfClosed = true;
                closing = false;
                break;
            }
            std::string_view const attributeName = name();
            if (attributeName.empty() || std::find(seen.begin(), seen.end(), attributeName) != seen.end())
                return false;
            seen.push_back(attributeName);
            skipBlanks();
            if (m_index >= m_text.size() || m_text[m_index] != '=')
                return false;
            ++m_index;
            skipBlanks();
            if (m_index >= m_text.size() || (m_text[m_index] != '"' && m_text[m_index] != '\''))
                return false;
            char const quote = m_text[m_index];
            size_t const end = m_text.find(quote, m_index + 1);
            if (end == std::string_view::npos)
                return false;
            attributes += ' ';
            attributes += attributeName;
            attributes += '=';
            attributes.append(m_text.substr(m_index, end + 1 - m_index));
            m_index = end + 1;
        }
        if (closing) {
            if (m_depth == 0) {
                m_ended = true;
                return true;
            }
            --m_depth;
            m_out += "</";
            m_out += tagName;
            m_out += '>';
            return true;
        }
        if (!selfClosed && ++m_depth > kMaxOpenElementDepth)
            return false;
        m_out += '<';
        m_out += tagName;
        m_out += attributes;
        m_out += selfClosed ? "/>" : ">";
        return true;
    }

    std::string_view m_text;
    size_t m_index { 0 };
    std::string m_out;
    int m_depth { 0 };
    bool m_declarationsOnly { true };
    bool m_ended { false };
};

void copyChildren(rapidxml::xml_node<> const& from, Node& to)
{
    for (rapidxml::xml_node<> const* child = from.first_node(); child; child = child->next_sibling()) {
        switch (child->type()) {
        case rapidxml::node_element: {
            Node& node = to.children.emplace_back();
            node.kind = Node::Kind::Element;
            node.name.assign(child->name(), child->name_size());
            for (auto const* attribute = child->first_attribute(); attribute; attribute = attribute->next_attribute()) {
                node.attributes.emplace_back(std::string(attribute->name(), attribute->name_size()),
                    decodeCharacters({ attribute->value(), attribute->value_size() }, Entities::Translate));
            }
            copyChildren(*child, node);
            break;
        }
        case rapidxml::node_data: {
            // rapidxml drops only spaces, tabs and line ends before a tag; the native parser drops
            // every piece of white space alone there.
            std::string_view const raw(child->value(), child->value_size());
            bool blank = true;
            for (char c : raw)
                blank = blank && isBlank(c);
            if (blank)
                break;
            Node& node = to.children.emplace_back();
            node.kind = Node::Kind::Text;
            node.text = decodeCharacters(raw, Entities::Translate);
            break;
        }
        case rapidxml::node_cdata: {
            Node& node = to.children.emplace_back();
            node.kind = Node::Kind::Text;
            node.text = decodeCharacters({ child->value(), child->value_size() }, Entities::Keep);
            break;
        }
        default:
            to.children.emplace_back().kind = Node::Kind::Other;
            break;
        }
    }
}

}

std::optional<Node> parseDocument(std::string_view bytes)
{
    // The native parser stops at a NUL; rapidxml parses in place, a copy ending in one.
    std::optional<std::string> text = Canonicalizer(bytes.substr(0, bytes.find('\0'))).run();
    if (!text)
        return std::nullopt;
    rapidxml::xml_document<> document;
    try {
        document.parse<ParseFlags>(text->data());
    } catch (rapidxml::parse_error const&) {
        return std::nullopt;
    }
    Node root;
    copyChildren(document, root);
    return root;
}

}
