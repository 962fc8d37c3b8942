/*
 * Checks that FrameFilter passes a frame on to its target only when it differs from the last one
 * passed on, and that it reports where the two differ. Frames go in as a renderer gets them:
 * beginFrame(), the recorded commands, endFrame(). The target is a RecordingRenderer, which counts
 * the frames it gets and keeps the commands of the latest. The main test draws a small base frame,
 * changes it in one way and draws it again; the others cover the frame compared with and changes
 * of target.
 */
#include "engine/app/Runtime.h"
#include "engine/base/Ref.h"
#include "engine/render/FrameFilter.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "support/FilledImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace engine;

namespace {

// A square of 4 x 4 with its lowest coordinates at (x, y). The texture coordinates span 0 to 2,
// the whole of a 2 x 2 picture, with y running against the positions' y.
QuadCommand quadAt(float x, float y, Texture const* texture, Color4B colour = { 255, 255, 255, 255 })
{
    QuadCommand quad;
    quad.texture = texture;
    quad.positions = { Vec2(x, y), Vec2(x + 4, y), Vec2(x + 4, y + 4), Vec2(x, y + 4) };
    quad.texCoords = { Vec2(0, 2), Vec2(2, 2), Vec2(2, 0), Vec2(0, 0) };
    quad.color = colour;
    return quad;
}

// One frame as the director would send it.
struct Frame {
    FrameSetup setup;
    std::vector<RecordingRenderer::Command> commands;
};

void draw(Renderer& renderer, Frame const& frame)
{
    renderer.beginFrame(frame.setup);
    RecordingRenderer::replay(frame.commands, renderer);
    renderer.endFrame();
}

// The members are public because the case lambdas reach them through a FrameFilterTest&, which C++
// does not allow for protected members from the class a TEST_F makes.
class FrameFilterTest : public ::testing::Test {
public:
    void SetUp() override
    {
        m_texture = Texture::createWithImage(testing_support::filledImage(2, 2, 100));
        // The same pixels as m_texture in another object, so a swap between the two shows whether
        // the filter tells textures apart by more than their content.
        m_other = Texture::createWithImage(testing_support::filledImage(2, 2, 100));
        m_target = RecordingRenderer();
        m_filter.setTarget(&m_target);
    }

    // A small frame with every kind of command.
    Frame baseFrame() const
    {
        Frame frame;
        frame.setup = { { 16, 16 }, 2, { 0, 0, 0, 255 } };
        frame.commands = {
            quadAt(0, 0, nullptr, { 10, 20, 30, 255 }),
            RecordingRenderer::ScissorOn { Rect(2, 2, 8, 8) },
            quadAt(4, 4, m_texture.get()),
            RecordingRenderer::ScissorOff {},
        };
        return frame;
    }

    // Relies on the order in baseFrame(), where the textured quad is command 2. A case that shifts
    // the commands must not call this afterwards, as std::get throws on another kind of command.
    QuadCommand& texturedQuad(Frame& frame) { return std::get<QuadCommand>(frame.commands[2]); }

    // The test's own engine, which the textures live on.
    Runtime m_runtime;
    RecordingRenderer m_target;
    FrameFilter m_filter;
    // Declared after the runtime, and members are destroyed in reverse order, so the textures go
    // while the engine is still there.
    Ref<Texture> m_texture;
    Ref<Texture> m_other;
};

// A change in quads is said as where they were and are, or came or went; any other change as the
// whole frame.
TEST_F(FrameFilterTest, OnlyAChangedFrameReachesTheRendererAndSaysWhere)
{
    struct Case {
        char const* what;
        std::function<void(FrameFilterTest&, Frame&)> change;
        bool passes;
        // With `passes` set, an empty value stands for the whole frame; without it, the value is
        // not looked at.
        std::optional<Rect> where;
    };
    Rect const textured(4, 4, 4, 4);
    // Expected areas join the old and the new place. The quad moved far goes from (4, 4)-(8, 8) to
    // (10, 1)-(14, 5), which gives x 4 to 14 and y 1 to 8, or Rect(4, 1, 10, 7). A moved scissor
    // counts in the same way: (2, 2)-(10, 10) and (3, 1)-(11, 9) give Rect(2, 1, 9, 9). Quads may
    // come and go and still give an area, but a scissor command that appears, disappears or gives
    // way to a quad makes it the whole frame.
    Case const cases[] = {
        { "nothing", [](FrameFilterTest&, Frame&) { }, false, {} },
        { "a quad moved", [](FrameFilterTest& t, Frame& f) { t.texturedQuad(f).positions[2].x += 0.25f; }, true, Rect(4, 4, 4.25f, 4) },
        { "a quad moved far", [](FrameFilterTest& t, Frame& f) { t.texturedQuad(f) = quadAt(10, 1, t.m_texture.get()); }, true, Rect(4, 1, 10, 7) },
        { "a texel rectangle", [](FrameFilterTest& t, Frame& f) { t.texturedQuad(f).texCoords[0].y = 1; }, true, textured },
        { "the opacity", [](FrameFilterTest& t, Frame& f) { t.texturedQuad(f).color.a = 254; }, true, textured },
        { "another texture of equal pixels", [](FrameFilterTest& t, Frame& f) { t.texturedQuad(f).texture = t.m_other.get(); }, true, textured },
        { "the picture replaced in place", [](FrameFilterTest& t, Frame&) { t.m_texture->updateImage(testing_support::filledImage(2, 2, 101)); }, true, textured },
        { "the sampling", [](FrameFilterTest& t, Frame&) { t.m_texture->setAliasTexParameters(); }, true, textured },
        { "two quads", [](FrameFilterTest& t, Frame& f) { t.texturedQuad(f).color.r = 1; std::get<QuadCommand>(f.commands[0]).color.r = 1; }, true, Rect(0, 0, 8, 8) },
        { "the scissor", [](FrameFilterTest&, Frame& f) { f.commands[1] = RecordingRenderer::ScissorOn { Rect(2, 2, 8, 9) }; }, true, Rect(2, 2, 8, 9) },
        { "the scissor moved and the quad in it", [](FrameFilterTest& t, Frame& f) { f.commands[1] = RecordingRenderer::ScissorOn { Rect(3, 1, 8, 8) }; t.texturedQuad(f).color.g = 1; }, true, Rect(2, 1, 9, 9) },
        { "the scissor dropped", [](FrameFilterTest&, Frame& f) { f.commands.erase(f.commands.begin() + 1); }, true, {} },
        { "a quad in the scissor's place", [](FrameFilterTest&, Frame& f) { f.commands[1] = quadAt(1, 1, nullptr); }, true, {} },
        { "a quad more", [](FrameFilterTest&, Frame& f) { f.commands.push_back(quadAt(8, 8, nullptr)); }, true, Rect(8, 8, 4, 4) },
        { "a quad less", [](FrameFilterTest&, Frame& f) { f.commands.erase(f.commands.begin()); }, true, Rect(0, 0, 4, 4) },
        { "a quad more in the middle", [](FrameFilterTest&, Frame& f) { f.commands.insert(f.commands.begin() + 3, quadAt(9, 1, nullptr)); }, true, Rect(9, 1, 4, 4) },
        { "a quad for two", [](FrameFilterTest& t, Frame& f) { f.commands[0] = quadAt(6, 0, nullptr); f.commands.insert(f.commands.begin() + 1, quadAt(1, 9, t.m_texture.get())); }, true, Rect(0, 0, 10, 13) },
        { "a scissor more", [](FrameFilterTest&, Frame& f) { f.commands.insert(f.commands.begin(), RecordingRenderer::ScissorOn { Rect(0, 0, 1, 1) }); }, true, {} },
        { "the clear colour", [](FrameFilterTest&, Frame& f) { f.setup.clearColor.g = 1; }, true, {} },
        { "the content scale", [](FrameFilterTest&, Frame& f) { f.setup.contentScale = 1; }, true, {} },
        { "the design size", [](FrameFilterTest&, Frame& f) { f.setup.designSize.height = 17; }, true, {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Run again for each case, since some cases change m_texture itself. Setting the target
        // anew also makes the next frame pass, although the target's address is the same as
        // before.
        SetUp();
        draw(m_filter, baseFrame());
        ASSERT_TRUE(m_filter.lastFramePassed()) << "the first frame always passes";
        ASSERT_FALSE(m_filter.lastChange()) << "the first frame may differ anywhere";
        ASSERT_EQ(m_target.frames(), 1);

        // Built afresh, so it equals the first frame until the case changes it. Where a case
        // alters only the texture, the commands stay equal and the filter has to notice the
        // texture's own change.
        Frame next = baseFrame();
        c.change(*this, next);
        draw(m_filter, next);
        EXPECT_EQ(m_filter.lastFramePassed(), c.passes);
        EXPECT_EQ(m_target.frames(), c.passes ? 2 : 1);
        // Passed or not, the renderer holds what the frame shows.
        EXPECT_EQ(m_target.commands().size(), next.commands.size());
        EXPECT_EQ(m_target.setup().clearColor, next.setup.clearColor);
        if (!c.passes)
            continue;
        // Must stop the case on a mismatch, because the value is read just below.
        ASSERT_EQ(m_filter.lastChange().has_value(), c.where.has_value());
        if (c.where) {
            Rect const where = *m_filter.lastChange();
            // Exact comparison works here: the coordinates are whole numbers or quarters, which a
            // float holds without rounding.
            EXPECT_EQ(where.getMinX(), c.where->getMinX());
            EXPECT_EQ(where.getMinY(), c.where->getMinY());
            EXPECT_EQ(where.getMaxX(), c.where->getMaxX());
            EXPECT_EQ(where.getMaxY(), c.where->getMaxY());
        }
    }
}

TEST_F(FrameFilterTest, ComparesWithTheLastFramePassedOnNotTheLastRecorded)
{
    Frame a = baseFrame();
    Frame b = baseFrame();
    texturedQuad(b).positions[0].x = 1;
    draw(m_filter, a);
    draw(m_filter, b);
    // The first two frames pass, and this repeat of b is held back. The next a equals the first
    // frame, but the last one passed on was b, so it must pass as the third.
    draw(m_filter, b);
    EXPECT_FALSE(m_filter.lastFramePassed());
    draw(m_filter, a);
    EXPECT_TRUE(m_filter.lastFramePassed());
    EXPECT_EQ(m_target.frames(), 3);
    // The target shows a again: its textured quad starts at x 4, where b had 1.
    EXPECT_EQ(std::get<QuadCommand>(m_target.commands()[2]).positions[0].x, 4);
}

TEST_F(FrameFilterTest, ANewTargetOrAnInvalidatedFilterGetsTheNextFrameAnyway)
{
    draw(m_filter, baseFrame());
    RecordingRenderer second;
    m_filter.setTarget(&second);
    // The same frame as before, but the new target has not seen it yet, so it must pass.
    draw(m_filter, baseFrame());
    EXPECT_TRUE(m_filter.lastFramePassed());
    EXPECT_EQ(second.frames(), 1);

    m_filter.invalidate();
    draw(m_filter, baseFrame());
    EXPECT_EQ(second.frames(), 2);
    draw(m_filter, baseFrame());
    // Invalidating counts for one frame only: the repeat after it is held back again.
    EXPECT_EQ(second.frames(), 2);

    // Without a target no frame counts as passed. This also takes `second` away from the filter,
    // which outlives that local.
    m_filter.setTarget(nullptr);
    draw(m_filter, baseFrame());
    EXPECT_FALSE(m_filter.lastFramePassed());
}

}
