#include "engine/render/TextureCache.h"

#include "engine/services/FileUtils.h"

namespace engine {

TextureCache& TextureCache::shared()
{
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(std::string const& fileName)
{
    if (Texture* cached = textureForKey(fileName))
        return cached;
    std::string path = FileUtils::shared().fullPathForFilename(fileName);
    if (path.empty())
        return nullptr;
    Texture* texture = Texture::createWithImage(decodePng(FileUtils::shared().getFileData(path)), fileName);
    if (texture)
        m_textures[fileName] = texture;
    return texture;
}

Texture* TextureCache::textureForKey(std::string const& fileName) const
{
    auto it = m_textures.find(fileName);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture)
{
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() == texture) {
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(std::string const& fileName)
{
    m_textures.erase(fileName);
}

void TextureCache::removeAllTextures()
{
    m_textures.clear();
}

}
