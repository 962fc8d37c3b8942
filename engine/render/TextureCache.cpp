/*
 * Loads each picture once and hands out the same texture for later requests by that name. A
 * request tries the loaded textures, then the file lookup, then the stamp of the last failed read,
 * and only then the decoder. Failures and missing names are kept under the same keys as the
 * textures, so forgetting a key lets the next request start afresh.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <sys/stat.h>

#include <optional>

namespace engine {

namespace {

// Empty when the file cannot be examined. addImage then neither relies on an old failure nor
// records a new one, so it decodes again at each request.
std::optional<TextureCache::FileStamp> stampOf(std::string const& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return TextureCache::FileStamp { path, static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
        static_cast<int64_t>(status.st_size),
        static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec };
}

}

Texture* TextureCache::addImage(std::string const& fileName)
{
    if (Texture* cached = textureForKey(fileName))
        return cached;
    std::string path = m_files.fullPathForFilename(fileName);
    if (path.empty()) {
        // insert reports true only for a name not yet in the set, which keeps repeated requests
        // from logging again.
        if (m_missing.insert(fileName).second)
            log("texture: no picture named %s", fileName.c_str());
        return nullptr;
    }
    std::optional<FileStamp> stamp = stampOf(path);
    auto failed = m_failures.find(fileName);
    if (failed != m_failures.end() && stamp && failed->second == *stamp)
        return nullptr;
    ++m_decodes;
    Texture* texture = Texture::createWithImage(decodePng(m_files.getFileData(path)), fileName);
    if (!texture) {
        // Said once per version of the file, as it is read once.
        log("texture: cannot load the picture %s", path.c_str());
        if (stamp)
            m_failures[fileName] = *stamp;
        return nullptr;
    }
    m_failures.erase(fileName);
    m_missing.erase(fileName);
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
            // The erase invalidates the iterator, so the search must stop here.
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(std::string const& fileName)
{
    m_textures.erase(fileName);
    m_failures.erase(fileName);
    m_missing.erase(fileName);
}

void TextureCache::removeAllTextures()
{
    m_textures.clear();
    m_failures.clear();
    m_missing.clear();
}

}
