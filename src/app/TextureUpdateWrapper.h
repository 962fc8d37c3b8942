#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <vector>

// Base of every screen element that draws pixel textures: registering a texture switches it to
// nearest sampling and keeps it in the reload registry until this owner is destroyed.
class TextureUpdateWrapper {
public:
    virtual ~TextureUpdateWrapper();

    void AddUpdateNeedTexture(engine::Texture* texture);

    // Every registration, in order; a texture registered twice is listed twice.
    std::vector<engine::Texture*> m_needTextures;

private:
    // The identities of `m_needTextures`, so unregistering never touches a texture that is gone.
    std::vector<uint64_t> m_needTextureIds;
};
