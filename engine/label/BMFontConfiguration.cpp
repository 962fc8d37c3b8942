/*
 * Parses the text form of a bitmap font and answers glyph and kerning lookups from the result.
 * `parse` cuts the text into lines, splitLine turns each into a tag and attributes, and the tag
 * decides which fields are read; unknown tags are skipped. The first problem abandons the whole
 * font with a reason, so a half-read font is not returned. The common line must precede the page
 * lines, since it sets how many pages there are, while glyphs wait in a list until the end.
 */
#include "engine/label/BMFontConfiguration.h"

#include "engine/services/FileUtils.h"

#include <charconv>
#include <filesystem>
#include <optional>

namespace engine {

namespace {

// More pages than any real font uses; a larger count is a corrupt file, not a font.
constexpr int maximumPages = 256;
constexpr int maximumCodePoint = 0x10FFFF;

// '\r' counts as a space, so lines ending in "\r\n" read the same as those ending in "\n".
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// One line of the file: its tag and its key=value pairs, values unquoted.
struct Line {
    std::string_view tag;
    // Views into the text being parsed, so a Line must not outlive it. Anything kept in the font
    // is copied out.
    std::vector<std::pair<std::string_view, std::string_view>> attributes;

    std::optional<std::string_view> text(std::string_view key) const
    {
        // When a key is repeated, the first one counts.
        for (auto const& [name, value] : attributes)
            if (name == key)
                return value;
        return std::nullopt;
    }

    std::optional<int> number(std::string_view key) const
    {
        std::optional<std::string_view> value = text(key);
        if (!value || value->empty())
            return std::nullopt;
        int result = 0;
        char const* end = value->data() + value->size();
        auto [stop, error] = std::from_chars(value->data(), end, result);
        // The whole value must be one number that fits an int: "-3" is read, while "12px", "+5"
        // and an overflowing value give nullopt.
        if (error != std::errc() || stop != end)
            return std::nullopt;
        return result;
    }
};

// Splits a line into its tag and attributes; a quoted value may hold spaces. Nullopt when a quote
// is left open.
std::optional<Line> splitLine(std::string_view text)
{
    // For example, page id=0 file="my font.png" gives the tag "page", id as "0" and file as "my
    // font.png".
    Line line;
    size_t index = 0;
    auto skipSpaces = [&] {
        while (index < text.size() && isSpace(text[index]))
            ++index;
    };
    skipSpaces();
    size_t start = index;
    while (index < text.size() && !isSpace(text[index]))
        ++index;
    // A blank line gives an empty tag and no attributes, which `parse` passes over.
    line.tag = text.substr(start, index - start);
    while (true) {
        skipSpaces();
        if (index >= text.size())
            return line;
        start = index;
        while (index < text.size() && !isSpace(text[index]) && text[index] != '=')
            ++index;
        std::string_view key = text.substr(start, index - start);
        // Stays empty for a key without '='. Such a key is present to `text` but has no `number`.
        std::string_view value;
        if (index < text.size() && text[index] == '=') {
            ++index;
            if (index < text.size() && text[index] == '"') {
                size_t close = text.find('"', index + 1);
                if (close == std::string_view::npos)
                    return std::nullopt;
                value = text.substr(index + 1, close - index - 1);
                // Continues right after the closing quote, so the next key may follow without a
                // space.
                index = close + 1;
            } else {
                start = index;
                while (index < text.size() && !isSpace(text[index]))
                    ++index;
                value = text.substr(start, index - start);
            }
        }
        line.attributes.emplace_back(key, value);
    }
}

// Reads every named number of a line into the given fields; false when one is absent or unreadable.
template<size_t Count>
bool readNumbers(Line const& line, std::pair<std::string_view, int*> const (&fields)[Count])
{
    // Fields before a failing one have already been overwritten, so a caller must drop them all
    // when this returns false.
    for (auto const& [key, field] : fields) {
        std::optional<int> value = line.number(key);
        if (!value)
            return false;
        *field = *value;
    }
    return true;
}

bool fitsOnPage(BMFontGlyph const& glyph, int pageWidth, int pageHeight, int pageCount)
{
    // Compares with the room left instead of adding x and width, which could overflow on huge
    // values. On a page 256 wide, x 250 allows a width of 6 but not 7. The checks for negative
    // numbers come first so that the subtraction cannot overflow either.
    return glyph.x >= 0 && glyph.y >= 0 && glyph.width >= 0 && glyph.height >= 0 && glyph.width <= pageWidth - glyph.x
        && glyph.height <= pageHeight - glyph.y && glyph.page >= 0 && glyph.page < pageCount;
}

}

std::shared_ptr<BMFontConfiguration const> BMFontConfiguration::parse(std::string_view text, std::string const& folder,
    std::string* error)
{
    // Gives every refusal one exit: it stores the reason if the caller asked for one and returns
    // null.
    auto refuse = [&](std::string reason) -> std::shared_ptr<BMFontConfiguration const> {
        if (error)
            *error = std::move(reason);
        return nullptr;
    };
    if (text.empty())
        return refuse("empty");
    auto font = std::make_shared<BMFontConfiguration>();
    bool haveCommon = false;
    int pageCount = 0;
    std::vector<std::string> pageFiles;
    // Held back because a char line may come before the common line, when the page size and count
    // are still unknown.
    std::vector<std::pair<int, BMFontGlyph>> glyphs;

    for (int lineNumber = 1; !text.empty(); ++lineNumber) {
        size_t end = text.find('\n');
        std::string_view lineText = text.substr(0, end);
        // After a final '\n' the rest is empty and the loop ends, so no extra blank line is
        // parsed.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::optional<Line> line = splitLine(lineText);
        std::string const at = "line " + std::to_string(lineNumber) + ": ";
        if (!line)
            return refuse(at + "a quote is left open");

        if (line->tag == "common") {
            if (!readNumbers(*line, { { "lineHeight", &font->m_lineHeight }, { "base", &font->m_base }, { "scaleW", &font->m_scaleW }, { "scaleH", &font->m_scaleH }, { "pages", &pageCount } }))
                return refuse(at + "a number of the common line is missing or unreadable");
            if (font->m_lineHeight <= 0 || font->m_scaleW <= 0 || font->m_scaleH <= 0)
                return refuse(at + "a line height or page size that is not above 0");
            // Checked before the list below is sized from it, so a corrupt count cannot cause a
            // huge allocation.
            if (pageCount < 1 || pageCount > maximumPages)
                return refuse(at + "a page count outside 1.." + std::to_string(maximumPages));
            haveCommon = true;
            // An empty name marks a page not named yet. Page lines with an empty file are refused,
            // so the check after the loop can rely on this.
            pageFiles.assign(static_cast<size_t>(pageCount), std::string());
        } else if (line->tag == "page") {
            std::optional<int> id = line->number("id");
            std::optional<std::string_view> file = line->text("file");
            // The id range also keeps the index into pageFiles valid.
            if (!haveCommon || !id || *id < 0 || *id >= pageCount || !file || file->empty())
                return refuse(at + "a page line without a known id or a file, or before the common line");
            // The font names its own pictures, beside it, and nothing else.
            if (!FileUtils::staysBelowItsFolder(*file))
                return refuse(at + "the page file \"" + std::string(*file) + "\" is outside the font's folder");
            pageFiles[static_cast<size_t>(*id)] = std::string(*file);
        } else if (line->tag == "chars") {
            std::optional<int> count = line->number("count");
            // The count may be left out, but one that is present has to be readable and in range.
            if (line->text("count") && (!count || *count < 0 || *count > maximumCodePoint + 1))
                return refuse(at + "a character count outside 0.." + std::to_string(maximumCodePoint + 1));
        } else if (line->tag == "char") {
            int id = 0;
            BMFontGlyph glyph;
            if (!readNumbers(*line, { { "id", &id }, { "x", &glyph.x }, { "y", &glyph.y }, { "width", &glyph.width }, { "height", &glyph.height }, { "xoffset", &glyph.xOffset }, { "yoffset", &glyph.yOffset }, { "xadvance", &glyph.xAdvance }, { "page", &glyph.page } }))
                return refuse(at + "a number of a glyph is missing or unreadable");
            // Keeps negative ids from turning into huge code points in the cast to char32_t below.
            if (id < 0 || id > maximumCodePoint)
                return refuse(at + "a glyph for no code point");
            glyphs.emplace_back(id, glyph);
        } else if (line->tag == "kerning") {
            int first = 0;
            int second = 0;
            int amount = 0;
            if (!readNumbers(*line, { { "first", &first }, { "second", &second }, { "amount", &amount } }))
                return refuse(at + "a number of a kerning pair is missing or unreadable");
            if (first < 0 || first > maximumCodePoint || second < 0 || second > maximumCodePoint)
                return refuse(at + "a kerning pair for no code point");
            // The order of the pair matters: 'A' before 'V' is a different entry from 'V' before
            // 'A'. A repeated pair keeps the last amount.
            font->m_kernings[{ static_cast<char32_t>(first), static_cast<char32_t>(second) }] = amount;
        }
    }

    if (!haveCommon)
        return refuse("no common line");
    for (size_t page = 0; page < pageFiles.size(); ++page) {
        if (pageFiles[page].empty())
            return refuse("page " + std::to_string(page) + " is never named");
        // Added in order of id, so a glyph's page number is the index of its picture's path.
        font->m_pagePaths.push_back((std::filesystem::path(folder) / pageFiles[page]).lexically_normal().string());
    }
    // Glyphs are checked once every page is known, whatever order the lines came in.
    for (auto const& [id, glyph] : glyphs) {
        if (!fitsOnPage(glyph, font->m_scaleW, font->m_scaleH, pageCount))
            return refuse("the glyph of code point " + std::to_string(id) + " is not inside a page");
        // If a code point has several char lines, the last one stays, but each of them must fit
        // its page.
        font->m_glyphs[static_cast<char32_t>(id)] = glyph;
    }
    return font;
}

// Null when the font lacks the code point. The pointer leads into this font's own table, so the
// caller must keep the font alive while using it.
BMFontGlyph const* BMFontConfiguration::glyph(char32_t codePoint) const
{
    auto found = m_glyphs.find(codePoint);
    return found == m_glyphs.end() ? nullptr : &found->second;
}

int BMFontConfiguration::kerning(char32_t first, char32_t second) const
{
    auto found = m_kernings.find({ first, second });
    // A pair without an entry needs no adjustment, so 0 stands for both "not listed" and a listed
    // amount of 0.
    return found == m_kernings.end() ? 0 : found->second;
}

}
