/*
 * Pairs each registration with one release: the destructor hands back every stored identity, so a
 * texture registered twice is released twice and the shared count stays balanced.
 */
#include "app/TextureUpdateWrapper.h"

#include "app/TextureUpdateManager.h"

TextureUpdateWrapper::~TextureUpdateWrapper()
{
    for (uint64_t id : m_needTextureIds)
        TextureUpdateManager::sharedTextureUpdateManager()->DeleteById(id);
}

void TextureUpdateWrapper::AddUpdateNeedTexture(engine::Texture* texture)
{
    if (!texture)
        return;
    texture->setAliasTexParameters();
    TextureUpdateManager::sharedTextureUpdateManager()->Add(texture);
    m_needTextures.push_back(texture);
    m_needTextureIds.push_back(texture->objectId());
}
