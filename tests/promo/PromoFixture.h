#pragma once

#include "PromoTestServer.h"

#include "app/AppDelegateBase.h"
#include "engine/net/HttpClient.h"
#include "storage/CSettings.h"
#include "support/GameFixture.h"
#include "support/RecordingHost.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class AdMediationManager;
class CAppInfoDownloadManager;

namespace promo_testing {

// The progress store as the game's settings, counting its saves.
class CountingSettings : public CSettings {
public:
    void Save() override
    {
        ++saves;
        CSettings::Save();
    }
    int saves { 0 };
};

// The application object of these tests: current while it lives, handing out its own settings.
class PromoApplication : public AppDelegateBase {
public:
    CSettingsBase* GetSetting() override { return &settings; }
    CountingSettings settings;
};

// One app of a list file; an empty field is left out of the entry.
struct ListedApp {
    std::string index;
    std::string appId;
    std::string md5Normal;
    std::string md5Hd;
    std::string groupType;
};

// The two pictures of one app.
struct Icons {
    std::string normal;
    std::string hd;
};

// A way for the promotion server to fail a download.
struct ServerFault {
    char const* name;
    int status;
    // For a fault answered with status 200: what the body is.
    char const* body;
    PromoTestServer::Behaviour behaviour;
};

// Not found, a server error, a body cut short, a body that is no property list, no answer in time.
// The last case hangs, so it needs a short client time-out (`useShortTimeouts`).
inline constexpr ServerFault kServerFaults[] = {
    { "not found", 404, "<plist version=\"1.0\"><dict/></plist>", PromoTestServer::Behaviour::Serve },
    { "server error", 500, "<plist version=\"1.0\"><dict/></plist>", PromoTestServer::Behaviour::Serve },
    { "truncated body", 200, "<plist version=\"1.0\"><dict><key>root</key><array/></dict></plist>",
        PromoTestServer::Behaviour::Truncate },
    { "garbage body", 200, "<html><body>Please log in to use this network</body></html>",
        PromoTestServer::Behaviour::Serve },
    { "no answer in time", 200, "<plist version=\"1.0\"><dict/></plist>", PromoTestServer::Behaviour::Hang },
};

// A headless director and a game context of the test's own (so a fresh ad mediation manager and
// catalogue), a recording host with a caches directory, and a real web server that the promotion
// server's base URL points at. A relaunch starts both managers again from scratch, as in a new
// process, with the same host, server and time-outs.
class PromoFixture : public testing_support::GameFixture {
protected:
    static constexpr char const* kSettingFile = "ad_mediation.plist";
    static constexpr char const* kSettingPath = "/quandrel/ad_info/ad_mediation.plist";
    static constexpr char const* kAppInfoPath = "/quandrel/app_info/";
    static constexpr char const* kOwnAppId = "jp.co.kestrowe.dotroomescape";
    static constexpr char const* kOldList = "app_info_list_old.txt";
    static constexpr char const* kNewList = "app_info_list.txt";

    void SetUp() override;
    // Every engine gets an application object of its own, as a new process makes one.
    void engineStarted() override;
    void engineStopping() override;
    void TearDown() override;

    CountingSettings& settings() { return m_application->settings; }

    static AdMediationManager* ads();
    static CAppInfoDownloadManager* apps();
    // A file of the app lists' folder on the server.
    static std::string serverPath(std::string const& fileName) { return kAppInfoPath + fileName; }

    // One frame as the screen layers run it: both managers tick, then the director's frame
    // delivers finished downloads.
    void frame();
    // Frames until `done` holds; fails the test after `seconds` of wall-clock time.
    void runUntil(std::function<bool()> const& done, double seconds = 10);
    // Frames until both managers are idle again.
    void runUntilIdle();
    // A refresh of the catalogue, run until it is idle again.
    void refresh();
    // Gives up on a silent server after one second, also after a relaunch.
    void useShortTimeouts();

    std::filesystem::path caches() const { return m_caches; }
    std::filesystem::path appInfo() const { return m_caches / "app_info"; }
    static std::string readFile(std::filesystem::path const& path);
    static void writeFile(std::filesystem::path const& path, std::string const& bytes);
    // Every regular file below the folder, as paths relative to it.
    static std::vector<std::string> filesBelow(std::filesystem::path const& folder);

    // A property list whose top-level dictionary holds `entries` (XML of keys and values).
    static std::string plist(std::string const& entries);
    static std::string appList(std::vector<ListedApp> const& apps);
    // A PNG of the given size in one colour, as the icon pictures are.
    static std::string iconPicture(int size, uint8_t shade);
    static std::string md5(std::string const& bytes);

    // Distinct pictures for every index (57 and 114 pixels), so a file in the wrong place shows.
    static Icons iconsOf(std::string const& index);
    // A list entry whose digests match `iconsOf(index)`.
    static ListedApp listed(std::string const& index, std::string const& appId, std::string const& group = "1");
    void cacheLists(std::vector<ListedApp> const& oldList, std::vector<ListedApp> const& newList);
    // Both icons of the app in the caches directory, matching their digests.
    void cacheIcons(std::string const& index);
    // The catalogue of the cached lists, without a refresh (which would check the icons).
    void loadCachedCatalogue();

    testing_support::RecordingHost m_host;
    std::optional<PromoApplication> m_application;
    PromoTestServer m_server;

private:
    std::filesystem::path m_caches;
    // The HTTP client's limits in force.
    engine::HttpLimits m_limits;
};

}
