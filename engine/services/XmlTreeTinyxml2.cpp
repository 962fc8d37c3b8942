/*
 * Builds the engine's Node tree from XML bytes with tinyxml2. The bytes first go through
 * wellFormedText, whose rewritten copy tinyxml2 parses, and copyChildren then walks the parsed
 * tree depth first, decoding text and attribute values as it goes. A refusal by either stage comes
 * back as an empty optional.
 */
#include "engine/services/XmlTree.h"

#include <tinyxml2.h>

namespace engine::xml::tinyxml2Backend {

namespace {

// The well-formedness check bounds the nesting, so this walk is bounded too.
void copyChildren(tinyxml2::XMLNode const& from, Node& to)
{
    for (tinyxml2::XMLNode const* child = from.FirstChild(); child; child = child->NextSibling()) {
        if (auto const* element = child->ToElement()) {
            Node& node = to.children.emplace_back();
            node.kind = Node::Kind::Element;
            node.name = element->Name();
            for (auto const* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
                node.attributes.emplace_back(attribute->Name(), decodeCharacters(attribute->Value(), Entities::Translate));
            copyChildren(*element, node);
        } else if (auto const* text = child->ToText()) {
            // Text straight under the document is dropped, so white space around the top element
            // adds no node to the root.
            if (to.kind == Node::Kind::Document)
                continue;
            Node& node = to.children.emplace_back();
            node.kind = Node::Kind::Text;
            // An ampersand in CDATA starts no reference, so only plain text has its entities
            // translated.
            node.text = decodeCharacters(text->Value(), text->CData() ? Entities::Keep : Entities::Translate);
        } else if (child->ToComment() || child->ToUnknown()) {
            to.children.emplace_back().kind = Node::Kind::Other;
        }
    }
}

}

std::optional<Node> parseDocument(std::string_view bytes, Characters characters)
{
    std::optional<std::string> text = wellFormedText(bytes, characters);
    if (!text)
        return std::nullopt;
    // Entities are left to `decodeCharacters`, so both builds translate them by the same rule.
    tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS)
        return std::nullopt;
    Node root;
    copyChildren(document, root);
    return root;
}

}
