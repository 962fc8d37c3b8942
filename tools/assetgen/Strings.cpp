/*
 * Reads a "key = value" text into a StringTable and checks it against what a language needs.
 * load() reads the bytes and passes them to parse(), which rejects bad UTF-8 before it splits
 * lines, then trims, unescapes and stores each entry. validate() works on a finished table through
 * find(). Parsing stops at the first problem and returns no partial table; errors travel as text.
 */
#include "Strings.h"

#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

std::string_view trim(std::string_view text)
{
    // Carriage returns count as blanks, so files with Windows line ends parse the same. Newlines
    // are absent because parse() has already split on them.
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// On failure `out` may hold the part decoded so far, so use it only after true. A backslash as the
// last character fails, since nothing follows it.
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
    // Only the validity of the whole text matters here; the decoded result is dropped and the
    // entries keep their UTF-8 bytes.
    if (!decodeUtf8(text)) {
        error = "not valid UTF-8";
        return std::nullopt;
    }
    StringTable table;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        ++lineNumber;
        std::string_view content = trim(line);
        // A '#' starts a comment only at the front of a line; later in a value it is ordinary
        // text.
        if (content.empty() || content.front() == '#')
            continue;
        // The first '=' splits the line, so a value may contain more of them: "url = a?id=%s"
        // gives "a?id=%s". An empty value is accepted.
        size_t equals = content.find('=');
        std::string_view key = trim(content.substr(0, equals == std::string_view::npos ? 0 : equals));
        std::string value;
        if (equals == std::string_view::npos || key.empty()
            || key.find_first_of(" \t") != std::string_view::npos) {
            error = "line " + std::to_string(lineNumber) + ": expected 'key = value'";
            return std::nullopt;
        }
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
    // The temporary string lives until parse() returns, and the table holds its own copies, so no
    // view outlives it.
    auto table = parse(content.str(), error);
    if (!table)
        error = path.string() + ": " + error;
    return table;
}

std::optional<std::string> StringTable::find(std::string_view key) const
{
    for (auto const& [entryKey, value] : m_entries) {
        if (entryKey == key)
            return value;
    }
    return std::nullopt;
}

std::string validate(StringTable const& table, Language const& language)
{
    // This loop must stay first: the checks below dereference find() without testing it, which is
    // valid only because their keys are all in kRequiredKeys. An empty value counts as present.
    for (char const* key : kRequiredKeys) {
        if (!table.find(key))
            return std::string("missing key ") + key;
    }
    for (char const* key : { "TweetText1", "TweetText2", "AppURLFormatGoogle" }) {
        std::string value = *table.find(key);
        size_t first = value.find('%');
        // A '%' at the very end compares as "%" against "%s" and fails too.
        if (first == std::string::npos || value.compare(first, 2, "%s") != 0
            || value.find('%', first + 1) != std::string::npos)
            return std::string(key) + " must hold exactly one %s and no other %";
    }
    std::string window = *table.find("ReviewRequestWindowName");
    // The size test guards the subtraction and also rejects a bare ".png".
    bool plainName = window.size() > 4 && window.compare(window.size() - 4, 4, ".png") == 0
        && window.find_first_of("/\\") == std::string::npos && window.front() != '.';
    if (!plainName)
        return "ReviewRequestWindowName must be a plain file name ending in .png";
    if (*table.find("langCode") != std::to_string(language.index))
        return "langCode must be " + std::to_string(language.index);
    return {};
}

std::optional<std::u32string> decodeUtf8(std::string_view text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        // Keeps the payload bits of the lead byte. For E3 81 82, 0xE3 & 0x0F is 3, and two rounds
        // of shifting in six bits give 0xC1 and then 0x3042.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by sequence length: a smaller code would have fitted in fewer bytes, so C0 80,
        // which decodes to 0, is refused.
        static constexpr char32_t kSmallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        out += code;
        i += length;
    }
    return out;
}

}
