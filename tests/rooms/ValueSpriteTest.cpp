/*
 * Checks how ValueSprite turns a number into glyph sprites in a batch: placement, upper limit,
 * reuse, comma grouping and removal. A test builds a display with make, calls SetValue and reads
 * the outcome back with shown, which decodes the texture rectangles into text. The comparison is
 * therefore with what is drawn, not just with the number stored.
 */
#include "rooms/ValueSprite.h"

#include "app/CCSpriteUnRetina.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessFixture.h"

#include <memory>

using engine::Rect;
using engine::Vec2;

namespace {

// Further glyphs follow to the right at the same width: digit n starts at x 7 + 4n, and the comma,
// at index 10, starts at x 47.
constexpr Rect kGlyphZero { 7, 123, 4, 5 };
constexpr Vec2 kAnchor { 100, 400 };

struct Shown {
    std::string text;
    std::vector<float> xs;
};

class ValueSpriteTest : public testing_support::HeadlessFixture {
protected:
    // The picture has to be provided before the batch is created, as the batch asks for it by
    // name.
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        providePicture("main_dot.png", 1024, 1024);
        m_batch = engine::SpriteBatchNode::create("main_dot.png");
        ASSERT_NE(m_batch.get(), nullptr);
    }

    // create returns a raw pointer, which the unique_ptr takes over. The 3 after the anchor is the
    // z-order the glyph sprites receive.
    std::unique_ptr<ValueSprite> make(int type, int digitCount, int pitch, int maxValue, bool unRetina = true)
    {
        return std::unique_ptr<ValueSprite>(ValueSprite::create(
            type, m_batch.get(), kAnchor, 3, digitCount, pitch, maxValue, kGlyphZero, 2, unRetina));
    }

    // The visible glyphs read back from their atlas rectangles, and where each stands.
    static Shown shown(ValueSprite const& display)
    {
        Shown result;
        for (auto const& sprite : display.m_digitSprites) {
            // Hidden sprites are left over from longer values and are no part of the text.
            if (!sprite->isVisible())
                continue;
            Rect rect = display.m_unRetina ? static_cast<CCSpriteUnRetina*>(sprite.get())->getTextureRect()
                                           : sprite->getTextureRect();
            EXPECT_EQ(rect.origin.y, kGlyphZero.origin.y);
            EXPECT_EQ(rect.size, kGlyphZero.size);
            // For example, x 27 gives (27 - 7) / 4 = 5 and is read as '5', while x 47 gives 10 and
            // is read as the comma.
            int glyph = static_cast<int>((rect.origin.x - kGlyphZero.origin.x) / kGlyphZero.size.width);
            result.text += glyph == 10 ? ',' : static_cast<char>('0' + glyph);
            result.xs.push_back(sprite->getPositionX());
            // Top-left anchor y 400 lands at drawing y 80.
            EXPECT_EQ(sprite->getPositionY(), 80);
        }
        return result;
    }

    // Displays put their sprites into this batch. They are locals of the tests, so they are
    // destroyed before the fixture releases it.
    engine::Ref<engine::SpriteBatchNode> m_batch;
};

}

TEST_F(ValueSpriteTest, LayoutTypesPlaceTheGlyphs)
{
    struct Case {
        int type;
        int digitCount;
        int pitch;
        int value;
        std::string text;
        std::vector<float> xs;
    };
    // Three digits at pitch 8 have slots at 100, 108 and 116. Right alignment puts 5 in the last
    // slot and 45 in the last two, leaving the others blank where the padded type draws zeros.
    // Type 4 matches none of the layouts and shows nothing.
    Case const cases[] {
        { ValueSprite::TypeZeroPadded, 3, 8, 7, "007", { 100, 108, 116 } },
        { ValueSprite::TypeLeft, 3, 8, 45, "45", { 100, 108 } },
        { ValueSprite::TypeRight, 3, 8, 5, "5", { 116 } },
        { ValueSprite::TypeRight, 3, 8, 45, "45", { 108, 116 } },
        { ValueSprite::TypeCenter, 1, 0, 7, "7", { 100 } },
        // Middle of three 8-point slots minus half the text: 100 + 16 - 8.
        { ValueSprite::TypeCenter, 3, 8, 45, "45", { 108, 116 } },
        { 4, 3, 8, 45, "", {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
        auto display = make(c.type, c.digitCount, c.pitch, 999);
        display->SetValue(c.value);
        Shown result = shown(*display);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.xs, c.xs);
    }
}

TEST_F(ValueSpriteTest, ValuesAboveTheMaximumShowTheMaximum)
{
    auto display = make(ValueSprite::TypeCenter, 1, 0, 9);
    display->SetValue(12);
    // The limit applies to the stored value too, so 12 is not kept behind a displayed 9.
    EXPECT_EQ(display->m_value, 9);
    EXPECT_EQ(shown(*display).text, "9");
}

TEST_F(ValueSpriteTest, ShorterValuesReuseAndHideSprites)
{
    auto display = make(ValueSprite::TypeLeft, 3, 8, 999);
    EXPECT_EQ(display->m_digitSprites.size(), 1u) << "0 is shown from the start";
    display->SetValue(123);
    // Raw pointers suffice to compare identity, because the display holds on to its sprites when
    // the value gets shorter.
    std::vector<engine::Sprite*> made;
    for (auto const& sprite : display->m_digitSprites)
        made.push_back(sprite.get());
    display->SetValue(5);
    ASSERT_EQ(display->m_digitSprites.size(), 3u);
    for (size_t index = 0; index < made.size(); ++index)
        EXPECT_EQ(display->m_digitSprites[index].get(), made[index]);
    Shown result = shown(*display);
    EXPECT_EQ(result.text, "5");
    EXPECT_EQ(result.xs, std::vector<float> { 100 });
    // The count stays at 3: showing 5 added no sprite, and the two hidden ones remain in the batch
    // for a longer value.
    EXPECT_EQ(m_batch->getChildrenCount(), 3u);
}

TEST_F(ValueSpriteTest, CommaGroupingUsesTheCommaGlyph)
{
    struct Case {
        int value;
        std::string text;
    };
    // A digit count of 1 does not cut left-aligned text short: 1234567 still draws nine glyphs,
    // commas included.
    auto display = make(ValueSprite::TypeLeft, 1, 8, 99999999);
    display->SetEnableCanma();
    for (Case const& c : { Case { 1000, "1,000" }, Case { 999, "999" }, Case { 1234567, "1,234,567" } }) {
        display->SetValue(c.value);
        EXPECT_EQ(shown(*display).text, c.text);
    }
    display->SetValue(1000);
    // A comma takes a full slot like a digit, so the five glyphs of 1,000 end at 100 + 4 * 8 =
    // 132.
    EXPECT_EQ(shown(*display).xs, (std::vector<float> { 100, 108, 116, 124, 132 }));
}

TEST_F(ValueSpriteTest, PlainSpritesUseTheSameRectangleAndDestructionEmptiesTheBatch)
{
    auto display = make(ValueSprite::TypeLeft, 2, 8, 99, false);
    display->SetValue(42);
    // Passing false for unRetina yields plain sprites, which is why shown picks its cast by that
    // setting.
    EXPECT_EQ(dynamic_cast<CCSpriteUnRetina*>(display->m_digitSprites[0].get()), nullptr);
    EXPECT_EQ(shown(*display).text, "42");
    EXPECT_EQ(display->m_digitSprites[0]->getZOrder(), 3);
    display.reset();
    // Destroying the display must take its glyphs out of the batch, or the batch would go on
    // drawing 42 with nothing left to change it.
    EXPECT_EQ(m_batch->getChildrenCount(), 0u);
}
