#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace engine {

class FileUtils;

// Loaded pictures by file name; the cache keeps one reference to each texture it holds.
class TextureCache {
public:
    // The current runtime's cache (engine/app/Runtime.h).
    static TextureCache& shared();

    // Finds the pictures through `files`, which outlives the cache.
    explicit TextureCache(FileUtils& files)
        : m_files(files)
    {
    }
    TextureCache(TextureCache const&) = delete;
    TextureCache& operator=(TextureCache const&) = delete;

    // Loads the PNG found by the file utilities, or returns the cached texture; null when unreadable.
    // A file that failed to load is not read again until it changes (or its key is removed), so a
    // broken picture that is asked for at every refresh costs one look at the file, not a decode.
    // A failure is logged once: a missing picture by its name, a broken one by its path.
    Texture* addImage(std::string const& fileName);
    Texture* textureForKey(std::string const& fileName) const;
    void removeTexture(Texture* texture);
    // Forgets the texture of the key and any failure to load it.
    void removeTextureForKey(std::string const& fileName);
    void removeAllTextures();
    size_t count() const { return m_textures.size(); }
    // Files read and decoded so far, loaded or not (for tests and diagnostics).
    uint64_t decodeCount() const { return m_decodes; }

    // What tells one version of a file from another: where it is, which file, its size and time.
    struct FileStamp {
        std::string path;
        uint64_t device { 0 };
        uint64_t inode { 0 };
        int64_t size { -1 };
        int64_t modifiedNanoseconds { 0 };
        bool operator==(FileStamp const&) const = default;
    };

private:
    FileUtils& m_files;
    std::map<std::string, Ref<Texture>> m_textures;
    // The version of the file that failed to load, by key.
    std::map<std::string, FileStamp> m_failures;
    // The keys already logged as naming no file.
    std::set<std::string> m_missing;
    uint64_t m_decodes { 0 };
};

}
