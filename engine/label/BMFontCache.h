#pragma once

#include "engine/label/BMFontConfiguration.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class FileUtils;

// The bitmap fonts read so far, so a font file is parsed once however many labels use it.
class BMFontCache {
public:
    // The current runtime's cache (engine/app/Runtime.h).
    static BMFontCache& shared();

    // Finds the font files through `files`, which outlives the cache.
    explicit BMFontCache(FileUtils& files)
        : m_files(files)
    {
    }
    BMFontCache(BMFontCache const&) = delete;
    BMFontCache& operator=(BMFontCache const&) = delete;

    // The font of a file found through the file utilities, parsed once per resolved path; null
    // when it is missing or refused, which is logged with the reason. A failed parse is not
    // remembered, so a repaired file is picked up on the next try.
    std::shared_ptr<BMFontConfiguration const> fontForFile(std::string const& fntFile);
    // Forgets every parsed font, so changed files are read again.
    void clear() { m_fonts.clear(); }

private:
    FileUtils& m_files;
    std::map<std::string, std::shared_ptr<BMFontConfiguration const>> m_fonts;
};

}
