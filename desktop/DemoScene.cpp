/*
 * Builds a small animated scene whose pictures are all computed in code. One sheet is painted
 * first, with icons in its top row and lines of text below, and the sprites then cut their
 * rectangles from it, so the painting and cutting sides must agree on the layout. DemoLayer makes
 * the sheet, places the sprites and starts their endless actions. After that it reacts to input: a
 * touch adds a short-lived spark, and a key release ends the program through the Director.
 */
#include "DemoScene.h"

#include "actions/Actions.h"
#include "base/Ref.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <array>
#include <cmath>
#include <string_view>

namespace desktop {

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

// The demo's picture sheet, drawn at 1x: one art pixel is one point on screen.
constexpr int kSheetWidth = 128;
// The last text line starts at row 42 and is 5 rows high, so it ends just inside the sheet.
constexpr int kSheetHeight = 48;
constexpr int kIcon = 16;

// The order is the layout: drawIcon and iconSprite both multiply the value by 16 to find the cell.
// Crate, value 2, sits at x = 32. A new icon must also join the list in makeSheet, or its cell
// stays empty.
enum class Icon {
    Star,
    Ring,
    Crate,
    Heart,
    Spark,
};

// A 3 x 5 pixel alphabet, just the letters the demo writes.
struct Glyph {
    char letter;
    std::array<std::string_view, 5> rows;
};
constexpr Glyph kGlyphs[] = {
    { 'A', { ".#.", "#.#", "###", "#.#", "#.#" } },
    { 'C', { "###", "#..", "#..", "#..", "###" } },
    { 'D', { "##.", "#.#", "#.#", "#.#", "##." } },
    { 'E', { "###", "#..", "##.", "#..", "###" } },
    { 'G', { "###", "#..", "#.#", "#.#", "###" } },
    { 'H', { "#.#", "#.#", "###", "#.#", "#.#" } },
    { 'I', { "###", ".#.", ".#.", ".#.", "###" } },
    { 'K', { "#.#", "#.#", "##.", "#.#", "#.#" } },
    { 'M', { "#.#", "###", "###", "#.#", "#.#" } },
    { 'N', { "##.", "#.#", "#.#", "#.#", "#.#" } },
    { 'O', { "###", "#.#", "#.#", "#.#", "###" } },
    { 'P', { "###", "#.#", "###", "#..", "#.." } },
    { 'Q', { "###", "#.#", "#.#", "###", "..#" } },
    { 'R', { "##.", "#.#", "##.", "#.#", "#.#" } },
    { 'S', { "###", "#..", "###", "..#", "###" } },
    { 'T', { "###", ".#.", ".#.", ".#.", ".#." } },
    { 'U', { "#.#", "#.#", "#.#", "#.#", "###" } },
    { 'W', { "#.#", "#.#", "###", "###", "#.#" } },
    { 'Y', { "#.#", "#.#", ".#.", ".#.", ".#." } },
};

// Lines of text on the sheet: where each starts (top-left, sheet pixels) and what it says.
struct TextLine {
    int y;
    std::string_view text;
};
constexpr TextLine kTextLines[] = {
    { 18, "ENGINE DEMO" },
    { 26, "TAP ANYWHERE" },
    { 34, "ESC QUITS" },
    { 42, "NOT THE GAME" },
};
// Three columns of letter and one of gap.
constexpr int kGlyphAdvance = 4;

// Overwrites the pixel without blending and ignores positions outside the image.
void put(engine::Image& image, int x, int y, Color4B colour)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return;
    uint8_t* pixel = image.pixel(x, y);
    pixel[0] = colour.r;
    pixel[1] = colour.g;
    pixel[2] = colour.b;
    pixel[3] = colour.a;
}

// Each icon is drawn from a rule over its 16 x 16 cell, centred on (7.5, 7.5).
void drawIcon(engine::Image& sheet, Icon icon)
{
    int left = static_cast<int>(icon) * kIcon;
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x) {
            // The middle of a 16-pixel cell lies between pixels 7 and 8, so 7.5 keeps the shapes
            // symmetric.
            double dx = x - 7.5, dy = y - 7.5;
            double radius = std::sqrt(dx * dx + dy * dy);
            double angle = std::atan2(dy, dx);
            Color4B colour { 0, 0, 0, 0 };
            switch (icon) {
            case Icon::Star:
                // The edge swings between radius 3.5 and 7.5. The absolute value makes a tip every
                // 72 degrees: the cosine is 1 at angle 0 and -1 at 72, while at 36 it is 0 and the
                // edge is at its innermost.
                if (radius < 3.5 + 4 * std::pow(std::abs(std::cos(2.5 * angle)), 3))
                    colour = radius < 3 ? Color4B { 255, 250, 190, 255 } : Color4B { 250, 200, 40, 255 };
                break;
            case Icon::Ring:
                if (radius > 4.5 && radius < 7.5)
                    colour = radius < 5.5 ? Color4B { 40, 120, 160, 255 } : Color4B { 90, 220, 240, 255 };
                break;
            case Icon::Crate:
                if (x >= 1 && x <= 14 && y >= 1 && y <= 14) {
                    // A border two pixels thick plus both diagonals forms the planks; the rest of
                    // the square is the lighter wood.
                    bool frame = x <= 2 || x >= 13 || y <= 2 || y >= 13 || x == y || x == 15 - y;
                    colour = frame ? Color4B { 110, 70, 30, 255 } : Color4B { 190, 140, 80, 255 };
                }
                break;
            case Icon::Heart: {
                // The heart is the inside of the curve (x² + y² - 1)³ = x²y³. Sheet rows run
                // downwards, so y is negated to put the point at the bottom, and 0.125 moves the
                // shape down by 0.75 pixel to sit better in its cell.
                double hx = dx / 6, hy = -dy / 6 + 0.125;
                double shape = std::pow(hx * hx + hy * hy - 1, 3) - hx * hx * hy * hy * hy;
                if (shape <= 0)
                    colour = Color4B { 230, 50, 80, 255 };
                break;
            }
            case Icon::Spark:
                if (radius < 7.5)
                    colour = Color4B { 255, 255, 255, static_cast<uint8_t>(255 * (1 - radius / 7.5)) };
                // Alpha falls evenly from the middle to 0 at radius 7.5. The four middle pixels,
                // at radius 0.71, get 230.
                break;
            }
            put(sheet, left + x, y, colour);
        }
}

void drawText(engine::Image& sheet, TextLine const& line)
{
    int x = 0;
    for (char letter : line.text) {
        // A character without a glyph, such as the space, matches nothing and just leaves its four
        // columns empty. A new text needs its letters added to kGlyphs first.
        for (Glyph const& glyph : kGlyphs) {
            if (glyph.letter != letter)
                continue;
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 3; ++column)
                    if (glyph.rows[row][column] == '#')
                        put(sheet, x + column, line.y + row, { 255, 255, 255, 255 });
        }
        x += kGlyphAdvance;
    }
}

engine::Texture* makeSheet()
{
    engine::Image sheet;
    sheet.width = kSheetWidth;
    sheet.height = kSheetHeight;
    sheet.pixels.assign(size_t(kSheetWidth) * kSheetHeight * 4, 0);
    for (Icon icon : { Icon::Star, Icon::Ring, Icon::Crate, Icon::Heart, Icon::Spark })
        drawIcon(sheet, icon);
    for (TextLine const& line : kTextLines)
        drawText(sheet, line);
    engine::Texture* texture = engine::Texture::createWithImage(std::move(sheet), "demo-sheet");
    texture->setAliasTexParameters();
    return texture;
}

// A sprite showing sheet pixels at `pointsPerPixel` points each, whatever the content scale.
engine::Sprite* pixelSprite(engine::Texture* sheet, Rect const& pixels, float pointsPerPixel)
{
    // The rectangle is divided by the content scale and the sprite enlarged by it again, so the
    // two cancel out. A 16-pixel icon at 4 points per pixel is 64 points wide at scale 1 (16 * 4)
    // and at scale 2 (8 * 8).
    float scale = engine::Director::shared().getContentScaleFactor();
    Rect points(pixels.origin.x / scale, pixels.origin.y / scale, pixels.size.width / scale, pixels.size.height / scale);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(sheet, points);
    sprite->setScale(pointsPerPixel * scale);
    return sprite;
}

engine::Sprite* iconSprite(engine::Texture* sheet, Icon icon, float pointsPerPixel)
{
    return pixelSprite(sheet, Rect(float(static_cast<int>(icon) * kIcon), 0, kIcon, kIcon), pointsPerPixel);
}

engine::Sprite* textSprite(engine::Texture* sheet, TextLine const& line, float pointsPerPixel)
{
    // Leaves out the gap after the last letter, so centred text is not off to one side: the 11
    // characters of "ENGINE DEMO" give 43 pixels. The text must not be empty.
    float width = float(line.text.size() * kGlyphAdvance - 1);
    return pixelSprite(sheet, Rect(0, float(line.y), width, 5), pointsPerPixel);
}

// Draws its children only inside its own rectangle, through the renderer's scissor.
class ClipBand : public engine::Node {
public:
    static ClipBand* create(Rect const& area)
    {
        ClipBand* band = engine::createAutoreleased<ClipBand>();
        band->setPosition(area.origin);
        band->setContentSize(area.size);
        return band;
    }

    void visit(engine::Renderer& renderer, engine::AffineTransform const& parentToWorld) override
    {
        if (!isVisible())
            return;
        // The scissor needs world coordinates, so the band's own transform is applied here.
        // Node::visit below still gets parentToWorld, as it takes the parent's transform; passing
        // toWorld would apply the band's twice.
        engine::AffineTransform toWorld = parentToWorld.after(nodeToParentTransform());
        Rect content(0, 0, getContentSize().width, getContentSize().height);
        renderer.enableScissor(toWorld.applyToRect(content));
        Node::visit(renderer, parentToWorld);
        renderer.disableScissor();
    }
};

class DemoLayer : public engine::LayerColor {
public:
    bool init() override
    {
        if (!initWithColor({ 24, 28, 48, 255 }))
            return false;
        // Has to come before build, which cuts its sprites from this sheet.
        m_sheet = makeSheet();
        build();
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }

    void ccTouchesBegan(engine::TouchList const& touches) override
    {
        for (engine::Touch* touch : touches)
            burst(touch->getLocation());
    }

    void keyReleased(int) override { engine::Director::shared().end(); }

private:
    void build()
    {
        engine::Size size = getContentSize();
        float centre = size.width / 2;

        engine::Sprite* title = textSprite(m_sheet.get(), kTextLines[0], 4);
        title->setPosition(centre, size.height - 30);
        addChild(title);
        engine::Sprite* notGame = textSprite(m_sheet.get(), kTextLines[3], 2);
        notGame->setPosition(centre, size.height - 56);
        addChild(notGame);

        engine::Sprite* star = iconSprite(m_sheet.get(), Icon::Star, 4);
        star->setPosition(80, 370);
        // One full turn every 4 seconds.
        star->runAction(engine::RepeatForever::create(engine::RotateBy::create(4, 360)));
        addChild(star);

        engine::Sprite* heart = iconSprite(m_sheet.get(), Icon::Heart, 4);
        heart->setPosition(240, 370);
        heart->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeOut::create(1), engine::FadeIn::create(1))));
        addChild(heart);

        // A lighter band whose content slides in and out of its edges, cut off by the scissor.
        ClipBand* band = ClipBand::create({ 40, 180, 240, 120 });
        addChild(band);
        band->addChild(engine::LayerColor::create({ 60, 70, 110, 255 }, 240, 120));
        for (int index = 0; index < 3; ++index) {
            engine::Sprite* crate = iconSprite(m_sheet.get(), Icon::Crate, 3);
            // Positions are relative to the band, which is 240 wide. The first crate moves between
            // x = -20 and 180, the last between 100 and 300, so they cross the left and right
            // edges.
            crate->setPosition(float(-20 + 60 * index), float(30 + 30 * index));
            // Each way takes 2, 2.5 or 3 seconds, so the crates drift out of step. The move back
            // is the exact opposite, which keeps the endless loop from wandering.
            auto* slide = engine::MoveBy::create(2.0f + 0.5f * index, { 200, 0 });
            auto* back = engine::MoveBy::create(2.0f + 0.5f * index, { -200, 0 });
            crate->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::EaseInOut::create(slide, 2), engine::EaseInOut::create(back, 2))));
            band->addChild(crate);
        }

        engine::Sprite* ring = iconSprite(m_sheet.get(), Icon::Ring, 3);
        ring->setPosition(centre, 110);
        ring->setColor({ 255, 220, 160 });
        // ScaleTo sets an absolute scale, and pixelSprite has already multiplied the content scale
        // into it. Reading it from the sprite keeps the pulse right at other content scales, where
        // a plain 3 would not.
        ring->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.6f, ring->getScale() * 1.3f), engine::ScaleTo::create(0.6f, ring->getScale()))));
        addChild(ring);

        engine::Sprite* tap = textSprite(m_sheet.get(), kTextLines[1], 3);
        tap->setPosition(centre, 40);
        addChild(tap);
        engine::Sprite* quit = textSprite(m_sheet.get(), kTextLines[2], 2);
        quit->setPosition(centre, 18);
        quit->setOpacity(170);
        addChild(quit);
    }

    // A spark that grows, turns and fades where the finger landed.
    void burst(Vec2 location)
    {
        // Touches alternate between the spark and the star, starting with the spark.
        engine::Sprite* spark = iconSprite(m_sheet.get(), m_nextIcon == 0 ? Icon::Spark : Icon::Star, 2);
        m_nextIcon = (m_nextIcon + 1) % 2;
        spark->setPosition(location);
        spark->setColor({ 255, 240, 200 });
        float scale = spark->getScale();
        // Growing, fading and turning run together for 0.6 seconds. RemoveSelf follows in the
        // sequence, so finished sparks do not pile up in the layer.
        spark->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.6f, scale * 3), engine::FadeOut::create(0.6f),
                engine::RotateBy::create(0.6f, 90)),
            engine::RemoveSelf::create()));
        // The order of 10 puts sparks above the sprites that build added without one.
        addChild(spark, 10);
    }

    // Kept for the layer's whole life, because burst cuts new sprites from it long after build has
    // finished.
    engine::Ref<engine::Texture> m_sheet;
    int m_nextIcon { 0 };
};

}

engine::Scene* createDemoScene()
{
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::createAutoreleased<DemoLayer>());
    return scene;
}

}
