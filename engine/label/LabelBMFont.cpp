/*
 * Turns a text and a bitmap font into child sprites and sizes the node to the text block. The font
 * and its page textures are loaded first; after that, a change of text or alignment drops the old
 * glyph sprites and lays every line out anew. Layout runs the same line routine twice, once to
 * measure and once to place, because aligning a line needs the width of the widest one. Distances
 * stay in texture pixels until the last step, which divides by the content scale factor.
 */
#include "engine/label/LabelBMFont.h"

#include "engine/label/BMFontCache.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace engine {

namespace {

// Pixel arithmetic of a whole text: wide enough that no font metric, however corrupt, overflows it.
using Pixels = int64_t;

// Calls `place(glyph, penX)` for each glyph of one line the font has, with kerning applied,
// and returns the width of the line in pixels: the furthest of the pen and the ink.
template<typename Place>
Pixels layOutLine(BMFontConfiguration const& font, std::u32string_view line, Place&& place)
{
    // The pen and the ink are tracked apart because a glyph may reach past its advance. With
    // xOffset 2, width 10 and xAdvance 9, a lone glyph leaves the pen at 9 and the ink at 12, so
    // the line is 12 wide.
    Pixels pen = 0;
    Pixels right = 0;
    char32_t previous = 0;
    for (char32_t codePoint : line) {
        BMFontGlyph const* glyph = font.glyph(codePoint);
        if (!glyph)
            continue;
        // 0 stands for no glyph yet. A skipped code point leaves this unchanged, so the glyphs on
        // either side of it are kerned as neighbours.
        if (previous)
            pen += font.kerning(previous, codePoint);
        place(*glyph, pen);
        if (glyph->width > 0)
            right = std::max(right, pen + glyph->xOffset + glyph->width);
        pen += glyph->xAdvance;
        previous = codePoint;
    }
    // The 0 keeps negative advances or kerning from giving a negative width.
    return std::max({ pen, right, Pixels { 0 } });
}

}

LabelBMFont::LabelBMFont()
{
    m_anchorPoint = { 0.5f, 0.5f };
}

LabelBMFont* LabelBMFont::create(std::string const& text, std::string const& fntFile, TextAlignment alignment)
{
    return createAutoreleased<LabelBMFont>(text, fntFile, alignment);
}

bool LabelBMFont::init(std::string const& text, std::string const& fntFile, TextAlignment alignment)
{
    m_font = BMFontCache::shared().fontForFile(fntFile);
    if (!m_font)
        return false;
    for (std::string const& path : m_font->pagePaths()) {
        Texture* page = TextureCache::shared().addImage(path);
        if (!page) {
            log("font: the page %s of %s cannot be loaded", path.c_str(), fntFile.c_str());
            return false;
        }
        // A picture smaller than the font says would let glyphs sample past its edge.
        if (page->pixelsWide() < m_font->pageWidth() || page->pixelsHigh() < m_font->pageHeight()) {
            log("font: the page %s of %s is %d x %d pixels, smaller than the font's %d x %d", path.c_str(), fntFile.c_str(),
                page->pixelsWide(), page->pixelsHigh(), m_font->pageWidth(), m_font->pageHeight());
            return false;
        }
        // Kept in page id order, so a glyph's page number indexes this list directly in
        // updateLabel.
        m_pages.emplace_back(page);
    }
    // The fields are set directly rather than through the setters, so the glyphs are laid out just
    // once.
    m_alignment = alignment;
    m_text = text;
    updateLabel();
    return true;
}

void LabelBMFont::setString(std::string const& text)
{
    m_text = text;
    updateLabel();
}

void LabelBMFont::setAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    updateLabel();
}

Texture* LabelBMFont::getTexture() const
{
    return m_pages.empty() ? nullptr : m_pages.front().get();
}

void LabelBMFont::setColor(Color3B const& color)
{
    Node::setColor(color);
    // Reaches the sprites that exist now; updateLabel gives later ones the node's colour.
    for (Sprite* glyph : m_glyphs)
        glyph->setColor(color);
}

void LabelBMFont::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    for (Sprite* glyph : m_glyphs)
        glyph->setOpacity(opacity);
}

void LabelBMFont::purgeCachedData()
{
    // A label shares ownership of its configuration, so labels already showing a font keep it
    // after the cache lets go.
    BMFontCache::shared().clear();
}

void LabelBMFont::updateLabel()
{
    // Removes the glyph sprites alone, leaving other children in place. The list is cleared
    // straight after, since its raw pointers do not keep the sprites alive.
    for (Sprite* glyph : m_glyphs)
        removeChild(glyph, true);
    m_glyphs.clear();
    if (!m_font)
        return;

    BMFontConfiguration const& font = *m_font;
    std::u32string text = decodeUtf8(m_text);
    // The lines are views into the decoded text, which must outlive them.
    std::vector<std::u32string_view> lines = splitLines(text);
    std::vector<Pixels> widths;
    // Measures with a callback that places nothing.
    for (std::u32string_view line : lines)
        widths.push_back(layOutLine(font, line, [](BMFontGlyph const&, Pixels) { }));
    Pixels blockWidth = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    Pixels blockHeight = static_cast<Pixels>(lines.size()) * font.lineHeight();

    float scale = Director::shared().getContentScaleFactor();
    setContentSize(Size(static_cast<float>(blockWidth), static_cast<float>(blockHeight)) * (1 / scale));
    for (size_t index = 0; index < lines.size(); ++index) {
        // The widest line has no room left over. In a block 100 wide, a line of 60 moves 20 when
        // centred and 40 when right aligned.
        Pixels left = alignedOffset(m_alignment, blockWidth - widths[index]);
        Pixels top = static_cast<Pixels>(index) * font.lineHeight();
        layOutLine(font, lines[index], [&](BMFontGlyph const& glyph, Pixels pen) {
            // A glyph without ink, such as a space, gets no sprite, yet layOutLine still advances
            // the pen past it.
            if (glyph.width <= 0 || glyph.height <= 0)
                return;
            Rect rect(static_cast<float>(glyph.x), static_cast<float>(glyph.y), static_cast<float>(glyph.width), static_cast<float>(glyph.height));
            Sprite* sprite = Sprite::createWithTexture(m_pages[static_cast<size_t>(glyph.page)].get(), Rect(rect.origin * (1 / scale), rect.size * (1 / scale)));
            // Pixels run y-down from the top of the block; the node runs y-up from its bottom.
            float centreX = static_cast<float>(left + pen + glyph.xOffset) + rect.size.width / 2;
            // In a block 40 high, a glyph 10 high with yOffset 3 on a line whose top is 20 has its
            // centre at 40 - 20 - 3 - 5 = 12 above the bottom.
            float centreY = static_cast<float>(blockHeight - top - glyph.yOffset) - rect.size.height / 2;
            sprite->setPosition(Vec2(centreX, centreY) * (1 / scale));
            sprite->setColor(m_color);
            sprite->setOpacity(m_opacity);
            addChild(sprite);
            m_glyphs.push_back(sprite);
        });
    }
}

}
