/*
 * Keeps a cached catalogue of the publisher's other apps, with their icons, up to date. Ticks send
 * the list requests one at a time, parse the cached lists into `m_appInfos`, then walk the apps
 * and fetch icons whose MD5 differs from the list's. The two waiting states are left by the
 * completion handler, not by a tick, so one request is awaited at a time. Init must come first, as
 * it sets the list names and the settings object. The lookup methods take positions in
 * `m_appInfos`, which are good only until the catalogue is next reloaded.
 */
#include "promo/CAppInfoDownloadManager.h"

#include "app/AppDelegateBase.h"
#include "engine/net/HttpClient.h"
#include "platform/FormatText.h"
#include "platform/MyAPI.h"
#include "promo/PromoDownload.h"
#include "promo/PromoPlistText.h"
#include "promo/PromoServerSettings.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PropertyList.h"
#include "storage/CGetMD5.h"
#include "storage/CSettingsBase.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <utility>

namespace {

constexpr char const* kListFiles[] = { "app_info_list_old.txt", "app_info_list.txt" };
constexpr char const* kServerFolder = "quandrel/app_info/";
// Every installed app of the publisher has a package name of this form (see `MyAPI::IsInstalledApp`).
constexpr char const* kPackagePrefix = "jp.co.kestrowe.";

// "<caches>/app_info", where the lists and icons are kept.
bool appInfoDirectory(std::string& out)
{
    if (!PromoDownload::GetCachesDirectory(out))
        return false;
    out += "/app_info";
    return true;
}

std::string iconFileName(std::string const& index)
{
    return "app_icon_" + index + ".png";
}

// Only the server's name carries the suffix. For index 12, `app_icon_12-hd.png` is stored as
// `hd/app_icon_12.png`, so both sizes share one local name in different folders.
std::string hdIconServerName(std::string const& index)
{
    return "app_icon_" + index + "-hd.png";
}

// The index names files in our caches directory, so it may only ever be a plain name.
bool isSafeIndex(std::string const& index)
{
    return !index.empty() && index != "." && index != ".." && index.find('/') == std::string::npos;
}

// The lists may name this game too; it is not advertised to itself. Its identifier is compared as
// written and as the package name the host is asked about.
bool isThisGame(std::string const& appId, std::string const& ownAppId)
{
    // If this game's identifier is unknown, nothing is taken for it; otherwise an entry `foo`
    // matches both `foo` itself and the package prefix followed by `foo`.
    return !ownAppId.empty() && (appId == ownAppId || kPackagePrefix + appId == ownAppId);
}

// The lists' digests are hexadecimal, which may be written in either case.
bool digestsMatch(std::string const& digest, std::string const& expected)
{
    // The sizes are compared first because std::equal reads as many characters of `expected` as
    // `digest` has. The unsigned char parameters keep std::toupper within the range it is defined
    // for.
    return digest.size() == expected.size()
        && std::equal(digest.begin(), digest.end(), expected.begin(), [](unsigned char a, unsigned char b) {
               return std::toupper(a) == std::toupper(b);
           });
}

bool iconIsCurrent(std::string const& path, std::string const& expectedDigest)
{
    if (!MyAPI::IsFileExist(path.c_str()))
        return false;
    std::string digest;
    MyAPI::GetMD5String(path.c_str(), digest);
    return digestsMatch(digest, expectedDigest);
}

}

// Also restarts a refresh under way. Clearing the counts gives each icon its full number of
// requests again, while the loaded apps stay available to the lookups until StateInit or
// StateLoadAppInfo reloads them.
void CAppInfoDownloadManager::Init()
{
    m_listFiles.assign(std::begin(kListFiles), std::end(kListFiles));
    AppDelegateBase* application = AppDelegateBase::sharedApplication();
    m_settings = application ? application->GetSetting() : nullptr;
    m_iconRequests.clear();
    m_state = StateInit;
}

void CAppInfoDownloadManager::tick(float dt)
{
    switch (m_state) {
    case StateInit:
        tickStateInit(dt);
        break;
    case StateInitListDownload:
        tickStateInitListDownload(dt);
        break;
    case StateLoadAppInfo:
        tickStateLoadAppInfo(dt);
        break;
    case StateInitIconCheck:
        tickStateInitIconCheck(dt);
        break;
    case StateSetDownloadQue:
        tickStateSetDownloadQue(dt);
        break;
    default:
        break;
    }
}

// Null for a position out of range, on which the lookups below leave their output strings
// untouched. The pointer is borrowed from the catalogue and must not be kept across a reload.
CAppInfoDownloadManager::AppDownloadInfo* CAppInfoDownloadManager::AppAt(int i) const
{
    if (i < 0 || static_cast<size_t>(i) >= m_appInfos.size())
        return nullptr;
    return m_appInfos[static_cast<size_t>(i)].get();
}

void CAppInfoDownloadManager::GetAppInfo(int i, std::string& index, std::string& appId)
{
    if (AppDownloadInfo* app = AppAt(i)) {
        index = app->m_index;
        appId = app->m_appId;
    }
}

void CAppInfoDownloadManager::GetAppURL(int i, std::string& url)
{
    AppDownloadInfo* app = AppAt(i);
    if (!app)
        return;
    std::string format;
    MyAPI::GetAppStoreLinkFormat(0, format);
    url = MyAPI::FormatText(format, app->m_appId);
}

void CAppInfoDownloadManager::GetAppIconFileName(int i, std::string& path)
{
    AppDownloadInfo* app = AppAt(i);
    std::string directory;
    if (!app || !appInfoDirectory(directory))
        return;
    std::vector<std::string> const& searchPaths = engine::FileUtils::shared().searchPaths();
    bool hd = !searchPaths.empty() && !searchPaths.front().empty();
    path = directory + (hd ? "/hd/" : "/") + iconFileName(app->m_index);
}

// Fills `list` with catalogue positions, not the `index` texts of the lists. A negative `group`
// takes all groups, and an app whose icon is not on disk yet is left out.
void CAppInfoDownloadManager::GetAppInfoIndex(std::vector<int>& list, bool excludeInstalled, int group)
{
    list.clear();
    for (int i = 0; static_cast<size_t>(i) < m_appInfos.size(); ++i) {
        AppDownloadInfo const& app = *m_appInfos[static_cast<size_t>(i)];
        if (group >= 0 && group != app.m_groupType)
            continue;
        std::string icon;
        GetAppIconFileName(i, icon);
        if (!MyAPI::IsFileExist(icon.c_str()))
            continue;
        if (excludeInstalled && MyAPI::IsInstalledApp(app.m_urlScheme.c_str()))
            continue;
        list.push_back(i);
    }
}

void CAppInfoDownloadManager::GetEnableAppInfoIndex(std::vector<int>& list, int group)
{
    GetAppInfoIndex(list, true, group);
}

// Appends to `m_appInfos`, so callers clear it first or the apps would be listed twice. A list
// that is missing or has no `root` is passed over and the other is still read.
void CAppInfoDownloadManager::LoadAppInfo()
{
    using namespace PromoPlistText;
    std::string directory;
    if (!appInfoDirectory(directory))
        return;
    std::string urlScheme;
    MyAPI::GetURLScheme(urlScheme);
    std::string ownAppId;
    MyAPI::GetString("AppID", ownAppId, -1);
    for (std::string const& name : m_listFiles) {
        auto file = engine::PropertyList::dictionaryFromFile(directory + "/" + name);
        engine::PlistValue::Array const* root = file ? Array(*file, "root") : nullptr;
        if (!root)
            continue;
        for (engine::PlistValue const& entry : *root) {
            auto appId = Text(entry, "app_id_android");
            if (appId && (*appId == urlScheme || isThisGame(*appId, ownAppId)))
                continue;
            std::string index = Text(entry, "index").value_or("");
            if (!isSafeIndex(index))
                continue;
            auto* app = new AppDownloadInfo();
            app->m_groupType = ToInt(Text(entry, "group_type").value_or(""));
            app->m_index = std::move(index);
            app->m_appId = appId.value_or("");
            app->m_md5Normal = Text(entry, "md5_normal").value_or("");
            app->m_md5Hd = Text(entry, "md5_hd").value_or("");
            app->m_urlScheme = app->m_appId;
            m_appInfos.emplace_back(app);
            // Gives up the reference held since `new`; the catalogue's own reference then keeps
            // the app alive until the list is cleared.
            app->release();
        }
    }
}

void CAppInfoDownloadManager::tickStateInit(float)
{
    if (!MyAPI::IsInternetConnection()) {
        m_state = StateLoadAppInfo;
        return;
    }
    // The cached catalogue serves the widgets while the new lists download.
    m_appInfos.clear();
    LoadAppInfo();
    // The queue is a copy because it is used up while downloading, and LoadAppInfo still needs the
    // full `m_listFiles`.
    m_listQueue = m_listFiles;
    m_state = StateInitListDownload;
}

void CAppInfoDownloadManager::tickStateInitListDownload(float)
{
    if (m_listQueue.empty()) {
        m_state = StateLoadAppInfo;
        return;
    }
    Request(m_listQueue.front());
    // Taken off before the answer is known, so a list that fails is not asked for again in this
    // refresh and its cached copy is used.
    m_listQueue.erase(m_listQueue.begin());
    m_state = StateWaitListDownload;
}

void CAppInfoDownloadManager::tickStateLoadAppInfo(float)
{
    m_appInfos.clear();
    LoadAppInfo();
    m_state = StateInitIconCheck;
}

void CAppInfoDownloadManager::tickStateInitIconCheck(float)
{
    if (m_appInfos.empty()) {
        m_state = StateIdle;
        return;
    }
    m_iconIndex = 0;
    m_state = StateSetDownloadQue;
}

// Sends at most one request a tick and returns to the same app after each answer. With both icons
// outdated and both downloads good, the first visit asks for the HD icon, the second finds it
// current and asks for the normal one, and the third moves on to the next app.
void CAppInfoDownloadManager::tickStateSetDownloadQue(float)
{
    AppDownloadInfo* app = AppAt(m_iconIndex);
    std::string directory;
    if (!app || !appInfoDirectory(directory)) {
        // Running past the last app is the normal end of the walk, and the time of the refresh is
        // saved here. A catalogue without apps goes idle earlier and leaves that time as it was.
        if (m_settings) {
            m_settings->timeAppInfoDownload = static_cast<int>(std::time(nullptr));
            m_settings->Save();
        }
        m_state = StateIdle;
        return;
    }
    std::string name = iconFileName(app->m_index);
    std::string hdDirectory = directory + "/hd";
    // RequestIcon answers false once the icon's requests are used up. The walk then goes on, so an
    // icon that keeps failing its digest cannot hold up the rest.
    if (!iconIsCurrent(hdDirectory + "/" + name, app->m_md5Hd)
        && RequestIcon(hdIconServerName(app->m_index), hdDirectory, name, app->m_md5Hd))
        return;
    if (!iconIsCurrent(directory + "/" + name, app->m_md5Normal) && RequestIcon(name, directory, name, app->m_md5Normal))
        return;
    ++m_iconIndex;
}

void CAppInfoDownloadManager::Request(std::string const& fileName)
{
    engine::HttpRequest* request = PromoDownload::Get(PromoServerSettings::URLFor(kServerFolder, fileName), fileName,
        this, [this](engine::HttpResponse* response) { onHttpRequestCompleted(&engine::HttpClient::shared(), response); });
    // The id is enough to recognise the answer and keeps no pointer to a request that may be gone
    // by then.
    m_awaitedRequest = request->objectId();
}

bool CAppInfoDownloadManager::RequestIcon(
    std::string const& serverName, std::string directory, std::string fileName, std::string digest)
{
    // A path seen for the first time starts at 0. The folder is part of the key, so the HD and
    // normal icons of one app are counted apart, and the counts last until Init.
    int& requests = m_iconRequests[directory + "/" + fileName];
    if (requests >= kMaxIconRequests)
        return false;
    ++requests;
    m_iconDirectory = std::move(directory);
    m_iconFileName = std::move(fileName);
    m_iconDigest = std::move(digest);
    Request(serverName);
    m_state = StateWaitIconDownload;
    return true;
}

void CAppInfoDownloadManager::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response)
{
    // Only the request sent last is awaited; one overtaken by a new refresh has nothing to say.
    if (!response || !response->getHttpRequest() || response->getHttpRequest()->objectId() != m_awaitedRequest)
        return;
    // An answer that arrives after Init has restarted the refresh finds neither waiting state and
    // is dropped.
    if (m_state == StateWaitListDownload)
        ListDownloaded(response);
    else if (m_state == StateWaitIconDownload)
        IconDownloaded(response);
}

void CAppInfoDownloadManager::ListDownloaded(engine::HttpResponse* response)
{
    std::string directory;
    std::vector<uint8_t> const* body = PromoDownload::SucceededBody(response);
    if (body && PromoDownload::IsPropertyListDictionary(*body) && appInfoDirectory(directory))
        MyAPI::WriteFile(directory.c_str(), response->getHttpRequest()->getTag().c_str(), body->data(), body->size());
    // Reached on failure too, so the next tick goes on with the next list or, with none left, the
    // load.
    m_state = StateInitListDownload;
}

void CAppInfoDownloadManager::IconDownloaded(engine::HttpResponse* response)
{
    std::vector<uint8_t> const* body = PromoDownload::SucceededBody(response);
    // Only a picture that passes its check is kept, so an icon on disk is one the list vouches for;
    // one that fails leaves the file as it was, and the check below asks for it again.
    if (body && digestsMatch(CGetMD5::HexDigest(body->data(), body->size()), m_iconDigest)) {
        // Written under the remembered local name, since the request's tag is the server's name,
        // which differs for HD icons.
        MyAPI::WriteFile(m_iconDirectory.c_str(), m_iconFileName.c_str(), body->data(), body->size());
        // The next icon row must show the new picture, not the one cached under the same path.
        engine::TextureCache::shared().removeTextureForKey(m_iconDirectory + "/" + m_iconFileName);
    }
    // The same app is checked again, so a fresh icon is verified before the next app.
    m_state = StateSetDownloadQue;
}
