#pragma once

#include "engine/base/Object.h"
#include "engine/services/PropertyList.h"

#include <string>
#include <vector>

class AppDelegateBase;

namespace engine {
class HttpClient;
class HttpResponse;
}

// Decides which banner network the host shows and which popup ad type it requests, from a settings
// file downloaded from the promotion server and cached in the host's caches directory. Stepped once
// per frame by the screen layers.
//
//   state              a tick does                                      leaves for
//   Idle (0)           nothing                                          4 on a rotation, 1 on ResetRollover
//   InitSetting-       sends the GET of the settings file, or goes       2, or 3 offline
//   Download (1)       straight to the cached file when offline
//   WaitSetting-       nothing; the completion caches a good body        3 when the completion runs
//   Download (2)
//   LoadSetting (3)    reads the cached file                            4
//   SelectAd (4)       tells the host the network at m_currentAd, or    0, or stays while waiting
//                      wraps m_currentAd to 0 (waiting 5 s with fewer
//                      than two networks)
class AdMediationManager : public engine::Object {
public:
    enum State {
        StateIdle = 0,
        StateInitSettingDownload = 1,
        StateWaitSettingDownload = 2,
        StateLoadSetting = 3,
        StateSelectAd = 4,
    };

    // The game context's manager, made with it and kept until it goes.
    static AdMediationManager* sharedAdMediationManager();

    // Lists the default network once more (each call adds it) and starts a download (or, where
    // downloads are off, a load).
    void Init();
    void tick(float dt);

    // True with more than one network to rotate between.
    bool IsEnableRotateAd();
    // Steps to the next network; the choice is made on the next selection.
    void RotateAd();
    // Draws the next network by weight when random rotation is on, otherwise steps when `select`.
    void RotateAdRandom(bool select);
    // Downloads the settings again and starts from the first network.
    void ResetRollover();
    // A popup type drawn by weight, or -1 when the table is empty.
    int GetRandomPopupAdType();
    // True with a chance of `m_resumePopupAdRate` percent.
    bool IsEnablePopupAdRandom();
    void onHttpRequestCompleted(engine::HttpClient* sender, engine::HttpResponse* response);

    void tickStateInitSettingDownload(float dt);
    void tickStateLoadSetting(float dt);
    void tickStateSelectAd(float dt);

    // The weighted draw lists stop growing at this length, so an absurd weight in a downloaded file
    // cannot exhaust the memory; real files stay far below it.
    static constexpr size_t kMaxDrawListLength = 65536;

    AppDelegateBase* m_application { nullptr };
    std::vector<std::string> m_adFuncs;
    std::vector<int> m_rotation;
    std::vector<int> m_popupTypes;
    int m_state { StateIdle };
    int m_currentAd { 0 };
    int m_resumePopupAdRate { 0 };
    float m_selectWait { 0 };
    bool m_rotateRandom { false };

private:
    void LoadSetting(engine::PlistValue::Dictionary const& file);
    void LoadNetworks(engine::PlistValue::Array const& root);
    void LoadPopupTypes(engine::PlistValue::Array const& popupAd);
    // Writes the file's two application settings; true when either changed.
    bool LoadApplicationSettings(engine::PlistValue::Dictionary const& file);
    void StepCurrentAd();
};
