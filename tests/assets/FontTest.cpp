/*
 * Checks the generated bitmap fonts against the texts and pages they belong to, and the builder
 * behind them on small inputs. A small reader turns each .fnt file into a map from code point to
 * metrics, which the suite loads once and its tests share. The tests then compare those metrics
 * with the strings files, with the pixels of the page picture, and between the front and the
 * shadow font. The last two tests call the builder directly and need no generated font files.
 */
#include "BitmapFont.h"
#include "PixelFont.h"
#include "Strings.h"

#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace assetgen;

namespace {

std::filesystem::path const kAssets = ESCAPE_ASSET_DIR;

// readFnt fills these by position, so the order of the members must match its list; as all are
// int, a swap would still compile.
struct FntChar {
    int x, y, width, height, xoffset, yoffset, xadvance, page;
};

// Keeps its zeros and an empty map when the file cannot be opened, which the check for exactly one
// page then reports.
struct Fnt {
    int lineHeight { 0 }, scaleW { 0 }, scaleH { 0 }, pages { 0 };
    std::string pageFile;
    std::map<char32_t, FntChar> chars;
};

// Reads `name=value` pairs of one line of the BMFont text format; quoted values lose their quotes.
std::map<std::string, std::string> fields(std::string const& line)
{
    std::map<std::string, std::string> out;
    std::istringstream in(line);
    std::string token;
    in >> token; // the line's tag
    // Tokens end at white space, so a quoted value is read whole only if it holds no space. For
    // example, file="page.png" gives the key file and the value page.png.
    while (in >> token) {
        size_t equals = token.find('=');
        if (equals == std::string::npos)
            continue;
        std::string value = token.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"')
            value = value.substr(1, value.size() - 2);
        out[token.substr(0, equals)] = value;
    }
    return out;
}

Fnt readFnt(std::filesystem::path const& path)
{
    Fnt fnt;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        auto f = fields(line);
        // rfind with position 0 tests for a prefix. The space after each tag matters: without it,
        // "char" would also match the format's "chars" line.
        if (line.rfind("common ", 0) == 0) {
            // A field that is missing comes back as an empty string, on which stoi throws, so a
            // malformed line cannot pass as a zero.
            fnt.lineHeight = std::stoi(f["lineHeight"]);
            fnt.scaleW = std::stoi(f["scaleW"]);
            fnt.scaleH = std::stoi(f["scaleH"]);
            fnt.pages = std::stoi(f["pages"]);
        } else if (line.rfind("page ", 0) == 0) {
            fnt.pageFile = f["file"];
        } else if (line.rfind("char ", 0) == 0) {
            fnt.chars[static_cast<char32_t>(std::stoul(f["id"]))] = { std::stoi(f["x"]), std::stoi(f["y"]), std::stoi(f["width"]),
                std::stoi(f["height"]), std::stoi(f["xoffset"]), std::stoi(f["yoffset"]), std::stoi(f["xadvance"]), std::stoi(f["page"]) };
        }
    }
    return fnt;
}

std::u32string fileText(std::filesystem::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    // Invalid UTF-8 and an unreadable file both end up as an empty text, so callers have to check
    // for that.
    return decodeUtf8(content.str()).value_or(U"");
}

int widestLine(Fnt const& fnt, std::u32string const& text)
{
    int widest = 0, width = 0;
    for (char32_t c : text) {
        // A line break starts again at 0, and a character without a glyph adds nothing. With
        // advances of 8, "ab\nc" measures 16. The result is in font pixels, before any scaling.
        width = c == U'\n' ? 0 : width + (fnt.chars.count(c) ? fnt.chars.at(c).xadvance : 0);
        widest = std::max(widest, width);
    }
    return widest;
}

class GeneratedFonts : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_front = readFnt(kAssets / "dot_font.fnt");
        s_back = readFnt(kAssets / "dot_font_back.fnt");
    }
    static inline Fnt s_front, s_back;
};

}

TEST_F(GeneratedFonts, HoldAGlyphForEveryCharacterOfBothStringsFiles)
{
    for (Language const& language : kLanguages) {
        std::u32string text = fileText(kAssets / language.fileName);
        ASSERT_FALSE(text.empty()) << language.fileName;
        for (char32_t c : text) {
            // Control characters such as line breaks are never drawn, so they need no glyph.
            if (c < 0x20)
                continue;
            EXPECT_TRUE(s_front.chars.count(c)) << language.fileName << " U+" << std::hex << static_cast<unsigned>(c);
            EXPECT_TRUE(s_back.chars.count(c)) << language.fileName << " U+" << std::hex << static_cast<unsigned>(c);
        }
    }
    // Stops before 0x7F, the delete character. Only the front font is asked; the shadow font is
    // held to the same set of characters by ShadowFontKeepsTheFrontFontsAdvances.
    for (char32_t c = 0x20; c < 0x7F; ++c)
        EXPECT_TRUE(s_front.chars.count(c)) << "ASCII " << static_cast<char>(c);
}

TEST_F(GeneratedFonts, EveryGlyphLiesOnItsPageAndCarriesInk)
{
    for (Fnt const* fnt : { &s_front, &s_back }) {
        ASSERT_EQ(fnt->pages, 1);
        engine::Image page = engine::loadPng((kAssets / fnt->pageFile).string());
        ASSERT_FALSE(page.empty()) << fnt->pageFile;
        EXPECT_EQ(page.width, fnt->scaleW);
        EXPECT_EQ(page.height, fnt->scaleH);
        for (auto const& [code, glyph] : fnt->chars) {
            SCOPED_TRACE(testing::Message() << fnt->pageFile << " U+" << std::hex << static_cast<unsigned>(code));
            EXPECT_GT(glyph.xadvance, 0);
            // Allows one pixel below the line: with a line height of 10, a glyph at yoffset 3 with
            // height 8 ends at 11 and still passes.
            EXPECT_LE(glyph.yoffset + glyph.height, fnt->lineHeight + 1);
            // The ordinary and the ideographic space advance the pen but have no ink to look for.
            if (code == U' ' || code == U'\u3000')
                continue;
            // Has to be an ASSERT, since the loops below read the page at these coordinates.
            ASSERT_TRUE(glyph.x >= 0 && glyph.y >= 0 && glyph.x + glyph.width <= page.width && glyph.y + glyph.height <= page.height);
            int ink = 0;
            for (int y = glyph.y; y < glyph.y + glyph.height; ++y) {
                for (int x = glyph.x; x < glyph.x + glyph.width; ++x)
                    ink += page.pixel(x, y)[3] == 255 && page.pixel(x, y)[0] == 255;
            }
            EXPECT_GT(ink, 0);
        }
    }
}

TEST_F(GeneratedFonts, ShadowFontKeepsTheFrontFontsAdvances)
{
    // Equal sizes, together with every front code being found in the back font, mean that both
    // hold exactly the same codes.
    ASSERT_EQ(s_front.chars.size(), s_back.chars.size());
    EXPECT_EQ(s_front.lineHeight, s_back.lineHeight);
    for (auto const& [code, glyph] : s_front.chars) {
        ASSERT_TRUE(s_back.chars.count(code));
        EXPECT_EQ(s_back.chars.at(code).xadvance, glyph.xadvance) << std::hex << static_cast<unsigned>(code);
    }
}

TEST_F(GeneratedFonts, ShownTextsFitTheirPlaceOnScreen)
{
    // Labels are drawn at twice the font's size: the screen is 320 points wide, the new-game window 256.
    struct Place {
        char const* key;
        int points;
    };
    Place const places[] = {
        { "HowToText1", 320 }, { "HowToText2", 320 }, { "HowToText3", 320 }, { "HowToText4", 320 },
        { "Ending2Text_1", 320 }, { "Ending2Text_2", 320 }, { "NewGameConfirm1", 256 }, { "NewGameConfirm2", 256 },
    };
    for (Language const& language : kLanguages) {
        std::string error;
        auto table = StringTable::load(kAssets / language.fileName, error);
        ASSERT_TRUE(table) << error;
        for (Place const& place : places) {
            // A missing key or invalid UTF-8 gives an empty text of width 0. That would pass the
            // upper limit, so the second check below is what catches it.
            std::u32string text = decodeUtf8(table->find(place.key).value_or("")).value_or(U"");
            // At twice the size, 320 points leave room for 160 font pixels in the widest line, and
            // 256 points for 128.
            EXPECT_LE(widestLine(s_front, text) * 2, place.points) << language.fileName << " " << place.key;
            EXPECT_GT(widestLine(s_front, text), 0) << language.fileName << " " << place.key;
        }
    }
}

TEST(BitmapFontBuilder, RefusesACodePointTheFontLacks)
{
    std::string error;
    auto font = PixelFont::open(ESCAPE_PIXEL_FONT, 8, error);
    ASSERT_TRUE(font) << error;
    EXPECT_FALSE(font->glyph(U'\uE000'));
    // One missing code point makes the whole build fail, although 'A' is available, and the error
    // must name the code in hexadecimal.
    auto built = buildBitmapFont(*font, { U'A', U'\uE000' }, "page.png", GlyphStyle::Plain, error);
    EXPECT_FALSE(built);
    EXPECT_NE(error.find("U+E000"), std::string::npos) << error;
}

TEST(BitmapFontBuilder, CoverageIsSortedUniqueAndLeavesOutControlCharacters)
{
    std::vector<char32_t> codes = glyphCoverage({ U"b\na\u3042\u3042\t", U"\u00E9" });
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    // Equal neighbours are the only form a duplicate can take in a sorted list. The binary
    // searches below rely on the same order.
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
    // '0' and U+3002 occur in neither input, so the coverage must add some characters of its own.
    for (char32_t wanted : { U'a', U'\u3042', U'\u00E9', U'0', U'\u3002' })
        EXPECT_TRUE(std::binary_search(codes.begin(), codes.end(), wanted)) << std::hex << static_cast<unsigned>(wanted);
    for (char32_t unwanted : { U'\n', U'\t' })
        EXPECT_FALSE(std::binary_search(codes.begin(), codes.end(), unwanted));
}
