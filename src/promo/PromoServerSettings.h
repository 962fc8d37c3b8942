#pragma once

#include <string>
#include <string_view>

// Where the promotion server lives. The one place that knows its base URL, which the game context
// holds; the desktop host may replace it from its command line before the managers start.
class PromoServerSettings {
public:
    // Ends with '/', so the fixed folders can follow it directly.
    static std::string const& GetBaseURL();
    // An empty URL restores the default; a missing trailing '/' is added.
    static void SetBaseURL(std::string_view url);

    // The base URL, then the folder (ending with '/'), then the file name.
    static std::string URLFor(std::string_view folder, std::string_view fileName);
};
