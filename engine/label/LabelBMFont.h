#pragma once

#include "engine/base/Ref.h"
#include "engine/label/TextAlignment.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class BMFontConfiguration;
class Sprite;

// A text in a bitmap font: one child sprite per visible glyph, cut from the font's page textures.
// Glyph metrics are texture pixels and, as for sprites, a pixel is 1 / content scale factor points,
// so the same scale relative to the content scale shows the same size on screen.
// '\n' starts a new line; a code point the font lacks is skipped. The content size is the text block,
// every line `lineHeight` high; the anchor is the centre.
class LabelBMFont : public Node {
public:
    LabelBMFont();
    // Null when the font file is missing or malformed, or a page picture cannot be loaded.
    static LabelBMFont* create(std::string const& text, std::string const& fntFile, TextAlignment alignment = TextAlignment::Left);
    bool init(std::string const& text, std::string const& fntFile, TextAlignment alignment);
    using Node::init;

    // Lays the glyphs out again; the text is UTF-8.
    void setString(std::string const& text);
    std::string const& getString() const { return m_text; }
    // Aligns the lines against the widest one.
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return m_alignment; }
    // The first page texture, so its owner can keep its sampling right.
    Texture* getTexture() const;

    // Colour and opacity reach every glyph, including those of later texts.
    void setColor(Color3B const& color) override;
    void setOpacity(uint8_t opacity) override;

    // Forgets every parsed font file.
    static void purgeCachedData();

private:
    void updateLabel();

    std::shared_ptr<BMFontConfiguration const> m_font;
    std::vector<Ref<Texture>> m_pages;
    // Children of this node; the tree owns them.
    std::vector<Sprite*> m_glyphs;
    std::string m_text;
    TextAlignment m_alignment { TextAlignment::Left };
};

}
