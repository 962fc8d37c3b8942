#include "promo/PromoServerSettings.h"

namespace {

// A reserved name that never resolves: a build that was not told about a server asks no one.
constexpr std::string_view kDefaultBaseURL = "http://promo.kestrowe.example/";

std::string& baseURL()
{
    static std::string s_url { kDefaultBaseURL };
    return s_url;
}

}

std::string const& PromoServerSettings::GetBaseURL()
{
    return baseURL();
}

void PromoServerSettings::SetBaseURL(std::string_view url)
{
    std::string& current = baseURL();
    current = url.empty() ? kDefaultBaseURL : url;
    if (current.back() != '/')
        current += '/';
}

std::string PromoServerSettings::URLFor(std::string_view folder, std::string_view fileName)
{
    std::string url = GetBaseURL();
    url += folder;
    url += fileName;
    return url;
}
