#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

// Shows a rectangle of a texture. The rectangle is in points, origin at the picture's top left;
// points times the content scale factor give texture pixels.
class Sprite : public Node {
public:
    Sprite();
    static Sprite* create(std::string const& fileName);
    static Sprite* create(std::string const& fileName, Rect const& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, Rect const& rect);

    virtual bool initWithTexture(Texture* texture, Rect const& rect);
    bool initWithTexture(Texture* texture);
    bool initWithFile(std::string const& fileName);
    bool initWithFile(std::string const& fileName, Rect const& rect);

    virtual void setTextureRect(Rect const& rect);
    Rect const& getTextureRect() const { return m_textureRect; }
    void setTexture(Texture* texture) { m_texture = texture; }
    Texture* getTexture() const { return m_texture.get(); }

    void setFlipX(bool flip) { m_flipX = flip; }
    bool isFlipX() const { return m_flipX; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipY() const { return m_flipY; }

    void draw(Renderer& renderer, AffineTransform const& nodeToWorld) override;

protected:

private:
    Ref<Texture> m_texture;
    Rect m_textureRect;
    bool m_flipX { false };
    bool m_flipY { false };
};

// A node whose children are sprites of one texture; it draws them as they are ordered.
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(std::string const& fileName, unsigned capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture* texture, unsigned capacity = 29);
    bool initWithTexture(Texture* texture);

    Texture* getTexture() const { return m_texture.get(); }

private:
    Ref<Texture> m_texture;
};

}
