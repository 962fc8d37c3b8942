// Feeds arbitrary text to the strings-file parser and its checks: a table or a reason, and a table
// finds every key it lists.

#include "FuzzCheck.h"

#include "assetgen/Strings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    std::string error;
    auto table = assetgen::StringTable::parse(text, error);
    if (!table) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (auto const& [key, value] : table->entries()) {
        FUZZ_CHECK(table->find(key).has_value());
    }
    for (assetgen::Language const& language : assetgen::kLanguages) {
        volatile size_t problem = assetgen::validate(*table, language).size();
        (void)problem;
    }
    volatile bool decodes = assetgen::decodeUtf8(text).has_value();
    (void)decodes;
    return 0;
}
