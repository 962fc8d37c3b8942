#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One language's texts of a strings file, in file order: one `key = value` per line, lines that are
// empty or start with '#' ignored, spaces around the first '=' not part of key or value, and "\n"
// (a line break) and "\\" (a backslash) the only escapes; a key at most once. The one reader of the
// format: the asset generator checks the files with it and every host looks texts up through it.
class StringTable {
public:
    // Parses the text of a strings file; on a malformed file (not UTF-8, a line without a key, an
    // unknown escape, a key given twice) returns nothing and says why, with the line, in `error`.
    static std::optional<StringTable> parse(std::string_view text, std::string& error);
    // The same for a file; the error names it.
    static std::optional<StringTable> load(std::filesystem::path const& path, std::string& error);

    // The value of `key`, or nothing when the file does not hold it.
    std::optional<std::string> find(std::string_view key) const;
    std::vector<std::pair<std::string, std::string>> const& entries() const { return m_entries; }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

}
