/*
 * Converts between atlas pixels and the points the engine's sprite works in. Rectangles are
 * divided by the content scale and sprite scales multiplied by it, so the two cancel on screen: at
 * factor 2, 160 pixels become 80 points and scale 2 becomes 4, still 320 points. The getters apply
 * the inverse.
 */
#include "app/CCSpriteUnRetina.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

using engine::Rect;

CCSpriteUnRetina* CCSpriteUnRetina::create(char const* file, Rect const& r)
{
    engine::Texture* texture = file ? engine::TextureCache::shared().addImage(file) : nullptr;
    return createWithTexture(texture, r);
}

CCSpriteUnRetina* CCSpriteUnRetina::createWithTexture(engine::Texture* texture, Rect const& r)
{
    if (!texture)
        return nullptr;
    auto* sprite = new CCSpriteUnRetina();
    // Must precede the init call, whose override already divides by this factor. It is read once,
    // so a later change in the director does not reach existing sprites.
    sprite->m_contentScale = engine::Director::shared().getContentScaleFactor();
    if (!sprite->initWithTexture(texture, r)) {
        // Not yet in the autorelease pool, so it is deleted directly.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Rect CCSpriteUnRetina::toPoints(Rect const& r) const
{
    float c = m_contentScale;
    return { r.origin.x / c, r.origin.y / c, r.size.width / c, r.size.height / c };
}

bool CCSpriteUnRetina::initWithTexture(engine::Texture* texture, Rect const& r)
{
    return Sprite::initWithTexture(texture, toPoints(r));
}

void CCSpriteUnRetina::setTextureRect(Rect const& r)
{
    Sprite::setTextureRect(toPoints(r));
}

Rect CCSpriteUnRetina::getTextureRect() const
{
    Rect const& points = Sprite::getTextureRect();
    float c = m_contentScale;
    return { points.origin.x * c, points.origin.y * c, points.size.width * c, points.size.height * c };
}

// The getters divide whatever the base holds, so at factor 2 a base scale of 1 reads as 0.5.
void CCSpriteUnRetina::setScaleX(float scale) { Sprite::setScaleX(scale * m_contentScale); }
float CCSpriteUnRetina::getScaleX() const { return Sprite::getScaleX() / m_contentScale; }
void CCSpriteUnRetina::setScaleY(float scale) { Sprite::setScaleY(scale * m_contentScale); }
float CCSpriteUnRetina::getScaleY() const { return Sprite::getScaleY() / m_contentScale; }
void CCSpriteUnRetina::setScale(float scale) { Sprite::setScale(scale * m_contentScale); }
float CCSpriteUnRetina::getScale() const { return Sprite::getScale() / m_contentScale; }
void CCSpriteUnRetina::setScale(float scaleX, float scaleY) { Sprite::setScale(scaleX * m_contentScale, scaleY * m_contentScale); }
