#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
class SpriteBatchNode;
}

// A small non-negative number as a row of digit sprites inside a batch the caller owns. The glyphs
// "0".."9" and "," lie side by side in the atlas, each as wide as the rectangle of "0".
// Sprites are made only when a longer text than ever before is shown; changing the value re-cuts,
// moves, shows and hides the existing ones.
class ValueSprite {
public:
    enum Type {
        // Zero-padded to the digit count, from the anchor.
        TypeZeroPadded = 0,
        // Plain decimal from the anchor.
        TypeLeft = 1,
        // Plain decimal, the last glyph in the last of the digit-count slots.
        TypeRight = 2,
        // Plain decimal, centred on the middle of the slots.
        TypeCenter = 3,
    };

    // A display that already shows 0. The anchor is in top-left screen coordinates (y down); a
    // caller in y-up node space passes its point through the director's `convertToGL` first.
    static ValueSprite* create(int type, engine::SpriteBatchNode* batch, engine::Vec2 const& position, int zOrder,
        int digitCount, int pitch, int maxValue, engine::Rect const& digitRect, float scale, bool unRetina);

    // Removes every digit sprite from the batch.
    virtual ~ValueSprite();

    // Shows min(value, maximum).
    void SetValue(int value);
    // Groups digits by three with commas from now on.
    void SetEnableCanma();

    engine::SpriteBatchNode* m_batch { nullptr };
    // Left to right; retained, so they can be removed whatever happened to the batch.
    std::vector<engine::Ref<engine::Sprite>> m_digitSprites;
    engine::Vec2 m_position;
    engine::Rect m_digitRect;
    int m_type { 0 };
    int m_zOrder { 0 };
    int m_digitCount { 0 };
    int m_pitch { 0 };
    int m_maxValue { 0 };
    int m_value { 0 };
    float m_scale { 1.0f };
    bool m_useComma { false };
    bool m_unRetina { false };

private:
    ValueSprite() = default;
    std::string Text() const;
    engine::Rect GlyphRect(char character) const;
    engine::Sprite* CreateDigitSprite() const;
};
