#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>

namespace engine {
class LabelBMFont;
class Texture;
}
class CCSpriteUnRetina;
class TextureUpdateWrapper;

// The pieces the dialogs and side screens are built from.
namespace DialogParts {

// One pixel sprite of a dialog, as its layout table gives it.
struct SpriteRow {
    engine::Rect atlasRect;
    // In the parent's space (scene directions); view-point layouts convert before filling this in.
    engine::Vec2 position;
    engine::Vec2 scale { 2, 2 };
    uint8_t opacity { 255 };
    bool visible { true };
};

// A pixel sprite cut from `texture` and placed as the row says; null without a texture.
CCSpriteUnRetina* CreateSprite(engine::Texture* texture, SpriteRow const& row);

// A localized text as the dialogs show it: the bitmap font "dot_font.fnt" (or `font`), left
// aligned, white, each font pixel 2 points whatever the content scale, centred on its position.
// Its font texture is registered with `owner`. Null when the font cannot be loaded.
engine::LabelBMFont* CreateTextLabel(
    std::string const& text, TextureUpdateWrapper& owner, char const* font = "dot_font.fnt");

// Plays the effect every dialog button makes.
void PlayButtonSound();

}
