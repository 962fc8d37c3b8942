#pragma once

#include "engine/services/StringTable.h"
#include "platform/LocalizedStrings.h"

#include <optional>
#include <string>
#include <string_view>

namespace assetgen {

// The generator writes the files the game's one reader reads, and checks them with it.
using engine::StringTable;
using LocalizedStrings::kLanguages;
using LocalizedStrings::Language;

// Keys that every strings file must hold.
inline constexpr char const* kRequiredKeys[] = {
    "HowToText1", "HowToText2", "HowToText3", "HowToText4",
    "NewGameConfirm1", "NewGameConfirm2",
    "TweetText1", "TweetText2",
    "Ending2Text_1", "Ending2Text_2",
    "ReviewRequestWindowName", "AdMediationFileName", "AppID", "AppURLFormatGoogle", "langCode",
};

// Checks what the game relies on: every required key, one "%s" and no other '%' in the format
// texts, a plain ".png" file name for the review window, and the expected "langCode".
// Returns an empty string when the table is sound, else the first problem.
std::string validate(engine::StringTable const& table, LocalizedStrings::Language const& language);

// Decodes UTF-8; nothing when the text is not well-formed (overlong forms and surrogates included).
std::optional<std::u32string> decodeUtf8(std::string_view text);

}
