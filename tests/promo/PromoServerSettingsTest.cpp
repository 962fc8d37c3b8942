/*
 * Checks that a download URL is joined correctly whether or not the base URL ends with a slash,
 * and that an empty base URL restores the default.
 */
#include "promo/PromoServerSettings.h"

#include "app/GameContext.h"
#include "engine/app/Runtime.h"

#include <gtest/gtest.h>

#include <string>

TEST(PromoServerSettingsTest, TheBaseURLAlwaysEndsWithOneSlashBeforeTheFolder)
{
    engine::Runtime runtime;
    GameContext game;
    // Read before any base URL is set, so this is the default that the empty case must return to.
    std::string const fallback = PromoServerSettings::GetBaseURL();
    struct Case {
        char const* set;
        std::string url;
    };
    Case const cases[] = {
        { "http://127.0.0.1:8000/", "http://127.0.0.1:8000/quandrel/app_info/app_info_list.txt" },
        { "http://127.0.0.1:8000", "http://127.0.0.1:8000/quandrel/app_info/app_info_list.txt" },
        { "https://promo.example/games/", "https://promo.example/games/quandrel/app_info/app_info_list.txt" },
        { "", fallback + "quandrel/app_info/app_info_list.txt" },
    };
    for (Case const& c : cases) {
        PromoServerSettings::SetBaseURL(c.set);
        EXPECT_EQ(PromoServerSettings::URLFor("quandrel/app_info/", "app_info_list.txt"), c.url) << '"' << c.set << '"';
    }
    // The loop's last case already set an empty URL; this checks the getter itself.
    PromoServerSettings::SetBaseURL("");
    EXPECT_EQ(PromoServerSettings::GetBaseURL(), fallback);
}
