#pragma once

#include "engine/base/Object.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>

// Counts which textures are in use, so that pixel textures get nearest sampling again after the
// application returns to the foreground, and a texture leaves the texture cache with its last user.
class TextureUpdateManager {
public:
    // The game context's registry.
    static TextureUpdateManager* sharedTextureUpdateManager();

    void Add(engine::Texture* texture);
    void Delete(engine::Texture* texture);
    // The same by identity, for owners whose texture may already be gone.
    void DeleteById(uint64_t textureId);
    // Asks for a sampling refresh one second of frame time from now.
    void Update();
    void tick(float dt);

    // The registration count of a texture, 0 when it is not registered.
    int GetCount(engine::Texture const* texture) const;

    bool m_updatePending { false };
    float m_updateTime { 0 };

private:
    struct Entry {
        engine::WeakRef<engine::Texture> texture;
        int32_t count { 0 };
    };
    // Keyed by the texture's identity; the registry does not own the textures.
    std::map<uint64_t, Entry> m_textures;
};
