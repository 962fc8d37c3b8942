/*
 * Keeps a use count per texture identity: adding raises it, deleting lowers it, and the delete
 * that brings it to zero also takes the texture out of the shared cache. A refresh request arms a
 * timer that tick advances, and after one second the registered textures get their sampling set
 * again.
 */
#include "app/TextureUpdateManager.h"

#include "engine/render/TextureCache.h"

void TextureUpdateManager::Add(engine::Texture* texture)
{
    if (!texture)
        return;
    auto [it, inserted] = m_textures.try_emplace(texture->objectId());
    if (inserted)
        it->second.texture = engine::WeakRef<engine::Texture>(texture);
    ++it->second.count;
}

void TextureUpdateManager::Delete(engine::Texture* texture)
{
    if (texture)
        DeleteById(texture->objectId());
}

void TextureUpdateManager::DeleteById(uint64_t textureId)
{
    auto it = m_textures.find(textureId);
    if (it == m_textures.end())
        return;
    // After two adds, the first delete leaves 1 and keeps the entry; the second reaches 0 and
    // erases it.
    if (--it->second.count <= 0) {
        if (engine::Texture* texture = it->second.texture.get())
            engine::TextureCache::shared().removeTexture(texture);
        m_textures.erase(it);
    }
}

void TextureUpdateManager::Update()
{
    m_updatePending = true;
    // A new request during the wait starts the second over.
    m_updateTime = 0;
}

void TextureUpdateManager::tick(float dt)
{
    if (!m_updatePending)
        return;
    m_updateTime += dt;
    if (m_updateTime < 1.0f)
        return;
    for (auto& [key, entry] : m_textures) {
        // A texture whose last reference is gone is skipped, not touched.
        if (engine::Texture* texture = entry.texture.get(); texture && texture->retainCount() != 0)
            texture->setAliasTexParameters();
    }
    m_updatePending = false;
    m_updateTime = 0;
}

int TextureUpdateManager::GetCount(engine::Texture const* texture) const
{
    if (!texture)
        return 0;
    auto it = m_textures.find(texture->objectId());
    return it == m_textures.end() ? 0 : it->second.count;
}
