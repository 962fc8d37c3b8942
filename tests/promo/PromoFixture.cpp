/*
 * Sets up the surroundings of the promotion tests and supplies their test data. Each engine start
 * creates a fresh application object and points the game at the test server, while the host, the
 * server and the HTTP limits outlive a relaunch. Downloads make progress only while a test runs
 * frames, which the `runUntil` helpers do up to a deadline. Lists and icons both derive from
 * `iconsOf`, so an entry made by `listed` carries the digests of the files that `cacheIcons`
 * writes.
 */
#include "PromoFixture.h"

#include "engine/base/Object.h"
#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"
#include "promo/PromoServerSettings.h"
#include "engine/render/Image.h"
#include "engine/services/FileUtils.h"
#include "storage/CGetMD5.h"
#include "support/FilledImage.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace promo_testing {

void PromoFixture::SetUp()
{
    GameFixture::SetUp();
    m_caches = tempDir() / "caches";
    std::filesystem::create_directories(m_caches);
    m_host.cachesPath = m_caches.string();
    // Replaces the whole table; a test that needs another value changes that one key afterwards.
    m_host.localized = {
        { "AdMediationFileName", kSettingFile },
        { "AppID", kOwnAppId },
        { "AppURLFormatGoogle", "https://store.example/details?id=%s" },
    };
    // Drops the calls made during set-up, so a test counts only its own.
    m_host.calls.clear();
}

void PromoFixture::engineStarted()
{
    GameFixture::engineStarted();
    // Replaces any earlier application object, so the settings' save counter starts at 0 again.
    m_application.emplace();
    m_host.install();
    PromoServerSettings::SetBaseURL(m_server.baseURL());
    // Applied on every engine start, so limits shortened by a test stay in force after a relaunch.
    engine::HttpClient::shared().setLimits(m_limits);
}

void PromoFixture::engineStopping()
{
    // Undoes `engineStarted` in reverse: the application goes before the base class stops the
    // engine.
    m_application.reset();
    GameFixture::engineStopping();
}

void PromoFixture::TearDown()
{
    // Lets go of answers still held back by a Hang route, so that no request is left waiting on
    // the server.
    m_server.release();
}

void PromoFixture::useShortTimeouts()
{
    m_limits.connectTimeoutSeconds = 1;
    m_limits.totalTimeoutSeconds = 1;
    // `engineStarted` applies the limits only at the next start, so the running client is told
    // here as well.
    engine::HttpClient::shared().setLimits(m_limits);
}

void PromoFixture::frame()
{
    constexpr float dt = 1.0f / 60;
    AdMediationManager::sharedAdMediationManager()->tick(dt);
    CAppInfoDownloadManager::sharedAppInfoDownloadManager()->tick(dt);
    director().step(dt);
}

void PromoFixture::runUntil(std::function<bool()> const& done, double seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the first frame, so one that already holds runs no frame at
    // all. A time-out is recorded as a failure but does not end the test; the caller carries on.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "gave up waiting after " << seconds << " s";
            return;
        }
        frame();
        // The pause gives the network threads real time to work. Game time still advances by 1/60
        // s per frame, so it does not follow the wall clock.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

AdMediationManager* PromoFixture::ads()
{
    return AdMediationManager::sharedAdMediationManager();
}

CAppInfoDownloadManager* PromoFixture::apps()
{
    return CAppInfoDownloadManager::sharedAppInfoDownloadManager();
}

void PromoFixture::refresh()
{
    apps()->Init();
    runUntil([] { return apps()->m_state == CAppInfoDownloadManager::StateIdle; });
}

void PromoFixture::runUntilIdle()
{
    runUntil([] {
        return ads()->m_state == AdMediationManager::StateIdle && apps()->m_state == CAppInfoDownloadManager::StateIdle;
    });
}

std::string PromoFixture::readFile(std::filesystem::path const& path)
{
    // A file that cannot be opened reads as an empty string, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void PromoFixture::writeFile(std::filesystem::path const& path, std::string const& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes can be read back as
    // soon as this returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> PromoFixture::filesBelow(std::filesystem::path const& folder)
{
    std::vector<std::string> files;
    // Throws if the folder does not exist. The order of a directory walk is unspecified, hence the
    // sort below.
    for (auto const& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string PromoFixture::plist(std::string const& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n";
}

std::string PromoFixture::appList(std::vector<ListedApp> const& apps)
{
    // Values go into the XML unescaped, so they must not contain characters such as & or <. An
    // empty value drops its key too: an app with only index "1" becomes a dict with that single
    // key.
    auto field = [](char const* key, std::string const& value) {
        return value.empty() ? std::string() : "<key>" + std::string(key) + "</key><string>" + value + "</string>";
    };
    std::string root;
    for (ListedApp const& app : apps)
        root += "<dict>" + field("index", app.index) + field("app_id_android", app.appId) + field("md5_normal", app.md5Normal)
            + field("md5_hd", app.md5Hd) + field("group_type", app.groupType) + "</dict>";
    return plist("<key>root</key><array>" + root + "</array>");
}

std::string PromoFixture::iconPicture(int size, uint8_t shade)
{
    std::vector<uint8_t> bytes = engine::encodePng(testing_support::filledImage(size, size, shade));
    return { bytes.begin(), bytes.end() };
}

std::string PromoFixture::md5(std::string const& bytes)
{
    return CGetMD5::HexDigest(bytes.data(), bytes.size());
}

Icons PromoFixture::iconsOf(std::string const& index)
{
    // The shade depends on the index alone, so repeated calls return the same bytes and the
    // digests in a list match the files written separately.
    auto shade = static_cast<uint8_t>(std::hash<std::string> {}(index));
    return { iconPicture(57, shade), iconPicture(114, shade) };
}

ListedApp PromoFixture::listed(std::string const& index, std::string const& appId, std::string const& group)
{
    Icons icons = iconsOf(index);
    return { index, appId, md5(icons.normal), md5(icons.hd), group };
}

void PromoFixture::cacheLists(std::vector<ListedApp> const& oldList, std::vector<ListedApp> const& newList)
{
    writeFile(appInfo() / kOldList, appList(oldList));
    writeFile(appInfo() / kNewList, appList(newList));
}

void PromoFixture::cacheIcons(std::string const& index)
{
    Icons icons = iconsOf(index);
    writeFile(appInfo() / ("app_icon_" + index + ".png"), icons.normal);
    // The hd icon has the same file name in a subfolder: index "3" gives app_icon_3.png and
    // hd/app_icon_3.png.
    writeFile(appInfo() / "hd" / ("app_icon_" + index + ".png"), icons.hd);
}

void PromoFixture::loadCachedCatalogue()
{
    CAppInfoDownloadManager* catalogue = CAppInfoDownloadManager::sharedAppInfoDownloadManager();
    catalogue->Init();
    // No frame runs in between, so no finished download is delivered before the cached lists are
    // read.
    catalogue->LoadAppInfo();
}

}
