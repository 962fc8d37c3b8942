#pragma once

#include "engine/label/TextAlignment.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {

// A text in a system font, rendered anti-aliased (FreeType natively, stb_truetype in the browser build)
// into a texture at the content scale,
// so it is as sharp as the screen allows. Glyphs are white with coverage in alpha; the colour tints them.
// Without dimensions the texture fits the text; with dimensions it is that box, the lines aligned in it
// and ink beyond it cut off. A dimension of 0 fits the text in that direction.
class LabelTTF : public Sprite {
public:
    static LabelTTF* create(std::string const& text, std::string const& fontName, float fontSize);
    static LabelTTF* create(std::string const& text, std::string const& fontName, float fontSize, Size const& dimensions,
        TextAlignment hAlignment, VerticalTextAlignment vAlignment = VerticalTextAlignment::Top);
    bool init(std::string const& text, std::string const& fontName, float fontSize, Size const& dimensions,
        TextAlignment hAlignment, VerticalTextAlignment vAlignment);
    using Sprite::init;

    // Renders the new UTF-8 text with the same font, size, box and alignment.
    void setString(std::string const& text);
    std::string const& getString() const { return m_text; }
    std::string const& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }
    Size const& getDimensions() const { return m_dimensions; }

    // The installed font file a font name stands for; unknown names get the default sans-serif face.
    static std::string fontFileForName(std::string const& fontName);

private:
    void updateTexture();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize { 0 };
    Size m_dimensions;
    TextAlignment m_hAlignment { TextAlignment::Left };
    VerticalTextAlignment m_vAlignment { VerticalTextAlignment::Top };
};

}
