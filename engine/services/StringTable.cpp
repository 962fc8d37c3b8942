/*
 * Turns "key = value" text into a table of strings, refusing the whole text at the first line that
 * does not read. load passes a file's bytes to parse, which trims and unescapes line by line and
 * asks find whether a key is already there. Failures come back as nullopt with the reason in
 * error.
 */
#include "engine/services/StringTable.h"

#include "engine/base/Utf8.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Carriage return counts as blank, so lines ending in \r\n read like those ending in \n.
std::string_view trim(std::string_view text)
{
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

bool unescape(std::string_view raw, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (i + 1 == raw.size())
            return false;
        char next = raw[++i];
        if (next == 'n')
            out += '\n';
        else if (next == '\\')
            out += '\\';
        else
            return false;
    }
    return true;
}

}

std::optional<StringTable> StringTable::parse(std::string_view text, std::string& error)
{
    if (!isWellFormedUtf8(text)) {
        error = "not valid UTF-8";
        return std::nullopt;
    }
    StringTable table;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline must empty the text here: npos + 1 wraps to 0 and would
        // read it again forever.
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        ++lineNumber;
        std::string_view content = trim(line);
        if (content.empty() || content.front() == '#')
            continue;
        size_t equals = content.find('=');
        // The first '=' splits, so "a = b = c" gives key "a" and value "b = c". Without one the
        // key is empty and the line is refused before equals + 1 is used.
        std::string_view key = trim(content.substr(0, equals == std::string_view::npos ? 0 : equals));
        std::string value;
        if (equals == std::string_view::npos || key.empty()
            || key.find_first_of(" \t") != std::string_view::npos) {
            error = "line " + std::to_string(lineNumber) + ": expected 'key = value'";
            return std::nullopt;
        }
        // Trimming comes before unescaping, so a line break written as \n at the end of a value is
        // kept.
        if (!unescape(trim(content.substr(equals + 1)), value)) {
            error = "line " + std::to_string(lineNumber) + ": unknown escape (only \\n and \\\\ exist)";
            return std::nullopt;
        }
        if (table.find(key)) {
            error = "line " + std::to_string(lineNumber) + ": key '" + std::string(key) + "' given twice";
            return std::nullopt;
        }
        table.m_entries.emplace_back(std::string(key), std::move(value));
    }
    return table;
}

std::optional<StringTable> StringTable::load(std::filesystem::path const& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    auto table = parse(content.str(), error);
    if (!table)
        error = path.string() + ": " + error;
    return table;
}

std::optional<std::string> StringTable::find(std::string_view key) const
{
    // A linear scan; parse runs it for each entry, so its time grows with the square of their
    // number.
    for (auto const& [entryKey, value] : m_entries) {
        if (entryKey == key)
            return value;
    }
    return std::nullopt;
}

}
