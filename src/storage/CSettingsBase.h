#pragma once

#include "storage/CLockUtil.h"
#include "storage/CSaveDataBase.h"

#include <span>
#include <string>

// The application's settings (sound, music, advertising switches and timers) and the frame that
// saves and loads everything stored, its own entries and those of the game's derived class.
// Every save draws a fresh scramble index, keeps it under "keyCode" and rewrites every entry.
class CSettingsBase : public CSaveDataBase {
public:
    // Kept for the online ranking client, which this game never fills in.
    struct AvatarInfo;

    // One stored setting: its name behind the key prefix and the field it holds; exactly one member is set.
    struct StoredField {
        char const* name;
        bool CSettingsBase::*flag;
        int CSettingsBase::*number;
    };
    // The settings entries in their stored order; the `RankCount` ranks follow them.
    static std::span<StoredField const> StoredFields();
    static constexpr int RankCount = 6;

    CSettingsBase();
    ~CSettingsBase() override;

    // Writes everything under a new scramble index and flushes the store. Holds the lock throughout.
    virtual void Save();
    // Restores everything; on the very first start (no "keyCode") stores the initial values instead.
    virtual void Load();
    virtual void GetSaveDataHash();
    virtual void MakeNewAvatarInfo();
    // The derived class's own records, written and read after the settings entries.
    virtual void SaveData() = 0;
    virtual void LoadData() = 0;
    virtual void InitData();
    virtual void SaveDataLocal();
    virtual void LoadDataLocal();

    // Read and written directly by their users; only `Save` makes a change last.
    bool settingSound { true };
    bool settingMusic { true };
    int timeAppInfoDownload { 0 };
    int timeAdRefreshTime { 30 };
    bool enableGameFeat { true };
    bool enableIconAd { true };
    bool enablePopupAd { false };
    bool reserveSendAvatarInfoFirst { false };
    int playCount { 0 };
    int getRank[RankCount] {};
    int worldRank { 0 };
    int worldRankBack { 0 };
    int waitPopupAdViewCount { 6 };
    std::string m_keyPrefix { "m_" };
    AvatarInfo* m_avatarInfo { nullptr };

protected:
    // The store's key of the scramble index: the hashed name of "keyCode".
    std::string KeyCodeKey();
    // "<prefix>getRank<n>".
    std::string RankKey(int rank) const;

    CLockUtil m_lock;
};
