#pragma once

#include "storage/CSettingsBase.h"

#include <array>
#include <string>
#include <vector>

// The player's progress: items carried, the puzzle flags, the wall faced and the text language.
// Everything changes in memory only; `Save` of the base makes it last.
class CSettings : public CSettingsBase {
public:
    static constexpr int GameFlgCount = 27;

    // The game context's progress store, created on first use.
    static CSettings* sharedSettings();

    CSettings();
    ~CSettings() override;

    unsigned char const* GetEncryptDataArray() override;
    void SaveData() override;
    void LoadData() override;

    // A new game in memory: wall 0, no items, the flags at their new-game values. The language
    // and the application settings stay as they are; nothing is saved.
    void InitGameFlg();

    // Appends the id; duplicates are kept.
    void AddItem(int id);
    // Removes the first entry equal to `id`; an absent id changes nothing.
    void DeleteItem(int id);
    bool IsGetItem(int id);
    int GetItemCount();
    // The item at a 0-based position; 0 for a position outside the list.
    int GetItemID(int index);

    // Flags are numbered 1..27; other numbers are ignored and read as 0.
    void SetGameFlg(int no, int value);
    int GetGameFlg(int no);

    // The host's share text "TweetText<kind + 1>" with the store URL in place of its "%s".
    void GetTweetTextFormat(int kind, std::string& out);

    int m_language { 0 };
    int m_currentRoomNo { 0 };
    std::vector<int> m_item;
    std::vector<int> m_gameFlg;

private:
    static std::array<int, GameFlgCount> const& NewGameFlags();
};
