#include "storage/CSettings.h"

#include "platform/FormatText.h"
#include "platform/MyAPI.h"

#include <algorithm>

namespace {

// The scramble table. Part of the stored format: saves can only be read with the table that wrote
// them, so these values never change. A permutation, so that no two indexes share a byte.
constexpr unsigned char EncryptDataArray[256] = {
    0x31, 0x1B, 0x73, 0x13, 0xE3, 0x7D, 0x33, 0x52, 0x46, 0xCB, 0x17, 0x0C, 0xC0, 0xF9, 0x6F, 0xDE,
    0x08, 0xD6, 0x1C, 0xA0, 0xA6, 0x26, 0x60, 0xF1, 0x79, 0x6D, 0xF0, 0xFB, 0xD1, 0x09, 0x0F, 0xD4,
    0xAD, 0xDC, 0x0E, 0xE7, 0xEA, 0x9F, 0x24, 0x0B, 0x8B, 0xD7, 0x81, 0x2F, 0xE6, 0x6C, 0xA2, 0x57,
    0x9B, 0x72, 0x35, 0x90, 0x9E, 0x2E, 0x9C, 0x95, 0x3B, 0x71, 0x8D, 0xDA, 0xB3, 0x49, 0xBB, 0x50,
    0x37, 0x0A, 0x56, 0xD9, 0xCF, 0x6B, 0xAB, 0xB1, 0x43, 0x78, 0x8E, 0x94, 0x59, 0xE9, 0x5D, 0xBE,
    0x7A, 0xD3, 0x82, 0x1E, 0x67, 0xCE, 0x27, 0xFC, 0x3C, 0xCD, 0xD5, 0x77, 0xC6, 0xC4, 0xB4, 0xDD,
    0x2A, 0x14, 0x75, 0x07, 0x68, 0x11, 0x29, 0x12, 0xF5, 0x84, 0x92, 0x21, 0x42, 0xC2, 0xAF, 0x69,
    0x62, 0x2B, 0x30, 0x5E, 0x64, 0xE2, 0xF7, 0x02, 0x89, 0xA1, 0xFD, 0xDB, 0x1F, 0xD8, 0x1D, 0xBA,
    0x58, 0x66, 0xE4, 0xBF, 0x74, 0x3F, 0xFE, 0xA3, 0x88, 0x06, 0x8C, 0x87, 0x4D, 0x7E, 0x91, 0xEF,
    0xED, 0x70, 0xF4, 0xD0, 0xA4, 0x4A, 0x0D, 0x04, 0xA5, 0x32, 0xC1, 0xCC, 0xC3, 0x44, 0x97, 0x4F,
    0x63, 0x3E, 0xD2, 0xA8, 0xA9, 0xC9, 0x7B, 0x8A, 0x4C, 0xB8, 0x40, 0xF2, 0xE8, 0xEB, 0x39, 0x45,
    0x85, 0x4B, 0xC7, 0x83, 0xE0, 0xAE, 0x05, 0xB6, 0xB2, 0xF6, 0x7C, 0x2C, 0xC5, 0xB9, 0xF3, 0xEC,
    0x01, 0x51, 0xEE, 0xBD, 0x23, 0xE1, 0x03, 0x47, 0x53, 0x16, 0x99, 0x34, 0x9D, 0x98, 0x3D, 0x38,
    0xBC, 0x5A, 0xA7, 0x2D, 0x5C, 0x5F, 0x25, 0x80, 0x54, 0x93, 0xE5, 0xB0, 0x9A, 0xCA, 0xB7, 0xB5,
    0x1A, 0x55, 0x10, 0x3A, 0x20, 0x48, 0x15, 0x4E, 0x65, 0x22, 0x61, 0xAC, 0x5B, 0x18, 0xFF, 0xAA,
    0xF8, 0x19, 0x86, 0x28, 0xDF, 0x36, 0x6E, 0xFA, 0x96, 0x41, 0x6A, 0x8F, 0xC8, 0x00, 0x7F, 0x76,
};

// The key texts belong to the stored format; with another prefix, existing saves would no longer
// be found.
std::string itemKey(int index)
{
    return "m_item_" + std::to_string(index);
}

// Takes the 0-based index, so flag 16 is stored as "m_gameFlg_15".
std::string gameFlgKey(int index)
{
    return "m_gameFlg_" + std::to_string(index);
}

}

std::array<int, CSettings::GameFlgCount> const& CSettings::NewGameFlags()
{
    // Trees 1 and 3 (flags 16 and 18) start at position 1; everything else at 0.
    static constexpr std::array<int, GameFlgCount> flags = [] {
        // The braces zero all entries; the two exceptions subtract 1 to get from flag number to
        // index.
        std::array<int, GameFlgCount> values {};
        values[16 - 1] = 1;
        values[18 - 1] = 1;
        return values;
    }();
    return flags;
}

// Language 0 is Japanese and 1 is everything else; a stored language replaces this guess in
// LoadData.
CSettings::CSettings()
    : m_language(MyAPI::IsLangJapanese() ? 0 : 1)
    , m_gameFlg(NewGameFlags().begin(), NewGameFlags().end())
{
}

CSettings::~CSettings() = default;

unsigned char const* CSettings::GetEncryptDataArray()
{
    // The table has static storage, so the pointer that the base class caches stays valid.
    return EncryptDataArray;
}

void CSettings::SaveData()
{
    WriteDataInt(m_language, "m_language");
    WriteDataInt(m_currentRoomNo, "m_currentRoomNo");

    // If three items were saved and one is left, index 0 is rewritten, the tail loop deletes 1 and
    // 2, and it stops at 3, where no check entry exists.
    int count = static_cast<int>(m_item.size());
    for (int index = 0; index < count; ++index)
        WriteDataInt(m_item[index], itemKey(index).c_str());
    // Entries of an earlier, longer list would come back as items whenever a later save drew the
    // scramble byte they were written with; they go. Item entries always form one unbroken run.
    for (int index = count; DeleteData(itemKey(index).c_str()); ++index) { }

    for (int index = 0; index < GameFlgCount; ++index)
        WriteDataInt(m_gameFlg[index], gameFlgKey(index).c_str());
}

void CSettings::LoadData()
{
    // One variable serves all reads, because a failed read leaves it untouched and its result is
    // then not used; language and room keep their current values in that case.
    int value = 0;
    if (ReadDataInt(&value, "m_language"))
        m_language = value;
    if (ReadDataInt(&value, "m_currentRoomNo"))
        m_currentRoomNo = value;

    // Emptied first, so loading replaces the carried items instead of adding to them.
    m_item.clear();
    for (int index = 0; ReadDataInt(&value, itemKey(index).c_str()); ++index)
        m_item.push_back(value);

    // Every save writes all 27 flags, so an entry that fails is damage: that flag alone takes its
    // new-game value and the flags behind it still load.
    m_gameFlg.assign(NewGameFlags().begin(), NewGameFlags().end());
    // The assignment above also restores the full length, so every index here is within the
    // vector.
    for (int index = 0; index < GameFlgCount; ++index) {
        if (ReadDataInt(&value, gameFlgKey(index).c_str()))
            m_gameFlg[index] = value;
    }
}

void CSettings::InitGameFlg()
{
    m_currentRoomNo = 0;
    m_item.clear();
    // Assigning the whole array resets the length as well as the values.
    m_gameFlg.assign(NewGameFlags().begin(), NewGameFlags().end());
}

void CSettings::AddItem(int id)
{
    m_item.push_back(id);
}

void CSettings::DeleteItem(int id)
{
    // Only one copy goes, and later items move up: deleting 3 from 3, 5, 3 leaves 5, 3, so
    // positions fetched before are out of date.
    auto found = std::find(m_item.begin(), m_item.end(), id);
    if (found != m_item.end())
        m_item.erase(found);
}

bool CSettings::IsGetItem(int id)
{
    return std::find(m_item.begin(), m_item.end(), id) != m_item.end();
}

int CSettings::GetItemCount()
{
    return static_cast<int>(m_item.size());
}

int CSettings::GetItemID(int index)
{
    // Since 0 stands for an empty position, an item with id 0 could not be told apart from none.
    if (index < 0 || index >= GetItemCount())
        return 0;
    return m_item[index];
}

void CSettings::SetGameFlg(int no, int value)
{
    // Tested against the vector's real size, so numbers 1 to 27 map to indexes 0 to 26 and 0 never
    // becomes index -1.
    if (no <= 0 || no > static_cast<int>(m_gameFlg.size()))
        return;
    m_gameFlg[no - 1] = value;
}

int CSettings::GetGameFlg(int no)
{
    if (no <= 0 || no > static_cast<int>(m_gameFlg.size()))
        return 0;
    return m_gameFlg[no - 1];
}

void CSettings::GetTweetTextFormat(int kind, std::string& out)
{
    std::string format;
    // kind counts from 0 and the text names from 1, so kind 0 asks for "TweetText1", in the
    // language of the settings.
    MyAPI::GetString(("TweetText" + std::to_string(kind + 1)).c_str(), format, m_language);
    std::string url;
    MyAPI::GetAppURL(url);
    out = MyAPI::FormatText(format, url);
}
