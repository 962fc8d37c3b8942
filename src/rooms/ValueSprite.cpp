/*
 * Draws a number as a row of sprites in a batch. SetValue does the main work: it limits the value,
 * turns it into text through Text and the optional comma grouping, adds sprites until there is one
 * for each character, then re-cuts and places them. Both create and SetEnableCanma end by calling
 * SetValue, so the sprites match the fields from the start and after a change of format.
 */
#include "rooms/ValueSprite.h"

#include "app/CCSpriteUnRetina.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

using engine::Rect;
using engine::Vec2;

namespace {

constexpr int kCommaGlyph = 10;

// A comma goes before a digit when the digits left, itself included, are a multiple of three. In
// "1234567" that happens at index 1 (6 left) and index 4 (3 left), which gives "1,234,567".
std::string GroupByThousands(std::string const& digits)
{
    std::string grouped;
    size_t length = digits.size();
    for (size_t index = 0; index < length; ++index) {
        if (index > 0 && (length - index) % 3 == 0)
            grouped += ',';
        grouped += digits[index];
    }
    return grouped;
}

}

ValueSprite* ValueSprite::create(int type, engine::SpriteBatchNode* batch, Vec2 const& position, int zOrder,
    int digitCount, int pitch, int maxValue, Rect const& digitRect, float scale, bool unRetina)
{
    auto* display = new ValueSprite();
    display->m_type = type;
    display->m_batch = batch;
    display->m_position = position;
    display->m_zOrder = zOrder;
    display->m_digitCount = digitCount;
    display->m_pitch = pitch;
    display->m_maxValue = maxValue;
    display->m_digitRect = digitRect;
    display->m_scale = scale;
    display->m_unRetina = unRetina;
    // Has to come last, because SetValue reads the fields set above.
    display->SetValue(0);
    return display;
}

ValueSprite::~ValueSprite()
{
    for (auto const& sprite : m_digitSprites)
        sprite->removeFromParentAndCleanup(true);
    m_digitSprites.clear();
}

void ValueSprite::SetEnableCanma()
{
    m_useComma = true;
    SetValue(m_value);
}

std::string ValueSprite::Text() const
{
    char buffer[32] = "";
    switch (m_type) {
    case TypeZeroPadded: {
        char format[16];
        // Builds the format first: a digit count of 3 gives "%03d", which prints 7 as "007".
        std::snprintf(format, sizeof format, "%%0%dd", m_digitCount);
        std::snprintf(buffer, sizeof buffer, format, m_value);
        break;
    }
    case TypeLeft:
    case TypeRight:
    case TypeCenter:
        std::snprintf(buffer, sizeof buffer, "%d", m_value);
        break;
    // For an unlisted type the text stays empty, and SetValue then hides the sprites.
    default:
        break;
    }
    return buffer;
}

// With glyphs 8 wide, '3' is cut 24 to the right of '0' and the comma 80 to the right.
Rect ValueSprite::GlyphRect(char character) const
{
    int glyph = character == ',' ? kCommaGlyph : character - '0';
    Rect rect = m_digitRect;
    rect.origin.x += static_cast<float>(glyph) * m_digitRect.size.width;
    return rect;
}

engine::Sprite* ValueSprite::CreateDigitSprite() const
{
    engine::Texture* texture = m_batch->getTexture();
    if (m_unRetina)
        return CCSpriteUnRetina::createWithTexture(texture, m_digitRect);
    return engine::Sprite::createWithTexture(texture, m_digitRect);
}

void ValueSprite::SetValue(int value)
{
    m_value = std::min(m_maxValue, value);
    std::string text = Text();
    if (m_useComma)
        text = GroupByThousands(text);
    int length = static_cast<int>(text.size());
    auto& director = engine::Director::shared();

    // No sprites are made without a batch, and a failed creation has to leave the loop, which
    // would otherwise never end.
    while (m_batch && m_digitSprites.size() < text.size()) {
        engine::Sprite* sprite = CreateDigitSprite();
        if (!sprite)
            break;
        sprite->setScale(m_scale);
        float index = static_cast<float>(m_digitSprites.size());
        sprite->setPosition(director.convertToGL({ m_position.x + static_cast<float>(m_pitch) * index, m_position.y }));
        m_batch->addChild(sprite, m_zOrder);
        m_digitSprites.push_back(sprite);
    }

    // Right alignment with 5 slots, pitch 10 and the text "42" starts at 40 - 10 = 30, so the
    // glyphs stand at 30 and 40, the last slot. Commas count as glyphs in the length.
    float pitch = static_cast<float>(m_pitch);
    float slots = static_cast<float>(m_digitCount - 1);
    float x = m_position.x;
    if (m_type == TypeRight)
        x += pitch * slots - pitch * static_cast<float>(length - 1);
    else if (m_type == TypeCenter)
        x += pitch * slots - pitch * static_cast<float>(length) / 2;
    float y = director.convertToGL(m_position).y;

    for (size_t index = 0; index < m_digitSprites.size(); ++index) {
        engine::Sprite* sprite = m_digitSprites[index].get();
        if (index >= text.size()) {
            sprite->setVisible(false);
            continue;
        }
        sprite->setTextureRect(GlyphRect(text[index]));
        sprite->setVisible(true);
        sprite->setPosition(x, y);
        x += pitch;
    }
}
