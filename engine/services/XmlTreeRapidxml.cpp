#include "engine/services/XmlTree.h"

#include <rapidxml.hpp>

#include <cctype>
#include <string>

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

std::optional<Node> parseDocument(std::string_view bytes, Characters characters)
{
    // rapidxml parses in place, and by recursion: the checked copy is ours, its nesting bounded.
    std::optional<std::string> text = wellFormedText(bytes, characters);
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
