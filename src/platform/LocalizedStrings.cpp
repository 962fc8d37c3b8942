#include "platform/LocalizedStrings.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

namespace LocalizedStrings {

namespace {

// The strings file of language `index` in `resourceRoot` into `path`; false for another index.
bool fileOf(std::string const& resourceRoot, int index, std::filesystem::path& path)
{
    for (Language const& language : kLanguages) {
        if (language.index == index) {
            path = std::filesystem::path(resourceRoot) / language.fileName;
            return true;
        }
    }
    return false;
}

// A strings file as it was read, kept while the file stays as it was.
struct ReadFile {
    std::filesystem::path path;
    std::filesystem::file_time_type written;
    std::uintmax_t size;
    engine::StringTable table;
};

}

std::optional<engine::StringTable> Load(std::string const& resourceRoot, int index, std::string& error)
{
    std::filesystem::path path;
    if (!fileOf(resourceRoot, index, path)) {
        error = "no language " + std::to_string(index);
        return std::nullopt;
    }
    return engine::StringTable::load(path, error);
}

std::optional<std::string> Find(std::string const& resourceRoot, std::string_view key, int index)
{
    // Every text the game asks of the Java host or the page comes here, several for each screen
    // built: a file is read again only when it changed.
    static std::mutex s_lock;
    static std::vector<ReadFile> s_read;
    std::filesystem::path path;
    if (!fileOf(resourceRoot, index, path))
        return std::nullopt;
    std::error_code timeError;
    std::error_code sizeError;
    std::filesystem::file_time_type const written = std::filesystem::last_write_time(path, timeError);
    std::uintmax_t const size = std::filesystem::file_size(path, sizeError);
    std::lock_guard lock(s_lock);
    auto kept = std::find_if(s_read.begin(), s_read.end(), [&](ReadFile const& file) { return file.path == path; });
    if (kept != s_read.end() && !timeError && !sizeError && kept->written == written && kept->size == size)
        return kept->table.find(key);
    if (kept != s_read.end())
        s_read.erase(kept);
    std::string error;
    std::optional<engine::StringTable> table = engine::StringTable::load(path, error);
    if (!table)
        return std::nullopt;
    std::optional<std::string> text = table->find(key);
    if (!timeError && !sizeError) {
        // A few folders at most; a host that keeps naming new ones is not held to them all.
        if (s_read.size() >= 8)
            s_read.erase(s_read.begin());
        s_read.push_back({ path, written, size, std::move(*table) });
    }
    return text;
}

}
