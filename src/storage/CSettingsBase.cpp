/*
 * Saves and loads the settings through one table that pairs a stored name with a bool or int
 * member, so both directions walk the same entries. Save picks the scramble index before writing
 * any value, then writes the settings, the derived class's records, and flushes. Load fetches that
 * index before reading any value, and turns into a Save when there is none.
 */
#include "storage/CSettingsBase.h"

#include "storage/CAutoUnlock.h"

#include "engine/services/UserDefault.h"
#include "engine/base/Random.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The name is part of the stored key: renaming an entry orphans its saved value, while reordering
// entries does not.
constexpr CSettingsBase::StoredField StoredFieldTable[] = {
    { "settingSound", &CSettingsBase::settingSound, nullptr },
    { "settingMusic", &CSettingsBase::settingMusic, nullptr },
    { "timeAppInfoDownload", nullptr, &CSettingsBase::timeAppInfoDownload },
    { "timeAdRefreshTime", nullptr, &CSettingsBase::timeAdRefreshTime },
    { "enableGameFeat", &CSettingsBase::enableGameFeat, nullptr },
    { "enableIconAd", &CSettingsBase::enableIconAd, nullptr },
    { "enablePopupAd", &CSettingsBase::enablePopupAd, nullptr },
    { "reserveSendAvatarInfoFirst", &CSettingsBase::reserveSendAvatarInfoFirst, nullptr },
    { "playCount", nullptr, &CSettingsBase::playCount },
    { "worldRank", nullptr, &CSettingsBase::worldRank },
    { "worldRankBack", nullptr, &CSettingsBase::worldRankBack },
    { "waitPopupAdViewCount", nullptr, &CSettingsBase::waitPopupAdViewCount },
};

// A draw in 0 .. 2^31 - 1 scaled to 0..255, in integers so that no rounding reaches 256.
int drawEncryptIndex()
{
    // The largest draw, 2147483647, gives 255; the product needs 64 bits, as 2147483647 * 256
    // overflows an int.
    return static_cast<int>((static_cast<int64_t>(engine::nextRandom()) * 256) >> 31);
}

}

std::span<CSettingsBase::StoredField const> CSettingsBase::StoredFields()
{
    return StoredFieldTable;
}

CSettingsBase::CSettingsBase()
{
    m_store = &engine::UserDefault::shared();
}

CSettingsBase::~CSettingsBase() = default;

std::string CSettingsBase::RankKey(int rank) const
{
    return m_keyPrefix + "getRank" + std::to_string(rank);
}

std::string CSettingsBase::KeyCodeKey()
{
    return HashedName("keyCode");
}

void CSettingsBase::Save()
{
    // The mutex is not recursive, so no SaveData or SaveDataLocal override may call Save.
    CAutoUnlock lock(m_lock);

    // The store keeps its own copy of the last good save beside its file, so no backup file of
    // ours is kept or put back here.
    m_encryptIndex = drawEncryptIndex();
    m_store->setIntegerForKey(KeyCodeKey().c_str(), m_encryptIndex);
    SaveDataLocal();
    SaveData();
    m_store->flush();
}

void CSettingsBase::Load()
{
    InitData();
    if (!m_avatarInfo)
        MakeNewAvatarInfo();

    m_encryptIndex = m_store->getIntegerForKey(KeyCodeKey().c_str(), -1);
    // Drawn indexes are 0..255, so the default of -1 can only mean that none is stored. Load holds
    // no lock itself, which lets Save take it here.
    if (m_encryptIndex < 0) {
        Save();
        return;
    }
    LoadDataLocal();
    LoadData();
}

void CSettingsBase::GetSaveDataHash()
{
}

void CSettingsBase::MakeNewAvatarInfo()
{
}

void CSettingsBase::InitData()
{
}

void CSettingsBase::SaveDataLocal()
{
    for (StoredField const& field : StoredFields()) {
        int value = field.flag ? (this->*field.flag ? 1 : 0) : this->*field.number;
        WriteDataInt(value, (m_keyPrefix + field.name).c_str());
    }
    for (int rank = 0; rank < RankCount; ++rank)
        WriteDataInt(getRank[rank], RankKey(rank).c_str());
}

void CSettingsBase::LoadDataLocal()
{
    for (StoredField const& field : StoredFields()) {
        int value = 0;
        // A missing or damaged entry leaves the member at its current value.
        if (!ReadDataInt(&value, (m_keyPrefix + field.name).c_str()))
            continue;
        if (field.flag)
            this->*field.flag = value != 0;
        else
            this->*field.number = value;
    }
    // A failed read leaves its rank untouched, so the result can be ignored.
    for (int rank = 0; rank < RankCount; ++rank)
        ReadDataInt(&getRank[rank], RankKey(rank).c_str());
}
