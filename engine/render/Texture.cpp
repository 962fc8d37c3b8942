#include "engine/render/Texture.h"

#include "engine/scene/Director.h"

namespace engine {

Texture* Texture::createWithImage(Image image, std::string key)
{
    if (image.empty())
        return nullptr;
    auto* texture = new Texture();
    texture->m_image = std::move(image);
    texture->m_opaque = true;
    for (size_t index = 3; index < texture->m_image.pixels.size() && texture->m_opaque; index += 4)
        texture->m_opaque = texture->m_image.pixels[index] == 255;
    texture->m_key = std::move(key);
    texture->autorelease();
    return texture;
}

Size Texture::getContentSize() const
{
    float scale = Director::shared().getContentScaleFactor();
    return { m_image.width / scale, m_image.height / scale };
}

}
