/*
 * Resolves a font name to a path, has BMFontConfiguration parse the file's bytes and shares the
 * result among later requests.
 */
#include "engine/label/BMFontCache.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <filesystem>

namespace engine {

std::shared_ptr<BMFontConfiguration const> BMFontCache::fontForFile(std::string const& fntFile)
{
    std::string path = m_files.fullPathForFilename(fntFile);
    if (path.empty()) {
        log("font: no font file %s", fntFile.c_str());
        return nullptr;
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return nullptr;
    // Normalising lets spellings such as "a/../b.fnt" and "b.fnt" in one folder share an entry. It
    // works on the text alone, so symbolic links are not followed.
    std::string key = absolute.lexically_normal().string();
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    FileRead read = m_files.readFile(path);
    if (!read.ok()) {
        log("font: cannot read %s: %s", key.c_str(), read.reason().c_str());
        return nullptr;
    }
    std::string reason;
    auto font = BMFontConfiguration::parse(
        { reinterpret_cast<char const*>(read.data.data()), read.data.size() }, absolute.parent_path().string(), &reason);
    if (!font) {
        log("font: %s is not a font we can use: %s", key.c_str(), reason.c_str());
        return nullptr;
    }
    // Reached only after a successful parse. Callers co-own the font, so it survives `clear` while
    // in use.
    m_fonts[key] = font;
    return font;
}

}
