#include "platform/LocalizedStrings.h"

#include <filesystem>

namespace LocalizedStrings {

std::optional<engine::StringTable> Load(std::string const& resourceRoot, int index, std::string& error)
{
    for (Language const& language : kLanguages) {
        if (language.index == index)
            return engine::StringTable::load(std::filesystem::path(resourceRoot) / language.fileName, error);
    }
    error = "no language " + std::to_string(index);
    return std::nullopt;
}

std::optional<std::string> Find(std::string const& resourceRoot, std::string_view key, int index)
{
    std::string error;
    std::optional<engine::StringTable> table = Load(resourceRoot, index, error);
    return table ? table->find(key) : std::nullopt;
}

}
