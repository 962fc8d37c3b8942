#pragma once

#include <string>
#include <string_view>

// Where the publisher's own web pages live: its site (catalogue pages, privacy policy) and its
// page on the social network. The one place that knows these addresses, which the game context holds.
class PublisherSiteSettings {
public:
    // Plain HTTP; ends with '/', so a page's path can follow it directly.
    static std::string const& GetSiteURL();
    // An empty URL restores the default; a missing trailing '/' is added.
    static void SetSiteURL(std::string_view url);
    static std::string SiteURLFor(std::string_view path);

    // HTTPS.
    static std::string const& GetFacebookURL();
    static void SetFacebookURL(std::string_view url);
};
