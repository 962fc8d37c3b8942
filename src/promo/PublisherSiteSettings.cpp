/*
 * Reads and replaces the site and social page addresses held in the game context, with getters and
 * setters going through the same two helpers, which write the default into an empty string before
 * returning it by reference.
 */
#include "promo/PublisherSiteSettings.h"

#include "app/GameContext.h"

namespace {

constexpr std::string_view kDefaultSiteURL = "http://www.kestrowe.example/";
constexpr std::string_view kDefaultFacebookURL = "https://www.facebook.com/kestrowe.example";

// The address the context holds, or the default until one is set.
std::string& stored(std::string& url, std::string_view fallback)
{
    if (url.empty())
        url = fallback;
    return url;
}

std::string& siteURL()
{
    return stored(GameContext::current().addresses.site, kDefaultSiteURL);
}

std::string& facebookURL()
{
    return stored(GameContext::current().addresses.facebook, kDefaultFacebookURL);
}

}

std::string const& PublisherSiteSettings::GetSiteURL()
{
    return siteURL();
}

void PublisherSiteSettings::SetSiteURL(std::string_view url)
{
    siteURL() = url.empty() ? std::string(kDefaultSiteURL) : std::string(url);
    // The string is not empty here, since an empty argument became the default, so back() is
    // valid. A URL already ending in '/' is kept as it is.
    if (siteURL().back() != '/')
        siteURL() += '/';
}

std::string PublisherSiteSettings::SiteURLFor(std::string_view path)
{
    return GetSiteURL() + std::string(path);
}

std::string const& PublisherSiteSettings::GetFacebookURL()
{
    return facebookURL();
}

void PublisherSiteSettings::SetFacebookURL(std::string_view url)
{
    facebookURL() = url.empty() ? std::string(kDefaultFacebookURL) : std::string(url);
}
