/*
 * Runs CAppInfoDownloadManager against a scripted test server and checks what it requests, what it
 * leaves on disk and which apps it then offers. A typical test registers the server's answers,
 * seeds the cache where needed and calls refresh(), or steps through Init() and runUntil() when it
 * must look at a state in between. It then compares the server's request log, the files below
 * appInfo() and m_appInfos. The expectations share two rules: the old list's apps precede the new
 * list's, and an icon is kept only if it matches the digest in its list.
 */
#include "PromoFixture.h"

#include "promo/CAppInfoDownloadManager.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <ctime>

using promo_testing::Icons;
using promo_testing::ListedApp;
using promo_testing::PromoTestServer;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// An HD icon has two names: the server offers it as "app_icon_7-hd.png", while on disk it is
// "hd/app_icon_7.png". The helpers and the expected paths below depend on that mapping.
class CAppInfoDownloadManagerTest : public promo_testing::PromoFixture {
protected:
    // The order of the arguments is also the order of the catalogue: apps of oldList take the
    // first positions, those of newList follow.
    void serveLists(std::vector<ListedApp> const& oldList, std::vector<ListedApp> const& newList)
    {
        m_server.serve(serverPath(kOldList), appList(oldList));
        m_server.serve(serverPath(kNewList), appList(newList));
    }

    void serveIcons(std::string const& index)
    {
        Icons icons = iconsOf(index);
        m_server.serve(serverPath("app_icon_" + index + ".png"), icons.normal);
        m_server.serve(serverPath("app_icon_" + index + "-hd.png"), icons.hd);
    }

    // Keeps catalogue order and duplicates, so an ElementsAre on the result also checks how the
    // two lists were joined.
    std::vector<std::string> catalogueIndexes()
    {
        std::vector<std::string> indexes;
        for (auto const& app : apps()->m_appInfos)
            indexes.push_back(app->m_index);
        return indexes;
    }

    // Keeps the order of the requests and any repeats, so an ElementsAre on the result also proves
    // that no icon was asked for twice.
    std::vector<std::string> iconRequests() const
    {
        std::vector<std::string> icons;
        for (std::string const& path : m_server.requests())
            if (path.find("app_icon_") != std::string::npos)
                icons.push_back(path);
        return icons;
    }
};

}

TEST_F(CAppInfoDownloadManagerTest, RefreshDownloadsBothListsThenEveryIconAndSavesTheTime)
{
    serveLists({ listed("3", "three") }, { listed("7", "seven", "1"), listed("8", "eight", "2") });
    for (char const* index : { "3", "7", "8" })
        serveIcons(index);
    // Reset so that the counts below belong to the refreshes of this test alone.
    settings().saves = 0;
    auto before = static_cast<int>(std::time(nullptr));

    refresh();

    // The icons go in catalogue order, the HD one before the normal one for each app, and only
    // after both lists are in.
    EXPECT_THAT(m_server.requests(),
        ElementsAre(serverPath(kOldList), serverPath(kNewList), serverPath("app_icon_3-hd.png"), serverPath("app_icon_3.png"),
            serverPath("app_icon_7-hd.png"), serverPath("app_icon_7.png"), serverPath("app_icon_8-hd.png"),
            serverPath("app_icon_8.png")));
    EXPECT_THAT(filesBelow(appInfo()),
        ElementsAre("app_icon_3.png", "app_icon_7.png", "app_icon_8.png", kNewList, kOldList, "hd/app_icon_3.png",
            "hd/app_icon_7.png", "hd/app_icon_8.png"));
    for (char const* index : { "3", "7", "8" }) {
        EXPECT_EQ(readFile(appInfo() / ("app_icon_" + std::string(index) + ".png")), iconsOf(index).normal) << index;
        EXPECT_EQ(readFile(appInfo() / "hd" / ("app_icon_" + std::string(index) + ".png")), iconsOf(index).hd) << index;
    }
    EXPECT_THAT(catalogueIndexes(), ElementsAre("3", "7", "8"));
    // Position 2 is index "8": one app of the old list, then "7" and "8" of the new one. Its group
    // was listed as "2".
    EXPECT_EQ(apps()->m_appInfos[2]->m_groupType, 2);
    EXPECT_EQ(settings().saves, 1);
    // The bounds include equality because the time is in whole seconds and a refresh can start and
    // end within the same one.
    EXPECT_GE(settings().timeAppInfoDownload, before);
    EXPECT_LE(settings().timeAppInfoDownload, static_cast<int>(std::time(nullptr)));

    // Everything is current now: the next refresh fetches the lists only.
    m_server.clearRequests();
    refresh();
    EXPECT_THAT(m_server.requests(), ElementsAre(serverPath(kOldList), serverPath(kNewList)));
    // The time is saved again even though no icon had to be fetched.
    EXPECT_EQ(settings().saves, 2);
}

TEST_F(CAppInfoDownloadManagerTest, AWrongHdIconIsFetchedByItsHdNameAndStoredInTheHdFolder)
{
    serveLists({}, { listed("7", "seven") });
    serveIcons("7");
    cacheIcons("7");
    // Must follow cacheIcons(), which stores the right pictures: now the normal icon passes its
    // digest and only the HD one fails.
    writeFile(appInfo() / "hd" / "app_icon_7.png", "an older picture");

    refresh();

    EXPECT_THAT(iconRequests(), ElementsAre(serverPath("app_icon_7-hd.png")));
    EXPECT_EQ(readFile(appInfo() / "hd" / "app_icon_7.png"), iconsOf("7").hd);
    // The "-hd" suffix belongs to the request; neither folder may gain a file with that name.
    EXPECT_FALSE(std::filesystem::exists(appInfo() / "app_icon_7-hd.png"));
    EXPECT_FALSE(std::filesystem::exists(appInfo() / "hd" / "app_icon_7-hd.png"));
}

TEST_F(CAppInfoDownloadManagerTest, AnIconThatNeverVerifiesIsRequestedThreeTimesPerRefreshAndNeverKept)
{
    struct Case {
        char const* name;
        int status;
        std::string body;
    };
    // The first body arrives with status 200 and can be refused only by its digest. The second is
    // the right picture, so there the status alone decides.
    Case const cases[] = {
        { "a picture that does not match its digest", 200, iconsOf("8").hd },
        { "icon not on the server", 404, iconsOf("7").hd },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        m_server.clearRequests();
        // The case before leaves a verified normal icon behind. With it still on disk that icon
        // would not be requested, and the count of 1 below would fail.
        std::filesystem::remove_all(appInfo());
        serveLists({}, { listed("7", "seven") });
        serveIcons("7");
        // Replaces the good HD answer serveIcons() has just registered, so it has to come after
        // that call.
        m_server.serve(serverPath("app_icon_7-hd.png"), c.body, c.status);

        refresh();
        EXPECT_EQ(m_server.requestCount(serverPath("app_icon_7-hd.png")), 3u);
        EXPECT_EQ(m_server.requestCount(serverPath("app_icon_7.png")), 1u);
        refresh();
        // The log is not cleared between the two refreshes, so 3 + 3 = 6. The normal icon stays at
        // 1 because it was verified and stored the first time.
        EXPECT_EQ(m_server.requestCount(serverPath("app_icon_7-hd.png")), 6u) << "a new refresh tries again";
        EXPECT_EQ(m_server.requestCount(serverPath("app_icon_7.png")), 1u);

        // Only checked pictures are on disk, so the app is not offered where the HD icon is shown.
        EXPECT_FALSE(std::filesystem::exists(appInfo() / "hd" / "app_icon_7.png"));
        engine::FileUtils::shared().setSearchPaths({ "hd" });
        // The 99 must be gone afterwards: the call replaces the content of the vector, even when
        // it finds no app.
        std::vector<int> shown { 99 };
        apps()->GetEnableAppInfoIndex(shown, -1);
        EXPECT_THAT(shown, IsEmpty());
        // Without the "hd" search path the normal icon decides, and that one is on disk. The 0
        // expected below is the catalogue position of app "7", not its index.
        engine::FileUtils::shared().setSearchPaths({});
        apps()->GetEnableAppInfoIndex(shown, -1);
        EXPECT_THAT(shown, ElementsAre(0));
    }
}

TEST_F(CAppInfoDownloadManagerTest, DigestsAreComparedWithoutRegardToCase)
{
    ListedApp app = listed("7", "seven");
    std::transform(app.md5Hd.begin(), app.md5Hd.end(), app.md5Hd.begin(), [](char ch) { return std::tolower(ch); });
    // Lowers only the first 16 of the 32 digits, so this digest has mixed case while the HD one is
    // lower-case throughout.
    std::transform(app.md5Normal.begin(), app.md5Normal.begin() + 16, app.md5Normal.begin(),
        [](char ch) { return std::tolower(ch); });
    serveLists({}, { app });
    serveIcons("7");

    refresh();
    // One request each shows that the first answer passed; a digest taken as different would have
    // led to three.
    EXPECT_THAT(iconRequests(), ElementsAre(serverPath("app_icon_7-hd.png"), serverPath("app_icon_7.png")));
    EXPECT_EQ(readFile(appInfo() / "hd" / "app_icon_7.png"), iconsOf("7").hd);
    EXPECT_EQ(readFile(appInfo() / "app_icon_7.png"), iconsOf("7").normal);

    m_server.clearRequests();
    // This time the same digests are compared with the files on disk instead of a fresh download.
    refresh();
    EXPECT_THAT(iconRequests(), IsEmpty()) << "icons matching a lower-case digest were fetched again";
}

TEST_F(CAppInfoDownloadManagerTest, UnsafeIndexesAreLeftOutAndNothingIsRequestedOrWrittenForThem)
{
    std::vector<ListedApp> unsafe;
    // Each of these would change the path if pasted into it, as in "app_icon_../../escaped.png".
    // They carry full-length digests, so a missing digest cannot be the reason why no icon is
    // requested.
    for (char const* index : { "../../escaped", "a/b", "..", ".", "/abs" })
        unsafe.push_back({ index, "bad", "0123456789ABCDEF0123456789ABCDEF", "0123456789ABCDEF0123456789ABCDEF", "1" });
    unsafe.push_back({ "", "no index", "", "", "1" });
    std::vector<ListedApp> newList = unsafe;
    // The good app comes last, which shows that a refused entry does not end the reading of the
    // list.
    newList.push_back(listed("7", "seven"));
    serveLists(unsafe, newList);
    serveIcons("7");

    refresh();

    EXPECT_THAT(catalogueIndexes(), ElementsAre("7"));
    EXPECT_THAT(iconRequests(), ElementsAre(serverPath("app_icon_7-hd.png"), serverPath("app_icon_7.png")));
    // Searches the whole temporary directory and not just appInfo(), because a path with ".." in
    // it would end up outside that folder.
    EXPECT_THAT(filesBelow(tempDir()),
        ElementsAre("UserDefault.xml", "UserDefault.xml.last-good", "caches/app_info/app_icon_7.png",
            "caches/app_info/app_info_list.txt",
            "caches/app_info/app_info_list_old.txt", "caches/app_info/hd/app_icon_7.png"));
}

TEST_F(CAppInfoDownloadManagerTest, AnIndexEndingInHdKeepsItsIconsUnderItsOwnName)
{
    serveLists({}, { listed("7-hd", "sevenhd") });
    serveIcons("7-hd");

    refresh();

    // "app_icon_7-hd.png" is the normal icon of this app but would be the HD icon of an app "7".
    // The name alone cannot tell the two apart, so the suffix must not decide the folder.
    EXPECT_THAT(iconRequests(), ElementsAre(serverPath("app_icon_7-hd-hd.png"), serverPath("app_icon_7-hd.png")));
    EXPECT_EQ(readFile(appInfo() / "app_icon_7-hd.png"), iconsOf("7-hd").normal);
    EXPECT_EQ(readFile(appInfo() / "hd" / "app_icon_7-hd.png"), iconsOf("7-hd").hd);
    EXPECT_FALSE(std::filesystem::exists(appInfo() / "hd" / "app_icon_7.png"));
}

TEST_F(CAppInfoDownloadManagerTest, TheCachedCatalogueServesTheWidgetsWhileTheListsDownload)
{
    cacheLists({}, { listed("3", "three") });
    cacheIcons("3");
    // The answer is held back until release(), which keeps the manager waiting for its first list
    // while the catalogue is examined.
    m_server.serve(serverPath(kOldList), appList({}), 200, PromoTestServer::Behaviour::Hang);
    m_server.serve(serverPath(kNewList), appList({ listed("7", "seven") }));
    serveIcons("7");

    apps()->Init();
    runUntil([&] { return m_server.requestCount(serverPath(kOldList)) == 1; });
    EXPECT_EQ(apps()->m_state, CAppInfoDownloadManager::StateWaitListDownload);
    EXPECT_THAT(catalogueIndexes(), ElementsAre("3"));
    std::vector<int> shown;
    apps()->GetEnableAppInfoIndex(shown, -1);
    EXPECT_THAT(shown, ElementsAre(0));

    m_server.release();
    runUntil([&] { return apps()->m_state == CAppInfoDownloadManager::StateIdle; });
    // The downloaded lists replace the cached catalogue rather than add to it: "3" is in neither
    // of them and is gone.
    EXPECT_THAT(catalogueIndexes(), ElementsAre("7"));
}

TEST_F(CAppInfoDownloadManagerTest, AnswersToARefreshThatWasStartedOverAreIgnored)
{
    m_server.serve(serverPath(kOldList), appList({}), 200, PromoTestServer::Behaviour::Hang);
    m_server.serve(serverPath(kNewList), appList({ listed("7", "seven") }));
    serveIcons("7");

    // The application returns to the foreground while the first list is on its way.
    apps()->Init();
    runUntil([&] { return m_server.requestCount(serverPath(kOldList)) == 1; });
    // Starts the refresh again while the first request is still unanswered, so that two requests
    // for the old list are under way.
    apps()->Init();
    frame();
    frame();
    EXPECT_EQ(apps()->m_state, CAppInfoDownloadManager::StateWaitListDownload);
    m_server.release();
    runUntil([&] { return apps()->m_state == CAppInfoDownloadManager::StateIdle; });
    // Gives a late answer time to do its harm after the manager has become idle, before the counts
    // are taken.
    for (int i = 0; i < 30; ++i)
        frame();

    // Had the older answer counted, a list would have been taken for an icon and fetched again.
    EXPECT_EQ(m_server.requestCount(serverPath(kOldList)), 2u);
    // The old list was asked for once per Init(), but the new list only once, since the first run
    // never got past the old one.
    EXPECT_EQ(m_server.requestCount(serverPath(kNewList)), 1u);
    EXPECT_EQ(m_server.requestCount(serverPath("app_icon_7-hd.png")), 1u);
    EXPECT_EQ(readFile(appInfo() / "hd" / "app_icon_7.png"), iconsOf("7").hd);
    EXPECT_EQ(readFile(appInfo() / "app_icon_7.png"), iconsOf("7").normal);
    EXPECT_EQ(apps()->m_state, CAppInfoDownloadManager::StateIdle);
}

TEST_F(CAppInfoDownloadManagerTest, AnEmptyCatalogueEndsTheRefreshWithoutTheIconCheck)
{
    serveLists({}, {});
    // Both values are zeroed so that any save during the refresh would show.
    settings().saves = 0;
    settings().timeAppInfoDownload = 0;

    refresh();

    EXPECT_THAT(iconRequests(), IsEmpty());
    // With no apps the refresh ends before the step that records the time, unlike a refresh whose
    // icons are all current, which does save.
    EXPECT_EQ(settings().saves, 0);
    EXPECT_EQ(settings().timeAppInfoDownload, 0);
}

TEST_F(CAppInfoDownloadManagerTest, OfflineStartLoadsTheCachedCatalogueWithoutAnyRequest)
{
    cacheLists({ listed("3", "three") }, { listed("7", "seven") });
    cacheIcons("3");
    cacheIcons("7");
    m_host.online = false;

    apps()->Init();
    // A second Init() must load the catalogue afresh: were it to append, the indexes would read
    // "3", "7", "3", "7".
    apps()->Init();
    runUntil([&] { return apps()->m_state == CAppInfoDownloadManager::StateIdle; });

    EXPECT_THAT(m_server.requests(), IsEmpty());
    EXPECT_THAT(catalogueIndexes(), ElementsAre("3", "7"));
    std::vector<int> shown;
    apps()->GetEnableAppInfoIndex(shown, -1);
    EXPECT_THAT(shown, ElementsAre(0, 1));
}

TEST_F(CAppInfoDownloadManagerTest, ShowableAppsNeedAnIconOnDiskAndMayNotBeInstalled)
{
    // 0: group 1 with both icons; 1: group 2 with both icons, installed; 2: group 2 without icons;
    // 3: group 1 with the normal icon only.
    cacheLists({}, { listed("1", "one", "1"), listed("2", "two", "2"), listed("3", "three", "2"), listed("4", "four", "1") });
    cacheIcons("1");
    cacheIcons("2");
    writeFile(appInfo() / "app_icon_4.png", iconsOf("4").normal);
    // The host reports the full package name, while the list gives this app only as "two"; the two
    // must still be matched.
    m_host.installed = { "jp.co.kestrowe.two" };
    loadCachedCatalogue();

    struct Case {
        bool hd;
        bool excludeInstalled;
        int group;
        std::vector<int> shown;
    };
    // Group -1 means every group. Group 2 without installed apps is empty because position 1 is
    // installed and position 2 has no icon. With HD on, position 3 drops out, having only a normal
    // icon.
    Case const cases[] = {
        { false, true, -1, { 0, 3 } },
        { false, false, -1, { 0, 1, 3 } },
        { false, false, 2, { 1 } },
        { false, true, 2, {} },
        { false, false, 1, { 0, 3 } },
        { true, false, -1, { 0, 1 } },
        { true, true, 1, { 0 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "hd " << c.hd << " exclude " << c.excludeInstalled << " group " << c.group);
        engine::FileUtils::shared().setSearchPaths(c.hd ? std::vector<std::string> { "hd" } : std::vector<std::string> {});
        std::vector<int> shown { 99 };
        apps()->GetAppInfoIndex(shown, c.excludeInstalled, c.group);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(CAppInfoDownloadManagerTest, BothListsStayWholeButThisGameIsLeftOut)
{
    // "20" and "21" name this game, by its short and its full id, and are left out, as is "22"
    // with its empty id. "23" has no id key at all and stays.
    std::string newList = plist("<key>root</key><array>"
                                "<dict><key>index</key><string>7</string><key>app_id_android</key><string>seven</string></dict>"
                                "<dict><key>index</key><string>20</string><key>app_id_android</key><string>dotroomescape</string></dict>"
                                "<dict><key>index</key><string>21</string><key>app_id_android</key><string>jp.co.kestrowe.dotroomescape</string></dict>"
                                "<dict><key>index</key><string>22</string><key>app_id_android</key><string></string></dict>"
                                "<dict><key>index</key><string>23</string><key>group_type</key><integer>4</integer></dict>"
                                "<dict><key>index</key><integer>+5</integer><key>group_type</key><real>2e1</real></dict>"
                                "</array>");
    // "7" stands in both lists on purpose: joining them does not remove duplicates, so it appears
    // twice in the catalogue.
    writeFile(appInfo() / kOldList, appList({ listed("7", "seven"), listed("8", "eight") }));
    writeFile(appInfo() / kNewList, newList);
    loadCachedCatalogue();

    // Values are their texts whatever their element: "+5" names its icons as written, "2e1" is group 2.
    EXPECT_THAT(catalogueIndexes(), ElementsAre("7", "8", "7", "23", "+5"));
    // Position 3 is index "23", whose entry has only an index and a group; the absent keys must
    // read as empty texts.
    auto const& fourth = *apps()->m_appInfos[3];
    EXPECT_EQ(fourth.m_groupType, 4);
    EXPECT_EQ(fourth.m_appId, "");
    EXPECT_EQ(fourth.m_md5Hd, "");
    EXPECT_EQ(apps()->m_appInfos[4]->m_groupType, 2);

    std::string index;
    std::string appId;
    std::string url;
    apps()->GetAppInfo(1, index, appId);
    apps()->GetAppURL(1, url);
    EXPECT_EQ(index, "8");
    EXPECT_EQ(appId, "eight");
    EXPECT_EQ(url, "https://store.example/details?id=eight");

    std::string normal;
    std::string hd;
    // No icon was cached in this test, so the name is given whether or not the file exists. The
    // search path in force at the time of the call selects the folder.
    apps()->GetAppIconFileName(1, normal);
    engine::FileUtils::shared().setSearchPaths({ "hd" });
    apps()->GetAppIconFileName(1, hd);
    EXPECT_EQ(normal, (appInfo() / "app_icon_8.png").string());
    EXPECT_EQ(hd, (appInfo() / "hd" / "app_icon_8.png").string());

    // A position outside the catalogue changes nothing.
    std::string untouched = "kept";
    // The catalogue has five entries, at positions 0 to 4, so 5 is the first one past the end.
    apps()->GetAppURL(5, untouched);
    apps()->GetAppIconFileName(-1, untouched);
    EXPECT_EQ(untouched, "kept");
}

TEST_F(CAppInfoDownloadManagerTest, AFailedDownloadKeepsTheCachedFilesAndTheRefreshGoesOn)
{
    // A server that never answers is given up only at the time-out, and this loop meets each fault
    // on several requests.
    useShortTimeouts();
    ListedApp app = listed("7", "seven");
    // App 8's icons are current: whatever the server does, they are neither requested nor touched.
    std::string cachedList = appList({ app, listed("8", "eight") });
    std::string staleHd = "a stale picture";
    std::vector<std::string> logged;
    for (promo_testing::ServerFault const& fault : promo_testing::kServerFaults) {
        SCOPED_TRACE(fault.name);
        relaunch();
        engine::setLogSink([&](std::string const& line) { logged.push_back(line); });
        m_server.clearRequests();
        logged.clear();
        writeFile(appInfo() / kOldList, cachedList);
        writeFile(appInfo() / kNewList, cachedList);
        writeFile(appInfo() / "app_icon_7.png", iconsOf("7").normal);
        // Only the HD icon of app 7 is wrong, which makes it the one icon the refresh has to ask
        // for.
        writeFile(appInfo() / "hd" / "app_icon_7.png", staleHd);
        cacheIcons("8");
        for (std::string name : { kOldList, kNewList, "app_icon_7-hd.png" })
            m_server.serve(serverPath(name), fault.body, fault.status, fault.behaviour);

        refresh();

        // This must hold as well when the body arrives whole with status 200: a list that cannot
        // be used may not replace the cached one.
        EXPECT_EQ(readFile(appInfo() / kOldList), cachedList);
        EXPECT_EQ(readFile(appInfo() / kNewList), cachedList);
        // App 7 stands in the catalogue twice, once from each list, yet there are three requests
        // and not six: the limit counts per icon, not per entry.
        EXPECT_EQ(m_server.requestCount(serverPath("app_icon_7-hd.png")), 3u);
        // Whatever arrived, nothing that fails the digest replaces the cached picture.
        EXPECT_EQ(readFile(appInfo() / "hd" / "app_icon_7.png"), staleHd);
        EXPECT_EQ(readFile(appInfo() / "app_icon_8.png"), iconsOf("8").normal);
        EXPECT_EQ(readFile(appInfo() / "hd" / "app_icon_8.png"), iconsOf("8").hd);
        EXPECT_EQ(m_server.requestCount(serverPath("app_icon_8-hd.png")) + m_server.requestCount(serverPath("app_icon_8.png")), 0u);
        EXPECT_THAT(catalogueIndexes(), ElementsAre("7", "8", "7", "8"));
        EXPECT_EQ(apps()->m_state, CAppInfoDownloadManager::StateIdle);
        // A transfer that failed is logged once with its address, the icon asked for three times too;
        // a body that arrived whole is no failed download.
        bool const transferFails = fault.status != 200 || fault.behaviour != PromoTestServer::Behaviour::Serve;
        for (std::string name : { kOldList, kNewList, "app_icon_7-hd.png" }) {
            // The base address ends in a slash and serverPath() begins with one, so substr(1)
            // drops the second. The text stops at "failed: " because the reason differs from fault
            // to fault.
            std::string const start = "HttpClient: GET " + m_server.baseURL() + serverPath(name).substr(1) + " failed: ";
            EXPECT_EQ(std::count_if(logged.begin(), logged.end(), [&](std::string const& line) { return line.starts_with(start); }),
                transferFails ? 1 : 0)
                << name;
        }
    }
}
