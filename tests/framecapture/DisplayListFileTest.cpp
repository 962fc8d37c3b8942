/*
 * Checks the display list file both ways: a list from writeDisplayList must come back equal
 * through readDisplayList, and damaged text must be refused with a fitting message. The first test
 * mixes untextured quads, asset and run-time pictures and scissor changes, then walks the written
 * and the read list side by side. The second writes short broken files by hand and looks for a
 * part of the message.
 */
#include "app/MainAtlasRegions.h"
#include "support/HeadlessFixture.h"

#include "DisplayListFile.h"

#include "engine/render/TextureCache.h"

#include <cmath>
#include <fstream>
#include <map>

using namespace engine;

namespace {

using ScissorOn = RecordingRenderer::ScissorOn;
using ScissorOff = RecordingRenderer::ScissorOff;

class DisplayListFileTest : public testing_support::HeadlessFixture { };

}

// A list comes back as it was written: every float of every corner to the bit, colours, scissor
// changes in order, pictures from the assets by name and pictures made at run time from the files
// written beside the list, each with its sampling.
TEST_F(DisplayListFileTest, ListsComeBackAsTheyWereWritten)
{
    Texture* atlas = TextureCache::shared().addImage("main_dot.png");
    ASSERT_NE(atlas, nullptr);
    atlas->setAliasTexParameters();
    Image label;
    label.width = 3;
    label.height = 2;
    // Four bytes a pixel, 3 * 2 * 4 = 24, all different, so a swapped or lost byte shows.
    label.pixels = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 };
    Ref<Texture> madeAtRunTime(Texture::createWithImage(label));

    framecapture::DisplayList list;
    list.setup = { Size(320, 480), 2, { 96, 104, 120, 255 } };
    list.pixels = "00ff";
    QuadCommand turned = uprightQuad({ 0.1f, 1.0f / 3, 17.25f, 1e-7f }, atlas, atlas::rect("closeup.veil"), { 255, 255, 255, 127 });
    // std::nextafter gives the next float above 100, about 100.0000076, which six digits would
    // turn into plain 100. Moving one corner alone also breaks the rectangle, so a file keeping
    // just origin and size would fail.
    turned.positions[2] = Vec2(std::nextafter(100.0f, 200.0f), -3.5e6f);
    list.commands = {
        uprightQuad({ 0, 0, 320, 480 }, nullptr, {}, { 0, 0, 0, 255 }),
        ScissorOn { Rect(-320, 176, 960, 240) },
        turned,
        uprightQuad({ 5, 5, 3, 2 }, madeAtRunTime.get(), { 0, 0, 3, 2 }, { 10, 20, 30, 40 }),
        ScissorOff {},
        uprightQuad({ 8, 8, 3, 2 }, atlas, { 1, 2, 3, 4 }, { 255, 255, 255, 255 }),
    };

    std::filesystem::path file = tempDir() / "frame.frame";
    std::string error;
    ASSERT_TRUE(framecapture::writeDisplayList(file, list, ESCAPE_ASSET_DIR, error)) << error;
    auto read = framecapture::readDisplayList(file, ESCAPE_ASSET_DIR, error);
    ASSERT_TRUE(read) << error;

    EXPECT_EQ(read->setup.designSize.width, 320);
    EXPECT_EQ(read->setup.contentScale, 2);
    EXPECT_EQ(read->setup.clearColor, list.setup.clearColor);
    EXPECT_EQ(read->pixels, "00ff");
    // Three quads carry a texture, but two of them share the atlas.
    ASSERT_EQ(read->textures.size(), 2u);
    ASSERT_EQ(read->commands.size(), list.commands.size());
    // Maps each written texture to the one read for it. The null pair makes a quad without a
    // texture come back without one.
    std::map<Texture const*, Texture const*> sameTexture { { nullptr, nullptr } };
    for (size_t index = 0; index < list.commands.size(); ++index) {
        SCOPED_TRACE(index);
        auto const& written = list.commands[index];
        auto const& back = read->commands[index];
        // A mismatch must stop the test here, since std::get below throws when the alternative
        // differs.
        ASSERT_EQ(written.index(), back.index());
        if (auto const* quad = std::get_if<QuadCommand>(&written)) {
            auto const& backQuad = std::get<QuadCommand>(back);
            for (int corner = 0; corner < 4; ++corner) {
                // Plain equality, because EXPECT_FLOAT_EQ would let a difference in the last bits
                // through.
                EXPECT_EQ(backQuad.positions[corner].x, quad->positions[corner].x);
                EXPECT_EQ(backQuad.positions[corner].y, quad->positions[corner].y);
                EXPECT_EQ(backQuad.texCoords[corner].x, quad->texCoords[corner].x);
                EXPECT_EQ(backQuad.texCoords[corner].y, quad->texCoords[corner].y);
            }
            EXPECT_EQ(backQuad.color, quad->color);
            // The same picture is the same texture again, and a texture stands for one picture.
            auto [known, added] = sameTexture.emplace(quad->texture, backQuad.texture);
            // emplace leaves a known entry alone: the atlas is entered at command 2, and command 5
            // must then give the same pointer.
            EXPECT_EQ(known->second, backQuad.texture);
            if (quad->texture) {
                EXPECT_TRUE(backQuad.texture->image().pixels == quad->texture->image().pixels);
                EXPECT_EQ(backQuad.texture->sampling(), quad->texture->sampling());
            }
        } else if (auto const* on = std::get_if<ScissorOn>(&written)) {
            EXPECT_EQ(std::get<ScissorOn>(back).rect.origin.x, on->rect.origin.x);
            EXPECT_EQ(std::get<ScissorOn>(back).rect.size.height, on->rect.size.height);
        }
    }
}

TEST_F(DisplayListFileTest, DamagedListsAreRefusedWithTheLine)
{
    struct Case {
        char const* what;
        char const* text;
        char const* message;
    };
    // The quad line has its full count of numbers, one texture, sixteen corner values and four
    // colour bytes, so the unlisted texture 0 is what gets it refused. 256 is one above the
    // largest byte.
    Case const cases[] = {
        { "a quad naming a texture never listed", "frame 320 480 2 0 0 0 255\nquad 0 0 0 0 0 1 0 1 0 1 1 1 1 0 1 0 1 255 255 255 255\n", ":2: bad quad line" },
        { "a colour beyond a byte", "frame 320 480 2 0 0 0 256\n", ":1: bad frame line" },
        { "a missing picture", "texture 0 asset no-such-picture.png nearest\n", "cannot read the picture" },
        { "an unknown line", "frame 320 480 2 0 0 0 255\ncircle 1 2 3\n", ":2: unknown line" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::path file = tempDir() / "damaged.frame";
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before it is read. Opening it also empties the file of the case before.
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(framecapture::readDisplayList(file, ESCAPE_ASSET_DIR, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
