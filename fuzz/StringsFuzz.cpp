// Feeds arbitrary text to the strings-file reader and the asset generator's checks: a table or a
// reason, a table finds every key it lists, and only well-formed UTF-8 makes a table.

#include "FuzzCheck.h"

#include "assetgen/Strings.h"
#include "engine/services/StringTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    std::string error;
    auto table = engine::StringTable::parse(text, error);
    if (!table) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (auto const& [key, value] : table->entries()) {
        FUZZ_CHECK(table->find(key).has_value());
    }
    for (LocalizedStrings::Language const& language : LocalizedStrings::kLanguages) {
        volatile size_t problem = assetgen::validate(*table, language).size();
        (void)problem;
    }
    FUZZ_CHECK(assetgen::decodeUtf8(text).has_value());
    return 0;
}
