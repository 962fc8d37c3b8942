#include "engine/services/PropertyList.h"

// GCC 12 at -O2 and above reports moves of the value variant as "maybe uninitialized"; it is a known
// false positive of its variant analysis, and the sanitizer build runs these paths clean.
#if defined(__GNUC__) && !defined(__clang__)
#    pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "engine/services/FileUtils.h"

#include "engine/services/XmlTree.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace engine {

std::optional<std::string> PlistValue::asString() const
{
    if (auto const* text = std::get_if<std::string>(&value))
        return *text;
    return std::nullopt;
}

PlistValue const* PlistValue::find(std::string const& key) const
{
    Dictionary const* dictionary = asDictionary();
    if (!dictionary)
        return nullptr;
    auto found = dictionary->find(key);
    return found == dictionary->end() ? nullptr : &found->second;
}

namespace {

using xml::Node;

// The character content of a leaf element (text and CDATA pieces joined); nullopt when it holds elements.
std::optional<std::string> leafText(Node const& element)
{
    std::string text;
    for (Node const& child : element.children) {
        if (child.isElement())
            return std::nullopt;
        if (child.isText())
            text += child.text;
    }
    return text;
}

// Reads the values under the top dictionary; see `PropertyList`. Only nesting beyond the cap
// rejects the whole input, as a bound on what a hostile file can make us do.
class Reader {
public:
    bool tooDeep() const { return m_tooDeep; }

    // `depth` counts the containers around this element.
    PlistValue value(Node const& element, int depth)
    {
        std::string_view name = element.name;
        if (name == "dict" || name == "array") {
            if (depth >= PropertyList::kMaxNestingDepth) {
                m_tooDeep = true;
                return {};
            }
            return name == "dict" ? dictionary(element, depth) : array(element, depth);
        }
        if (name == "true" || name == "false")
            return PlistValue { std::string(name) };
        return PlistValue { leafText(element).value_or(std::string()) };
    }

private:
    PlistValue dictionary(Node const& element, int depth)
    {
        PlistValue::Dictionary dictionary;
        // The key waiting for its value; a key that holds elements waits too, but keeps nothing.
        std::optional<std::string> key;
        bool awaitingValue = false;
        for (Node const& child : element.children) {
            if (m_tooDeep)
                break;
            if (!child.isElement())
                continue;
            if (child.name == "key") {
                key = leafText(child);
                awaitingValue = true;
                continue;
            }
            if (!std::exchange(awaitingValue, false))
                continue;
            PlistValue value = this->value(child, depth + 1);
            if (key)
                dictionary.insert_or_assign(std::move(*key), std::move(value));
        }
        return PlistValue { std::move(dictionary) };
    }

    PlistValue array(Node const& element, int depth)
    {
        PlistValue::Array array;
        for (Node const& child : element.children) {
            if (m_tooDeep)
                break;
            if (child.isElement())
                array.push_back(value(child, depth + 1));
        }
        return PlistValue { std::move(array) };
    }

    bool m_tooDeep { false };
};

}

std::optional<PlistValue::Dictionary> PropertyList::dictionaryFromText(std::string const& text)
{
    if (text.empty() || text.size() > kMaxInputBytes)
        return std::nullopt;
    std::optional<Node> document = xml::parseDocument(text);
    if (!document)
        return std::nullopt;
    return dictionaryFromDocument(*document);
}

std::optional<PlistValue::Dictionary> PropertyList::dictionaryFromDocument(xml::Node const& document)
{
    // What is not a property list holding one dictionary is refused; inside it, see `Reader`.
    Node const* root = document.firstChildElement();
    if (!root || root->name != "plist")
        return std::nullopt;
    Node const* top = root->firstChildElement();
    size_t elements = 0;
    for (Node const& child : root->children)
        elements += child.isElement() ? 1 : 0;
    if (!top || elements != 1 || top->name != "dict")
        return std::nullopt;
    Reader reader;
    PlistValue value = reader.value(*top, 0);
    if (reader.tooDeep() || !value.isDictionary())
        return std::nullopt;
    return std::move(*std::get_if<PlistValue::Dictionary>(&value.value));
}

std::optional<PlistValue::Dictionary> PropertyList::dictionaryFromFile(std::string const& path)
{
    std::string fullPath = FileUtils::shared().fullPathForFilename(path);
    if (fullPath.empty())
        return std::nullopt;
    // Look at the size first, so an oversized file is never read into memory.
    std::error_code error;
    auto size = std::filesystem::file_size(fullPath, error);
    if (error || size > kMaxInputBytes)
        return std::nullopt;
    return dictionaryFromText(FileUtils::shared().getStringFromFile(fullPath));
}

}
