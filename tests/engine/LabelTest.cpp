/*
 * Checks bitmap-font and system-font labels down to the positions, colours and pixels they
 * produce. The bitmap tests write a small font and its page into the temporary folder, create a
 * label from it and compare the child sprites, or the quads recorded by the renderer, with
 * positions worked out from the font's numbers. Broken variants of the same font text must give no
 * label and a log line that says why. The system-font tests search the rendered texture for
 * covered pixels, so they test where the text lies and not its exact shapes.
 */
#include "support/FilledImage.h"
#include "support/HeadlessFixture.h"

#include "engine/base/Log.h"
#include "engine/label/LabelBMFont.h"
#include "engine/label/LabelTTF.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A 32 x 16 page: 'A' 4 x 6 pixels, 'V' 5 x 6, a space without ink, a Japanese glyph 8 x 8,
// and a kerning pair that pulls 'V' 2 pixels towards a preceding 'A'. Lines are 10 pixels high.
constexpr char fixtureFont[] = R"(info face="Test Pixel" size=8 bold=0 padding=0,0,0,0 spacing=1,1
common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1 packed=0
page id=0 file="page.png"
chars count=4
char id=65 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6 page=0 chnl=15
char id=86 x=8 y=0 width=5 height=6 xoffset=0 yoffset=2 xadvance=6 page=0 chnl=15
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15
char id=12354 x=16 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15
kernings count=1
kerning first=65 second=86 amount=-2
)";

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. Turning "\n" into "\r\n" would otherwise never end. `from` must not be
// empty.
std::string replaceAll(std::string text, std::string const& from, std::string const& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Writes a ".fnt" and, unless told otherwise, its "page.png" into `folder`; returns the font's path.
std::string writeFont(std::filesystem::path const& folder, std::string const& text, std::optional<Size> page = Size(32, 16))
{
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it. Binary mode keeps the line ends as given.
    std::ofstream(folder / "font.fnt", std::ios::binary) << text;
    // With nullopt no picture is written, which the missing-page case needs.
    if (page) {
        EXPECT_TRUE(savePng((folder / "page.png").string(), testing_support::filledImage(static_cast<int>(page->width), static_cast<int>(page->height), 255)));
    }
    return (folder / "font.fnt").string();
}

struct Glyph {
    Rect box;     // in the label's space, points
    Rect texture; // on the page, pixels
};

// Reads the glyphs back from the label's child sprites, in child order, which the tests expect to
// be text order. `scale` turns the texture rectangle from points into pixels and leaves the box
// alone.
std::vector<Glyph> glyphsOf(LabelBMFont const* label, float scale)
{
    std::vector<Glyph> glyphs;
    for (Node* child : label->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        EXPECT_NE(sprite, nullptr);
        // A child of another kind fails the test but is skipped, so the rest can still be
        // compared.
        if (!sprite)
            continue;
        Rect rect = sprite->getTextureRect();
        glyphs.push_back({ sprite->boundingBox(), Rect(rect.origin * scale, rect.size * scale) });
    }
    return glyphs;
}

// Starts a new frame before the visit, since callers that draw twice expect just the quads of the
// latest call. The result is a copy and stays valid after the next draw.
std::vector<QuadCommand> draw(RecordingRenderer& renderer, Node* node)
{
    renderer.beginFrame({});
    node->visit(renderer, AffineTransform::identity());
    return renderer.quads();
}

// The smallest rectangle holding every pixel with any coverage; nullopt when there is none.
struct Ink {
    int left, top, right, bottom; // inclusive, pixels, y down
};
// Scans row by row and grows a box around every pixel whose alpha is not zero. With covered pixels
// at (5, 1) and (3, 2), the box starts as 5, 1, 5, 1 and ends as left 3, top 1, right 5, bottom 2.
std::optional<Ink> inkOf(Image const& image)
{
    std::optional<Ink> ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixel(x, y)[3] == 0)
                continue;
            if (!ink)
                ink = Ink { x, y, x, y };
            ink->left = std::min(ink->left, x);
            ink->right = std::max(ink->right, x);
            ink->top = std::min(ink->top, y);
            ink->bottom = std::max(ink->bottom, y);
        }
    }
    return ink;
}

}

class LabelBMFontTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        // Written again for each test, because some tests overwrite the font or delete its page.
        m_fontPath = writeFont(tempDir(), fixtureFont);
    }

    std::string m_fontPath;
};

TEST_F(LabelBMFontTest, GlyphsOfTwoLinesSitWhereOffsetsAdvancesAndKerningPutThem)
{
    // The three escaped bytes are the UTF-8 form of code point 12354, the Japanese glyph. The
    // literal is split before the last "A" because that letter is a hex digit and would be read as
    // part of the escape.
    LabelBMFont* label = LabelBMFont::create("AV\n\xE3\x81\x82" "A", m_fontPath);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "AV\n\xE3\x81\x82" "A");
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Line widths: "AV" = 6 - 2 + 6 = 10, "あA" = 8 + 6 = 14; two lines of 10 make the block 14 x 20.
    EXPECT_EQ(label->getContentSize(), Size(14, 20));
    std::vector<Glyph> glyphs = glyphsOf(label, 1);
    ASSERT_EQ(glyphs.size(), 4u);
    // Boxes have y upwards from the bottom of the 20-pixel block: 20 - yoffset 2 - height 6 = 12.
    EXPECT_EQ(glyphs[0].box, Rect(1, 12, 4, 6));  // 'A': xoffset 1, yoffset 2 below the top
    EXPECT_EQ(glyphs[1].box, Rect(4, 12, 5, 6));  // 'V': pen 6, kerned back 2
    // The second line starts at height 10, so a glyph 8 high with no yoffset has its bottom at 2.
    EXPECT_EQ(glyphs[2].box, Rect(0, 2, 8, 8));   // 'あ' on the second line, 10 lower
    EXPECT_EQ(glyphs[3].box, Rect(9, 2, 4, 6));   // 'A' after its advance of 8, no kerning pair
    // The texture rectangles are the x, y, width and height of the font's char lines.
    EXPECT_EQ(glyphs[0].texture, Rect(0, 0, 4, 6));
    EXPECT_EQ(glyphs[1].texture, Rect(8, 0, 5, 6));
    EXPECT_EQ(glyphs[2].texture, Rect(16, 0, 8, 8));
    for (Node* child : label->getChildren())
        EXPECT_EQ(static_cast<Sprite*>(child)->getTexture(), label->getTexture());
}

// The second line is the widest at 14 pixels, so it stays put, while the 10-pixel first line has 4
// pixels to spare: none, half or all of them go to its left.
TEST_F(LabelBMFontTest, AlignmentMovesShorterLinesAgainstTheWidest)
{
    struct Case {
        TextAlignment alignment;
        float shift; // of the 10-pixel first line inside the 14-pixel block
    };
    for (Case const& c : { Case { TextAlignment::Left, 0 }, Case { TextAlignment::Center, 2 }, Case { TextAlignment::Right, 4 } }) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        LabelBMFont* label = LabelBMFont::create("AV\n\xE3\x81\x82" "A", m_fontPath, c.alignment);
        ASSERT_NE(label, nullptr);
        std::vector<Glyph> glyphs = glyphsOf(label, 1);
        ASSERT_EQ(glyphs.size(), 4u);
        EXPECT_EQ(glyphs[0].box.origin.x, 1 + c.shift);
        EXPECT_EQ(glyphs[1].box.origin.x, 4 + c.shift);
        EXPECT_EQ(glyphs[2].box.origin.x, 0);
        EXPECT_EQ(glyphs[3].box.origin.x, 9);
        EXPECT_EQ(label->getContentSize(), Size(14, 20));
    }
    LabelBMFont* label = LabelBMFont::create("AV\n\xE3\x81\x82" "A", m_fontPath);
    label->setAlignment(TextAlignment::Right);
    // The alignment is changed on a finished label, which must lay its glyphs out again: xoffset 1
    // plus the shift of 4 makes 5.
    EXPECT_EQ(glyphsOf(label, 1)[0].box.origin.x, 5);
}

// The content scale divides the label's size in points, and the label's own scale is raised by the
// same factor to make up for it. At factor 2 the 14 x 20 block measures 7 x 10 points and is drawn
// at scale 4, which gives 28 x 40, the same as 14 x 20 at scale 2.
TEST_F(LabelBMFontTest, ContentScaleOneAndTwoShowTheSameSizeOnScreen)
{
    std::vector<std::vector<QuadCommand>> frames;
    for (float scale : { 1.0f, 2.0f }) {
        director().setContentScaleFactor(scale);
        LabelBMFont* label = LabelBMFont::create("AV\n\xE3\x81\x82" "A", m_fontPath);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size(14, 20) * (1 / scale));
        label->setScale(2 * scale);
        label->setPosition(100, 100);
        frames.push_back(draw(m_renderer, label));
    }
    ASSERT_EQ(frames[0].size(), 4u);
    ASSERT_EQ(frames[1].size(), 4u);
    for (size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(frames[0][index].positions, frames[1][index].positions);
        EXPECT_EQ(frames[0][index].texCoords, frames[1][index].texCoords);
    }
    // The block is 28 x 40 points centred on (100, 100); 'A' is 4 pixels wide, so 8 points.
    QuadCommand const& a = frames[1][0];
    // Doubling the glyph box (1, 12, 4, 6) gives 2, 24, 8, 12, so the corners are (88, 104) and
    // (96, 116). Position 0 is the lower left corner and position 2 the upper right one.
    EXPECT_EQ(a.positions[0], Vec2(100 - 14 + 2, 100 - 20 + 24));
    EXPECT_EQ(a.positions[2], Vec2(100 - 14 + 10, 100 - 20 + 36));
}

TEST_F(LabelBMFontTest, ColourAndOpacityReachEveryGlyphIncludingLaterOnes)
{
    LabelBMFont* label = LabelBMFont::create("AV", m_fontPath);
    ASSERT_NE(label, nullptr);
    label->setColor(colors::black);
    label->setOpacity(100);
    // The new text is longer than the old one, so at least one glyph is made after the colour and
    // opacity were set and has to take them over.
    label->setString("VAV");
    std::vector<QuadCommand> quads = draw(m_renderer, label);
    ASSERT_EQ(quads.size(), 3u);
    for (QuadCommand const& quad : quads)
        EXPECT_EQ(quad.color, (Color4B { 0, 0, 0, 100 }));
    // This time the glyphs exist already, and the change has to reach them. The colour channels
    // come through unscaled, with the opacity in alpha alone.
    label->setColor({ 10, 20, 30 });
    label->setOpacity(200);
    for (QuadCommand const& quad : draw(m_renderer, label))
        EXPECT_EQ(quad.color, (Color4B { 10, 20, 30, 200 }));
}

TEST_F(LabelBMFontTest, MissingGlyphsAndBrokenBytesTakeNoRoom)
{
    LabelBMFont* reference = LabelBMFont::create("A V", m_fontPath);
    ASSERT_NE(reference, nullptr);
    std::vector<Glyph> expected = glyphsOf(reference, 1);
    // Three characters but two sprites: the space has no ink and just moves the pen.
    ASSERT_EQ(expected.size(), 2u);
    // 'x' and 'Q' are not in the font; a lone continuation byte and a cut-off sequence are not UTF-8.
    LabelBMFont* label = LabelBMFont::create("xA Q\x80V\xE3\x81", m_fontPath);
    // Dropping everything unknown leaves "A V", so the boxes and the size must match the reference
    // label exactly.
    ASSERT_NE(label, nullptr);
    std::vector<Glyph> glyphs = glyphsOf(label, 1);
    ASSERT_EQ(glyphs.size(), 2u);
    for (size_t index = 0; index < 2; ++index)
        EXPECT_EQ(glyphs[index].box, expected[index].box);
    EXPECT_EQ(label->getContentSize(), reference->getContentSize());

    label->setString("");
    EXPECT_EQ(label->getChildrenCount(), 0u);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    label->setString("xyz");
    EXPECT_EQ(label->getChildrenCount(), 0u);
    // Text made of unknown characters has no width but still counts as one line of 10, unlike the
    // empty string above.
    EXPECT_EQ(label->getContentSize(), Size(0, 10));
}

// The label's size is a sum of several values near the top of the 32-bit range, which must not
// wrap around on the way.
TEST_F(LabelBMFontTest, CorruptMetricsAtTheEdgeOfTheirRangeDoNotOverflow)
{
    std::string text = replaceAll(fixtureFont, "lineHeight=10", "lineHeight=2147483647");
    // The search text runs on into the next line because 'A' and 'V' have the same xadvance, and
    // only that of 'A' is to change.
    text = replaceAll(text, "xadvance=6 page=0 chnl=15\nchar id=86", "xadvance=2147483647 page=0 chnl=15\nchar id=86");
    text = replaceAll(text, "amount=-2", "amount=2147483647");
    // The first line has three 'A' advances and two "AV" pairs at the largest value, plus two 'V'
    // advances of 6, which make the 12 in the expected width. Back from 'V' to 'A' there is no
    // kerning pair.
    LabelBMFont* label = LabelBMFont::create("AVAVA\nA", writeFont(tempDir() / "huge", text));
    ASSERT_NE(label, nullptr);
    // Three advances and two kerning pairs of 2^31 - 1, two lines of 2^31 - 1.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 5 * 2147483647.0f + 12);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2 * 2147483647.0f);
}

// Each case changes one thing in a font that otherwise loads, so the expected log text can be
// traced to that change.
TEST_F(LabelBMFontTest, MalformedFontsGiveNoLabelAndSayWhy)
{
    std::string const common = "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1 packed=0";
    // A picture the font could name from outside its folder.
    ASSERT_TRUE(savePng((tempDir() / "outside.png").string(), testing_support::filledImage(32, 16, 255)));
    // The outside picture is real and of the declared size, so a refusal of it can only be about
    // where it lies.
    struct Case {
        char const* what;
        std::string text;
        // The size of the page picture to write, or nullopt for none.
        std::optional<Size> page;
        std::string logged; // what the log line says after the file's name
    };
    // The same path that writeFont() returns in the loop; the table needs it earlier, for the
    // messages that name the font.
    std::string const fontPath = (tempDir() / "malformed" / "font.fnt").string();
    Case const cases[] = {
        { "empty file", "", Size(32, 16), "empty" },
        { "a picture, not a font", "\x89PNG\r\n\x1A\n", Size(32, 16), "no common line" },
        { "no common line", replaceAll(fixtureFont, common, ""), Size(32, 16), "line 3: a page line" },
        { "zero line height", replaceAll(fixtureFont, "lineHeight=10", "lineHeight=0"), Size(32, 16), "line 2: a line height" },
        { "least line height", replaceAll(fixtureFont, "lineHeight=10", "lineHeight=-2147483648"), Size(32, 16), "line 2: a line height" },
        { "unreadable number", replaceAll(fixtureFont, "scaleW=32", "scaleW=3x2"), Size(32, 16), "line 2: a number" },
        { "number out of range", replaceAll(fixtureFont, "xadvance=8", "xadvance=99999999999"), Size(32, 16), "line 8: a number" },
        { "2^31 characters", replaceAll(fixtureFont, "chars count=4", "chars count=2147483648"), Size(32, 16), "line 4: a character count" },
        { "missing glyph field", replaceAll(fixtureFont, "xadvance=6 page=0 chnl=15\nchar id=86", "page=0\nchar id=86"), Size(32, 16), "line 5: a number" },
        { "page id out of range", replaceAll(fixtureFont, "page id=0", "page id=1"), Size(32, 16), "line 3: a page line" },
        { "page without a file", replaceAll(fixtureFont, "file=\"page.png\"", "file=\"\""), Size(32, 16), "line 3: a page line" },
        { "page up and out of the folder", replaceAll(fixtureFont, "page.png", "../../etc/passwd"), Size(32, 16),
            "line 3: the page file \"../../etc/passwd\" is outside the font's folder" },
        { "page beside the folder", replaceAll(fixtureFont, "page.png", "../outside.png"), Size(32, 16), "is outside the font's folder" },
        { "page by an absolute path", replaceAll(fixtureFont, "page.png", (tempDir() / "outside.png").string()), Size(32, 16),
            "is outside the font's folder" },
        { "second page never named", replaceAll(fixtureFont, "pages=1", "pages=2"), Size(32, 16), "page 1 is never named" },
        { "unclosed quote", replaceAll(fixtureFont, "file=\"page.png\"", "file=\"page.png"), Size(32, 16), "line 3: a quote is left open" },
        { "glyph beyond the page", replaceAll(fixtureFont, "x=16 y=0 width=8", "x=28 y=0 width=8"), Size(32, 16),
            "the glyph of code point 12354 is not inside a page" },
        { "glyph on a page that does not exist", replaceAll(fixtureFont, "xadvance=8 page=0", "xadvance=8 page=3"), Size(32, 16),
            "the glyph of code point 12354 is not inside a page" },
        { "kerning for no code point", replaceAll(fixtureFont, "second=86", "second=-86"), Size(32, 16), "line 10: a kerning pair" },
        { "page picture missing", fixtureFont, std::nullopt, "page.png of " + fontPath + " cannot be loaded" },
        { "page picture smaller than declared", fixtureFont, Size(16, 16), "page.png of " + fontPath + " is 16 x 16 pixels, smaller than the font's 32 x 16" },
    };
    std::vector<std::string> logged;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's files, written at the same place, are read by an engine that has seen no other.
        relaunch();
        // Set after the relaunch in every round, so that it is the new engine's log that is
        // caught.
        setLogSink([&](std::string const& line) { logged.push_back(line); });
        std::filesystem::path folder = tempDir() / "malformed";
        // Removes the page of the case before, which would otherwise stand in for the one that is
        // meant to be missing.
        std::filesystem::remove_all(folder);
        logged.clear();
        std::string const path = writeFont(folder, c.text, c.page);
        EXPECT_EQ(LabelBMFont::create("AV", path), nullptr);
        // Stops here when nothing was logged, since the checks below read the last line.
        ASSERT_FALSE(logged.empty());
        EXPECT_THAT(logged.back(), testing::StartsWith("font: "));
        EXPECT_THAT(logged.back(), testing::HasSubstr(path));
        EXPECT_THAT(logged.back(), testing::HasSubstr(c.logged));
    }
    logged.clear();
    EXPECT_EQ(LabelBMFont::create("AV", (tempDir() / "nowhere.fnt").string()), nullptr);
    // Comparing the whole list also shows that a missing font is reported once and with nothing
    // else.
    EXPECT_EQ(logged, std::vector<std::string> { "font: no font file " + (tempDir() / "nowhere.fnt").string() });
}

TEST_F(LabelBMFontTest, CarriageReturnLineEndsReadLikePlainOnes)
{
    // Every line now has a "\r" behind its last value, such as the kerning amount.
    std::string path = writeFont(tempDir() / "crlf", replaceAll(fixtureFont, "\n", "\r\n"));
    LabelBMFont* label = LabelBMFont::create("AV\nA", path);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(10, 20));
    std::vector<Glyph> glyphs = glyphsOf(label, 1);
    ASSERT_EQ(glyphs.size(), 3u);
    // An x of 4 is the advance of 6 less the kerning of 2, so the amount at the end of its line
    // was read correctly.
    EXPECT_EQ(glyphs[1].box, Rect(4, 12, 5, 6));
}

TEST_F(LabelBMFontTest, PageIsFoundBesideTheFontInItsSearchPath)
{
    // The page is twice as large as the font declares, which is allowed, and its width tells it
    // apart from the 32-pixel page written by SetUp().
    writeFont(tempDir() / "hd", fixtureFont, Size(64, 32));
    FileUtils::shared().setResourceRoot(tempDir().string());
    FileUtils::shared().setSearchPaths({ "hd" });
    // Removes the page beside the fixture's own font, so that the one in "hd" is the only page.png
    // left of the two.
    std::filesystem::remove(tempDir() / "page.png");
    LabelBMFont* label = LabelBMFont::create("A", "font.fnt");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getTexture()->pixelsWide(), 64);
}

TEST_F(LabelBMFontTest, ParsedFontIsKeptUntilTheCacheIsPurged)
{
    ASSERT_NE(LabelBMFont::create("A", m_fontPath), nullptr);
    // The file is no longer a font, so the next label can only come from the data kept in memory.
    // After the purge the file is read again and the same call fails.
    std::ofstream(m_fontPath, std::ios::trunc) << "not a font";
    EXPECT_NE(LabelBMFont::create("A", m_fontPath), nullptr);
    LabelBMFont::purgeCachedData();
    EXPECT_EQ(LabelBMFont::create("A", m_fontPath), nullptr);
}

class LabelTTFTest : public testing_support::HeadlessFixture { };

TEST_F(LabelTTFTest, RendersWhiteInkTintedByTheLabelColour)
{
    // A font name that does not exist must still give readable text, so both names go through the
    // same checks.
    for (char const* fontName : { "Arial", "NoSuchFont" }) {
        SCOPED_TRACE(fontName);
        LabelTTF* label = LabelTTF::create("Privacy Policy", fontName, 12);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->getTexture(), nullptr);
        Image const& image = label->getTexture()->image();
        std::optional<Ink> ink = inkOf(image);
        ASSERT_TRUE(ink);
        // Anti-aliased: some pixels are only partly covered.
        bool partial = false;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                uint8_t const* pixel = image.pixel(x, y);
                // The AND of the three channels is 255 only if each of them is 255. This is asked
                // of empty pixels too, so coverage shows in alpha alone and the colour is left to
                // the label.
                EXPECT_EQ(pixel[0] & pixel[1] & pixel[2], 255);
                partial = partial || (pixel[3] > 0 && pixel[3] < 255);
            }
        }
        EXPECT_TRUE(partial);
        EXPECT_GT(ink->right - ink->left, 40); // 14 characters at 12 points
        // Without a box the label takes the size of its texture, one point to a pixel in this
        // test.
        EXPECT_EQ(label->getContentSize(), Size(static_cast<float>(image.width), static_cast<float>(image.height)));

        label->setColor({ 255, 0, 0 });
        std::vector<QuadCommand> quads = draw(m_renderer, label);
        ASSERT_EQ(quads.size(), 1u);
        // The text is one quad, and the colour is applied there without a new texture being
        // checked for.
        EXPECT_EQ(quads[0].color, (Color4B { 255, 0, 0, 255 }));
    }
}

TEST_F(LabelTTFTest, AlignmentMovesTheInkInsideTheBox)
{
    struct Case {
        TextAlignment horizontal;
        VerticalTextAlignment vertical;
    };
    Case const cases[] = {
        { TextAlignment::Left, VerticalTextAlignment::Top },
        { TextAlignment::Center, VerticalTextAlignment::Center },
        { TextAlignment::Right, VerticalTextAlignment::Bottom },
    };
    // A box of room on both axes makes each alignment tell from the others.
    Size const box(198, 40);
    for (Case const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.horizontal));
        LabelTTF* label = LabelTTF::create("Privacy Policy", "Arial", 12, box, c.horizontal, c.vertical);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), box);
        Image const& image = label->getTexture()->image();
        ASSERT_EQ(image.width, 198);
        ASSERT_EQ(image.height, 40);
        std::optional<Ink> ink = inkOf(image);
        ASSERT_TRUE(ink);
        // The four margins between the ink and the edges of the box. The ink's right and bottom
        // are inclusive, so ink that reaches column 197 of 198 leaves a margin of 0.
        int left = ink->left;
        int right = image.width - 1 - ink->right;
        int top = ink->top;
        int bottom = image.height - 1 - ink->bottom;
        // The tight bound is for the side the text leans on and the wide one for the opposite
        // side. The few pixels of slack allow for the space a font leaves around its glyphs.
        switch (c.horizontal) {
        case TextAlignment::Left: EXPECT_LE(left, 2); EXPECT_GT(right, 60); break;
        case TextAlignment::Center: EXPECT_NEAR(left, right, 3); break;
        case TextAlignment::Right: EXPECT_LE(right, 2); EXPECT_GT(left, 60); break;
        }
        switch (c.vertical) {
        case VerticalTextAlignment::Top: EXPECT_LE(top, 5); EXPECT_GT(bottom, 15); break;
        case VerticalTextAlignment::Center: EXPECT_NEAR(top, bottom, 4); break;
        case VerticalTextAlignment::Bottom: EXPECT_LE(bottom, 5); EXPECT_GT(top, 15); break;
        }
    }
}

// The texture grows with the content scale, to 396 x 36 pixels at factor 2, while the label and
// its quad stay 198 x 18 points.
TEST_F(LabelTTFTest, RendersAtTheContentScaleButKeepsItsSizeInPoints)
{
    std::vector<int> inkWidths;
    for (float scale : { 1.0f, 2.0f }) {
        director().setContentScaleFactor(scale);
        LabelTTF* label = LabelTTF::create("Privacy Policy", "Arial", 12, Size(198, 18), TextAlignment::Right, VerticalTextAlignment::Bottom);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size(198, 18));
        Texture const* texture = label->getTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->pixelsWide(), static_cast<int>(198 * scale));
        EXPECT_EQ(texture->pixelsHigh(), static_cast<int>(18 * scale));
        std::optional<Ink> ink = inkOf(texture->image());
        ASSERT_TRUE(ink);
        // Both edges are inclusive, hence the 1.
        inkWidths.push_back(ink->right - ink->left + 1);
        std::vector<QuadCommand> quads = draw(m_renderer, label);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].positions[2] - quads[0].positions[0], Vec2(198, 18));
    }
    // Twice the scale should give ink twice as wide; the margin of 4 pixels covers rounding at the
    // glyph edges.
    EXPECT_NEAR(inkWidths[1], 2 * inkWidths[0], 4);
}

// Without a box an empty text has no size and draws no quad. With a box it keeps the size and a
// texture, but one in which no pixel is covered.
TEST_F(LabelTTFTest, EmptyTextShowsNothingAndKeepsItsBox)
{
    LabelTTF* fitted = LabelTTF::create("", "Arial", 12);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->getContentSize(), Size(0, 0));
    EXPECT_TRUE(draw(m_renderer, fitted).empty());

    LabelTTF* boxed = LabelTTF::create("", "Arial", 12, Size(198, 18), TextAlignment::Right, VerticalTextAlignment::Bottom);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->getContentSize(), Size(198, 18));
    ASSERT_NE(boxed->getTexture(), nullptr);
    EXPECT_FALSE(inkOf(boxed->getTexture()->image()));

    // Goes from empty to text and back, to show that the box size does not depend on what was
    // shown before.
    boxed->setString("Privacy Policy");
    ASSERT_NE(boxed->getTexture(), nullptr);
    EXPECT_TRUE(inkOf(boxed->getTexture()->image()));
    boxed->setString("");
    EXPECT_EQ(boxed->getContentSize(), Size(198, 18));
}
