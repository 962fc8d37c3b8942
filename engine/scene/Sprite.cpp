/*
 * Draws a rectangle of a texture as one textured quad, and holds the factories for sprites and
 * batch nodes. The sprite init methods all lead to initWithTexture with a rectangle; a null
 * texture fails the init, and the factory then returns null. Rectangles and sizes stay in points
 * until draw converts the texture edges to pixels.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// An object whose init fails is deleted before it ever reaches the autorelease pool. One that
// succeeds is returned autoreleased, so a caller that wants to keep it must retain it or add it to
// a parent.
template<typename T, typename Init>
T* make(Init&& init)
{
    T* object = new T();
    if (!init(*object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}
}

Sprite::Sprite()
{
    m_anchorPoint = { 0.5f, 0.5f };
}

Sprite* Sprite::create(std::string const& fileName)
{
    return make<Sprite>([&](Sprite& sprite) { return sprite.initWithFile(fileName); });
}

Sprite* Sprite::create(std::string const& fileName, Rect const& rect)
{
    return make<Sprite>([&](Sprite& sprite) { return sprite.initWithFile(fileName, rect); });
}

Sprite* Sprite::createWithTexture(Texture* texture)
{
    return make<Sprite>([&](Sprite& sprite) { return sprite.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, Rect const& rect)
{
    return make<Sprite>([&](Sprite& sprite) { return sprite.initWithTexture(texture, rect); });
}

bool Sprite::initWithTexture(Texture* texture, Rect const& rect)
{
    if (!texture)
        return false;
    m_texture = texture;
    // Not virtual on purpose: a derived sprite converts the rectangle once, before calling this.
    Sprite::setTextureRect(rect);
    return true;
}

bool Sprite::initWithTexture(Texture* texture)
{
    if (!texture)
        return false;
    Size size = texture->getContentSize(Director::shared().getContentScaleFactor());
    return initWithTexture(texture, { 0, 0, size.width, size.height });
}

bool Sprite::initWithFile(std::string const& fileName)
{
    return initWithTexture(TextureCache::shared().addImage(fileName));
}

bool Sprite::initWithFile(std::string const& fileName, Rect const& rect)
{
    return initWithTexture(TextureCache::shared().addImage(fileName), rect);
}

// The node's size follows the rectangle, so the anchor offset and bounding box change with it.
void Sprite::setTextureRect(Rect const& rect)
{
    m_textureRect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, AffineTransform const& nodeToWorld)
{
    // Skips only this node's quad; visit still draws the children.
    if (!m_texture || m_opacity == 0)
        return;
    float scale = Director::shared().getContentScaleFactor();
    float w = m_contentSize.width;
    float h = m_contentSize.height;
    // With a scale factor of 2, a rectangle at (10, 20) of size 30 x 40 gives left 20, right 80,
    // top 40 and bottom 120.
    float left = m_textureRect.getMinX() * scale;
    float right = m_textureRect.getMaxX() * scale;
    float top = m_textureRect.getMinY() * scale;
    float bottom = m_textureRect.getMaxY() * scale;
    // Only the texture edges are swapped, not the corner positions, so the picture is mirrored in
    // place.
    if (m_flipX)
        std::swap(left, right);
    if (m_flipY)
        std::swap(top, bottom);
    QuadCommand quad;
    quad.texture = m_texture.get();
    quad.positions = { nodeToWorld.apply({ 0, 0 }), nodeToWorld.apply({ w, 0 }), nodeToWorld.apply({ w, h }), nodeToWorld.apply({ 0, h }) };
    // Same corner order as the positions: bottom left, bottom right, top right, top left. Texture
    // y grows downwards, so the node's lower edge takes the larger value.
    quad.texCoords = { Vec2(left, bottom), Vec2(right, bottom), Vec2(right, top), Vec2(left, top) };
    quad.color = { m_color.r, m_color.g, m_color.b, m_opacity };
    renderer.drawQuad(quad);
}

SpriteBatchNode* SpriteBatchNode::create(std::string const& fileName, unsigned)
{
    return createWithTexture(TextureCache::shared().addImage(fileName));
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, unsigned)
{
    return make<SpriteBatchNode>([&](SpriteBatchNode& batch) { return batch.initWithTexture(texture); });
}

// The texture is only remembered here; the children draw themselves through the ordinary visit.
bool SpriteBatchNode::initWithTexture(Texture* texture)
{
    if (!texture)
        return false;
    m_texture = texture;
    return true;
}

}
