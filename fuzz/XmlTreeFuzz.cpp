// Feeds arbitrary bytes to both XML parsers, tinyxml2 (the native builds') and rapidxml (the browser
// build's), under both character rules: they must read the same tree, or both refuse.

#include "FuzzCheck.h"

#include "engine/services/XmlTree.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const bytes(reinterpret_cast<char const*>(data), size);
    for (auto characters : { engine::xml::Characters::Xml, engine::xml::Characters::Any }) {
        auto native = engine::xml::tinyxml2Backend::parseDocument(bytes, characters);
        auto web = engine::xml::rapidxmlBackend::parseDocument(bytes, characters);
        FUZZ_CHECK(native.has_value() == web.has_value());
        FUZZ_CHECK(!native || *native == *web);
    }
    return 0;
}
