/*
 * Checks the sample promotion site against the game that reads it. The first test compares the
 * digests in the committed lists with the generated icon files. The second downloads the whole
 * site through the test server and looks at the resulting ad settings, catalogue and cached icons.
 * The third loads the committed lists under each language's strings and compares store links with
 * the package names used by the installed check.
 */
#include "PromoFixture.h"

#include "platform/MyAPI.h"
#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"
#include "promo/MyIconAdNode.h"
#include "promo/PromoPlistText.h"
#include "engine/render/Image.h"
#include "engine/services/PropertyList.h"

#include "engine/services/StringTable.h"
#include "platform/LocalizedStrings.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// The lists are read from the source folder and the icons from the generated site, so a stale
// digest shows up as a mismatch between the two.
std::filesystem::path const kSiteSource = std::filesystem::path(ESCAPE_PROMO_SITE_SOURCE) / "quandrel";
std::filesystem::path const kSite = std::filesystem::path(ESCAPE_PROMO_SITE_DIR) / "quandrel";
std::filesystem::path const kStrings = ESCAPE_STRINGS_DIR;

class PromoSiteTest : public promo_testing::PromoFixture {
protected:
    // Every app entry of the committed lists, in order.
    static std::vector<engine::PlistValue> listedApps()
    {
        std::vector<engine::PlistValue> apps;
        for (char const* list : { kOldList, kNewList }) {
            auto file = engine::PropertyList::dictionaryFromFile((kSiteSource / "app_info" / list).string());
            EXPECT_TRUE(file) << list;
            // A list that cannot be read has already failed the expectation above; it is then
            // skipped, so the other one is still checked.
            if (engine::PlistValue::Array const* root = file ? PromoPlistText::Array(*file, "root") : nullptr)
                apps.insert(apps.end(), root->begin(), root->end());
        }
        return apps;
    }
};

}

TEST_F(PromoSiteTest, TheCommittedDigestsAreThoseOfTheGeneratedIcons)
{
    int checked = 0;
    for (engine::PlistValue const& app : listedApps()) {
        std::string index = PromoPlistText::Text(app, "index").value_or("");
        auto normal = PromoPlistText::Text(app, "md5_normal");
        if (!normal)
            continue; // this game's own entry has no icons
        SCOPED_TRACE("app " + index);
        struct Icon {
            std::string file;
            std::string digest;
            int pixels;
        };
        // On the server the hd icon is marked by a suffix, such as app_icon_1-hd.png, and is twice
        // the size of the normal one, 114 pixels against 57.
        for (Icon const& icon : { Icon { "app_icon_" + index + ".png", *normal, 57 },
                 Icon { "app_icon_" + index + "-hd.png", PromoPlistText::Text(app, "md5_hd").value_or(""), 114 } }) {
            std::string path = (kSite / "app_info" / icon.file).string();
            std::string digest;
            MyAPI::GetMD5String(path.c_str(), digest);
            EXPECT_EQ(digest, icon.digest) << icon.file << ": rerun promo-icons and copy its digests into the lists";
            engine::Image picture = engine::loadPng(path);
            EXPECT_EQ(picture.width, icon.pixels);
            EXPECT_EQ(picture.height, icon.pixels);
        }
        ++checked;
    }
    // Without a minimum, empty lists would pass, since the loop would have nothing to compare.
    EXPECT_GE(checked, 4) << "the sample site lists a handful of apps with icons";
}

TEST_F(PromoSiteTest, TheGameLoadsTheSampleSiteFromAStaticServer)
{
    m_server.serveStaticRoot(ESCAPE_PROMO_SITE_DIR);
    // Set before `Init`, so that the name of the English settings file is in place when the
    // download starts.
    m_host.localized["AdMediationFileName"] = "ad_mediation_en.plist";
    AdMediationManager* ads = AdMediationManager::sharedAdMediationManager();
    CAppInfoDownloadManager* catalogue = CAppInfoDownloadManager::sharedAppInfoDownloadManager();
    ads->Init();
    catalogue->Init();
    runUntilIdle();

    EXPECT_THAT(ads->m_adFuncs, ElementsAre("performEventAdMob", "performEventGameFeat"));
    EXPECT_THAT(ads->m_rotation, ElementsAre(0, 0, 0, 1));
    EXPECT_THAT(ads->m_popupTypes, ElementsAre(0, 0, 1));
    EXPECT_TRUE(settings().enablePopupAd);
    EXPECT_EQ(settings().timeAdRefreshTime, 20);

    std::vector<std::string> indexes;
    for (auto const& app : catalogue->m_appInfos)
        indexes.push_back(app->m_index);
    EXPECT_THAT(indexes, ElementsAre("1", "2", "3", "4", "5")) << "this game's own entry is left out";
    for (std::string const& index : indexes) {
        EXPECT_EQ(readFile(appInfo() / ("app_icon_" + index + ".png")), readFile(kSite / "app_info" / ("app_icon_" + index + ".png")));
        // The cache files the hd icon under hd/ without the suffix, so the two sides have
        // different paths but must hold the same bytes.
        EXPECT_EQ(readFile(appInfo() / "hd" / ("app_icon_" + index + ".png")),
            readFile(kSite / "app_info" / ("app_icon_" + index + "-hd.png")));
    }

    // Every icon verified, so a second refresh fetches the lists only.
    m_server.clearRequests();
    catalogue->Init();
    runUntilIdle();
    // Both lists are fetched again, the old one first, and no icon path may follow them.
    EXPECT_THAT(m_server.requests(),
        ElementsAre(std::string(kAppInfoPath) + kOldList, std::string(kAppInfoPath) + kNewList));

    MyIconAdNode* ending = MyIconAdNode::create({ 160, 312 }, 4, 0.87718f, 23, 2);
    // The row has room for four icons, but the sample lists hold only two apps of group 2.
    EXPECT_EQ(ending->m_icons.size(), 2u);
}

TEST_F(PromoSiteTest, EveryStoreLinkNamesThePackageTheInstalledCheckAsksAbout)
{
    // `copy_file` does not create missing folders, so the target must exist first.
    std::filesystem::create_directories(appInfo());
    for (char const* list : { kOldList, kNewList })
        std::filesystem::copy_file(kSiteSource / "app_info" / list, appInfo() / list);
    for (LocalizedStrings::Language const& language : LocalizedStrings::kLanguages) {
        SCOPED_TRACE(language.fileName);
        std::string error;
        auto strings = engine::StringTable::load(kStrings / language.fileName, error);
        ASSERT_TRUE(strings) << error;
        m_host.localized["AppURLFormatGoogle"] = strings->find("AppURLFormatGoogle").value_or("");
        m_host.localized["AppID"] = strings->find("AppID").value_or("");
        // Comes after the strings are replaced, so the new managers start out with this language's
        // values.
        relaunch();
        loadCachedCatalogue();
        CAppInfoDownloadManager* catalogue = CAppInfoDownloadManager::sharedAppInfoDownloadManager();
        ASSERT_EQ(catalogue->m_appInfos.size(), 5u) << "this game's own entry is left out";

        for (int i = 0; i < 5; ++i) {
            // Leaves exactly one recorded call per app, whose argument is then the package of that
            // app.
            m_host.calls.clear();
            // The result does not matter here; the call is made so that the host records which
            // package name it was asked about.
            MyAPI::IsInstalledApp(catalogue->m_appInfos[static_cast<size_t>(i)]->m_urlScheme.c_str());
            ASSERT_EQ(m_host.callsTo("IsInstalledApp").size(), 1u);
            std::string package = testing_support::describe(m_host.callsTo("IsInstalledApp")[0].arguments.at(0));
            std::string url;
            catalogue->GetAppURL(i, url);
            // The expected link is built from the recorded package, so a link and an installed
            // check that name different apps fail here.
            EXPECT_EQ(url, "https://play.google.com/store/apps/details?id=" + package);
        }
        // The game's own page, which the share texts and the review request open, has the same form.
        std::string ownURL;
        MyAPI::GetAppURL(ownURL);
        EXPECT_EQ(ownURL, "https://play.google.com/store/apps/details?id=jp.co.kestrowe.dotroomescape");
    }
}
