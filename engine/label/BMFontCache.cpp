#include "engine/label/BMFontCache.h"

#include "engine/services/FileUtils.h"

#include <filesystem>

namespace engine {

std::shared_ptr<BMFontConfiguration const> BMFontCache::fontForFile(std::string const& fntFile)
{
    std::string path = m_files.fullPathForFilename(fntFile);
    if (path.empty())
        return nullptr;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return nullptr;
    std::string key = absolute.lexically_normal().string();
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    auto font = BMFontConfiguration::parse(m_files.getStringFromFile(path), absolute.parent_path().string());
    if (font)
        m_fonts[key] = font;
    return font;
}

}
