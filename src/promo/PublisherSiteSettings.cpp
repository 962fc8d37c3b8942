/*
 * Keeps two web addresses in function-local statics, which start at their defaults on first use
 * and can be replaced later. The getters return references to these strings, so a later setter
 * call changes what a held reference shows.
 */
#include "promo/PublisherSiteSettings.h"

namespace {

constexpr std::string_view kDefaultSiteURL = "http://www.kestrowe.example/";
constexpr std::string_view kDefaultFacebookURL = "https://www.facebook.com/kestrowe.example";

std::string& siteURL()
{
    static std::string url(kDefaultSiteURL);
    return url;
}

std::string& facebookURL()
{
    static std::string url(kDefaultFacebookURL);
    return url;
}

}

std::string const& PublisherSiteSettings::GetSiteURL()
{
    return siteURL();
}

void PublisherSiteSettings::SetSiteURL(std::string_view url)
{
    siteURL() = url.empty() ? std::string(kDefaultSiteURL) : std::string(url);
    // back() needs a non-empty string, which the default above ensures.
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
    // Stored as given, with no '/' added.
    facebookURL() = url.empty() ? std::string(kDefaultFacebookURL) : std::string(url);
}
