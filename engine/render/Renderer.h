#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <array>

namespace engine {

class Texture;

// What one frame is drawn into: the design area in points and the pixels per point.
struct FrameSetup {
    Size designSize { 320, 480 };
    float contentScale { 1 };
    Color4B clearColor { 0, 0, 0, 255 };

    bool operator==(FrameSetup const&) const = default;
};

// A quad in world space: design points with the origin at the bottom left, y up.
// Corners run bottom-left, bottom-right, top-right, top-left of the source picture.
// Texture coordinates are in texture pixels, origin at the picture's top left.
// Without a texture the quad is a solid colour. `color` multiplies the texture (tint) and carries the opacity.
struct QuadCommand {
    Texture const* texture { nullptr };
    std::array<Vec2, 4> positions;
    std::array<Vec2, 4> texCoords;
    Color4B color { 255, 255, 255, 255 };
};

// An upright quad over a world rectangle showing a rectangle of texture pixels the right way up
// (a solid when there is no texture).
inline QuadCommand uprightQuad(Rect const& world, Texture const* texture, Rect const& texels, Color4B colour)
{
    QuadCommand quad;
    quad.texture = texture;
    quad.positions = { Vec2(world.getMinX(), world.getMinY()), Vec2(world.getMaxX(), world.getMinY()),
        Vec2(world.getMaxX(), world.getMaxY()), Vec2(world.getMinX(), world.getMaxY()) };
    quad.texCoords = { Vec2(texels.getMinX(), texels.getMaxY()), Vec2(texels.getMaxX(), texels.getMaxY()),
        Vec2(texels.getMaxX(), texels.getMinY()), Vec2(texels.getMinX(), texels.getMinY()) };
    quad.color = colour;
    return quad;
}

// Receives the draw commands of one visit of the scene tree, in drawing order.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(FrameSetup const& setup) = 0;
    virtual void drawQuad(QuadCommand const& quad) = 0;
    // Limits drawing to a rectangle in world design points until `disableScissor`.
    virtual void enableScissor(Rect const& worldRect) = 0;
    virtual void disableScissor() = 0;
    virtual void endFrame() = 0;
};

}
