// Feeds arbitrary bytes to the property-list reader; it must answer with a dictionary or nothing.
// Run it with scripts/fuzz.sh (the sanitizer build, the "test" preset, builds it as build/test/fuzz/fuzz_plist).

#include "engine/services/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Walks every value, so a damaged tree would be touched and caught by the sanitizers.
size_t visit(engine::PlistValue const& value)
{
    size_t count = 1;
    if (auto const* dictionary = value.asDictionary()) {
        for (auto const& [key, child] : *dictionary)
            count += key.size() + visit(child);
    } else if (auto const* array = value.asArray()) {
        for (auto const& child : *array)
            count += visit(child);
    } else if (auto text = value.asString()) {
        count += text->size();
    }
    return count;
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string text(reinterpret_cast<char const*>(data), size);
    if (auto dictionary = engine::PropertyList::dictionaryFromText(text)) {
        engine::PlistValue top { std::move(*dictionary) };
        volatile size_t sink = visit(top);
        (void)sink;
    }
    return 0;
}
