#include "promo/PromoServerSettings.h"

#include "app/GameContext.h"

namespace {

// A reserved name that never resolves: a build that was not told about a server asks no one.
constexpr std::string_view kDefaultBaseURL = "http://promo.kestrowe.example/";

}

std::string const& PromoServerSettings::GetBaseURL()
{
    std::string& url = GameContext::current().addresses.promotionServer;
    if (url.empty())
        url = kDefaultBaseURL;
    return url;
}

void PromoServerSettings::SetBaseURL(std::string_view url)
{
    std::string& current = GameContext::current().addresses.promotionServer;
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
