#pragma once

#include "PixelFont.h"
#include "Strings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct PreviewInput {
    struct LanguageTexts {
        int index;
        StringTable const* table;
    };
    PixelFont const& font;
    std::filesystem::path assets; // the folder just written
    std::vector<LanguageTexts> languages;
};

// Writes pictures for a person to judge the assets by: every picture of the asset folder enlarged
// to the size it has on screen (or larger, for the small ones), and per language the screens that
// show texts, laid out as the game lays them out, in screen points.
bool writePreview(PreviewInput const& input, std::filesystem::path const& folder, std::string& error);

}
