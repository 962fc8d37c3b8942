#pragma once

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CSettingsBase;

namespace engine {
class HttpClient;
class HttpResponse;
}

// The catalogue of the publisher's other apps: two list files and every app's icons in two sizes,
// downloaded from the promotion server into "<caches>/app_info" and checked against the MD5
// digests of the lists. Stepped once per frame by the screen layers; each `Init` starts a refresh.
//
//   state                    a tick does                                     leaves for
//   Idle (0)                 nothing                                         1 on Init
//   Init (1)                 loads the cached lists, queues both downloads   2, or 4 offline
//   InitListDownload (2)     requests the next queued list                   3, or 4 when none is left
//   WaitListDownload (3)     nothing; the completion caches a good list      2 when it runs
//   LoadAppInfo (4)          loads the catalogue from the cached lists       5
//   InitIconCheck (5)        starts with the first app                       7, or 0 when empty
//   WaitIconDownload (6)     nothing; the completion stores the icon when    7 when it runs
//                            it matches its digest
//   SetDownloadQue (7)       checks the app's HD then normal icon; requests  6, itself (next app),
//                            a missing or wrong one, else moves on           or 0 when done
class CAppInfoDownloadManager : public engine::Object {
public:
    // One promoted app, as a list file describes it.
    class AppDownloadInfo : public engine::Object {
    public:
        int m_groupType { 0 };
        // The app's part of its icon file names; never empty, ".", ".." or holding a '/'.
        std::string m_index;
        std::string m_appId;
        std::string m_md5Normal;
        std::string m_md5Hd;
        std::string m_urlScheme;
    };

    enum State {
        StateIdle = 0,
        StateInit = 1,
        StateInitListDownload = 2,
        StateWaitListDownload = 3,
        StateLoadAppInfo = 4,
        StateInitIconCheck = 5,
        StateWaitIconDownload = 6,
        StateSetDownloadQue = 7,
    };

    // An icon that keeps failing is requested this many times per refresh, then left alone until
    // the next `Init`, so a broken server never sees an endless stream of requests.
    static constexpr int kMaxIconRequests = 3;

    // The game context's catalogue, made with it and kept until it goes.
    static CAppInfoDownloadManager* sharedAppInfoDownloadManager();

    // Starts a full refresh.
    void Init();
    void tick(float dt);

    // The operations below taking a position ignore one outside the catalogue.
    void GetAppInfo(int i, std::string& index, std::string& appId);
    // The store page of the app: the host's store link format filled with its identifier.
    void GetAppURL(int i, std::string& url);
    // The icon to show: the HD one when the first resource search path is set, else the normal one.
    void GetAppIconFileName(int i, std::string& path);
    // The positions of the apps of `group` (any group when negative) whose icon is on disk (a
    // downloaded icon is kept only when it matches its digest) and,
    // with `excludeInstalled`, that the host does not report as installed.
    void GetAppInfoIndex(std::vector<int>& list, bool excludeInstalled, int group);
    void GetEnableAppInfoIndex(std::vector<int>& list, int group);
    void onHttpRequestCompleted(engine::HttpClient* sender, engine::HttpResponse* response);

    // Empties nothing: appends the apps of both cached list files, in order.
    void LoadAppInfo();

    void tickStateInit(float dt);
    void tickStateInitListDownload(float dt);
    void tickStateLoadAppInfo(float dt);
    void tickStateInitIconCheck(float dt);
    void tickStateSetDownloadQue(float dt);

    CSettingsBase* m_settings { nullptr };
    std::vector<engine::Ref<AppDownloadInfo>> m_appInfos;
    std::vector<std::string> m_listFiles;
    std::vector<std::string> m_listQueue;
    int m_state { StateIdle };
    int m_iconIndex { -1 };

private:
    AppDownloadInfo* AppAt(int i) const;
    // Requests a server file of "quandrel/app_info/"; its completion will be the one awaited.
    void Request(std::string const& fileName);
    // Requests an icon unless it has failed too often in this refresh; false when it is skipped.
    // `digest` is what the picture must match to be kept.
    bool RequestIcon(std::string const& serverName, std::string directory, std::string fileName, std::string digest);
    void ListDownloaded(engine::HttpResponse* response);
    void IconDownloaded(engine::HttpResponse* response);

    uint64_t m_awaitedRequest { 0 };
    // Where the awaited icon goes: the place it is checked at, whatever its server name looks like.
    std::string m_iconDirectory;
    std::string m_iconFileName;
    std::string m_iconDigest;
    // Requests per icon path in this refresh.
    std::map<std::string, int> m_iconRequests;
};
