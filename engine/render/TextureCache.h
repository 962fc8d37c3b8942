#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

#include <map>
#include <string>

namespace engine {

// Loaded pictures by file name; the cache keeps one reference to each texture it holds.
class TextureCache {
public:
    static TextureCache& shared();

    // Loads the PNG found by the file utilities, or returns the cached texture; null when unreadable.
    Texture* addImage(std::string const& fileName);
    Texture* textureForKey(std::string const& fileName) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(std::string const& fileName);
    void removeAllTextures();
    size_t count() const { return m_textures.size(); }

private:
    std::map<std::string, Ref<Texture>> m_textures;
};

}
