/*
 * Fetches a settings file from the promotion server, caches it and tells the host which banner
 * network to show. A tick does the work of one state, so download, load and selection are spread
 * over several ticks. The load reads the cached copy, not the response, so an offline start takes
 * the same path with what an earlier download left. `m_currentAd` is a position in `m_adFuncs`,
 * and `m_rotation` holds such positions repeated by weight. The rotation calls change only the
 * position and the state; the host hears of it in a later tick.
 */
#include "promo/AdMediationManager.h"

#include "app/AppDelegateBase.h"
#include "engine/net/HttpClient.h"
#include "platform/MyAPI.h"
#include "promo/PromoDownload.h"
#include "promo/PromoPlistText.h"
#include "promo/PromoRandom.h"
#include "promo/PromoServerSettings.h"
#include "storage/CSettingsBase.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

namespace {

constexpr char const* kDefaultAdFunc = "performEventAdMob";
constexpr char const* kSettingFolder = "quandrel/ad_info/";
constexpr float kEmptyListRetrySeconds = 5;

// States that are busy downloading or loading: a rotation request only advances the position then.
bool isLoading(int state)
{
    return state == AdMediationManager::StateInitSettingDownload
        || state == AdMediationManager::StateWaitSettingDownload || state == AdMediationManager::StateLoadSetting;
}

std::string settingFileName()
{
    std::string name;
    MyAPI::GetString("AdMediationFileName", name, -1);
    return name;
}

// Puts `value` into a weighted draw list `weight` times, up to the list's length limit.
void appendWeighted(std::vector<int>& list, int value, int weight)
{
    if (weight < 1)
        return;
    // The inner minimum keeps the unsigned subtraction from wrapping. A list of 65530 entries has
    // room for 6, so a weight of 10 adds 6; a full list gets none.
    size_t room = AdMediationManager::kMaxDrawListLength - std::min(list.size(), AdMediationManager::kMaxDrawListLength);
    list.insert(list.end(), std::min(static_cast<size_t>(weight), room), value);
}

int clampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// The list must not be empty, which the callers check first. A value's chance grows with its
// copies: in {0, 0, 0, 1} three of the four places hold 0.
int drawFrom(std::vector<int> const& list)
{
    return list[static_cast<size_t>(PromoRandom::DrawIndex(static_cast<int>(list.size())))];
}

}

void AdMediationManager::Init()
{
    m_application = AppDelegateBase::sharedApplication();
    // Every call lists the default again: start-up calls Init twice, so until a settings file is
    // read the banner "rotates" between two entries of the same network.
    m_adFuncs.push_back(kDefaultAdFunc);
    m_state = MyAPI::IsEnableDownloadSSPSetting() ? StateInitSettingDownload : StateLoadSetting;
}

void AdMediationManager::tick(float dt)
{
    switch (m_state) {
    case StateInitSettingDownload:
        tickStateInitSettingDownload(dt);
        break;
    case StateLoadSetting:
        tickStateLoadSetting(dt);
        break;
    case StateSelectAd:
        tickStateSelectAd(dt);
        break;
    default:
        break;
    }
}

bool AdMediationManager::IsEnableRotateAd()
{
    return m_adFuncs.size() > 1;
}

// The position may run past the end here; tickStateSelectAd wraps it. With two networks, stepping
// from 1 gives 2, which is out of range and becomes 0.
void AdMediationManager::StepCurrentAd()
{
    // INT_MAX is never a valid position, so holding it there keeps the meaning without overflow.
    if (m_currentAd < INT_MAX)
        ++m_currentAd;
    // A download or load under way keeps its state, or its step could be skipped. The load ends in
    // a selection anyway, which uses the stepped position unless a random draw replaces it.
    if (!isLoading(m_state))
        m_state = StateSelectAd;
}

void AdMediationManager::RotateAd()
{
    StepCurrentAd();
}

void AdMediationManager::RotateAdRandom(bool select)
{
    if (m_rotateRandom && !m_rotation.empty()) {
        m_currentAd = drawFrom(m_rotation);
        if (select)
            m_state = StateSelectAd;
    } else if (select) {
        StepCurrentAd();
    }
}

void AdMediationManager::ResetRollover()
{
    m_state = StateInitSettingDownload;
    m_currentAd = 0;
}

int AdMediationManager::GetRandomPopupAdType()
{
    if (m_popupTypes.empty())
        return -1;
    return drawFrom(m_popupTypes);
}

bool AdMediationManager::IsEnablePopupAdRandom()
{
    // With draws from 0 to 99, a rate of 30 is met by 0 to 29. A rate of 0 or less never passes
    // and one of 100 or more always does.
    return PromoRandom::DrawIndex(100) < m_resumePopupAdRate;
}

void AdMediationManager::tickStateInitSettingDownload(float)
{
    if (!MyAPI::IsInternetConnection()) {
        m_state = StateLoadSetting;
        return;
    }
    std::string name = settingFileName();
    PromoDownload::Get(PromoServerSettings::URLFor(kSettingFolder, name), name, this,
        [this](engine::HttpResponse* response) { onHttpRequestCompleted(&engine::HttpClient::shared(), response); });
    m_state = StateWaitSettingDownload;
}

void AdMediationManager::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response)
{
    std::string caches;
    std::vector<uint8_t> const* body = PromoDownload::SucceededBody(response);
    // The body is checked before the write because the write replaces the last good copy, which an
    // error page would otherwise destroy.
    if (body && PromoDownload::IsPropertyListDictionary(*body) && PromoDownload::GetCachesDirectory(caches))
        MyAPI::WriteFile(caches.c_str(), response->getHttpRequest()->getTag().c_str(), body->data(), body->size());
    m_state = StateLoadSetting;
}

void AdMediationManager::tickStateLoadSetting(float)
{
    std::string caches;
    if (PromoDownload::GetCachesDirectory(caches)) {
        if (auto file = engine::PropertyList::dictionaryFromFile(caches + "/" + settingFileName()))
            LoadSetting(*file);
    }
    m_state = StateSelectAd;
}

void AdMediationManager::LoadSetting(engine::PlistValue::Dictionary const& file)
{
    using namespace PromoPlistText;
    // A part missing from the file leaves the earlier value in force, so the default network from
    // Init survives a file without a usable `root`.
    if (engine::PlistValue::Array const* root = Array(file, "root"); root && !root->empty())
        LoadNetworks(*root);
    bool changed = LoadApplicationSettings(file);
    if (auto text = Text(file, "enableRotateAdRandom"))
        m_rotateRandom = ToBool(*text);
    if (auto text = Text(file, "resumePopupAdRate"))
        m_resumePopupAdRate = ToInt(*text);
    if (engine::PlistValue::Array const* popupAd = Array(file, "popupAd"); popupAd && !popupAd->empty())
        LoadPopupTypes(*popupAd);
    // `changed` is true only when a settings object was found, so `m_application` cannot be null
    // here.
    if (changed)
        m_application->GetSetting()->Save();
    if (m_rotateRandom && !m_rotation.empty())
        m_currentAd = drawFrom(m_rotation);
}

// Entries are listed in index order with the disabled ones among them; subtracting the disabled
// entries seen so far turns an entry's index into its position among the enabled networks.
void AdMediationManager::LoadNetworks(engine::PlistValue::Array const& root)
{
    using namespace PromoPlistText;
    // Suppose index 0 is enabled, 1 is disabled and 2 is enabled with rate 3. `m_adFuncs` ends
    // with two names, and the last entry adds 2 - 1 = 1, its position in that list, to
    // `m_rotation` three times. This holds only while disabled entries come before the higher
    // indexes they shift.
    m_adFuncs.clear();
    m_rotation.clear();
    int disabled = 0;
    std::map<int, std::string> funcsByIndex;
    for (engine::PlistValue const& entry : root) {
        if (auto enable = Text(entry, "enable"); enable && !ToBool(*enable)) {
            ++disabled;
            continue;
        }
        auto index = Text(entry, "index");
        if (!index)
            continue;
        int position = ToInt(*index);
        if (auto func = Text(entry, "func"))
            funcsByIndex.try_emplace(position, *func);
        // Widened to 64 bits because the index comes from the file: the lowest int minus one
        // disabled entry would overflow.
        if (auto rate = Text(entry, "rate"))
            appendWeighted(m_rotation, clampToInt(int64_t { position } - disabled), ToInt(*rate));
    }
    for (auto& [index, func] : funcsByIndex)
        m_adFuncs.push_back(std::move(func));
}

void AdMediationManager::LoadPopupTypes(engine::PlistValue::Array const& popupAd)
{
    using namespace PromoPlistText;
    m_popupTypes.clear();
    for (engine::PlistValue const& entry : popupAd) {
        auto type = Text(entry, "type");
        auto rate = Text(entry, "rate");
        if (type && rate)
            appendWeighted(m_popupTypes, ToInt(*type), ToInt(*rate));
    }
}

bool AdMediationManager::LoadApplicationSettings(engine::PlistValue::Dictionary const& file)
{
    using namespace PromoPlistText;
    CSettingsBase* settings = m_application ? m_application->GetSetting() : nullptr;
    if (!settings)
        return false;
    bool changed = false;
    if (auto text = Text(file, "enablePopupAd"); text && ToBool(*text) != settings->enablePopupAd) {
        settings->enablePopupAd = ToBool(*text);
        changed = true;
    }
    if (auto text = Text(file, "timeAdRefreshTime"); text && ToInt(*text) != settings->timeAdRefreshTime) {
        settings->timeAdRefreshTime = ToInt(*text);
        changed = true;
    }
    return changed;
}

void AdMediationManager::tickStateSelectAd(float dt)
{
    if (m_selectWait > 0) {
        m_selectWait = std::max(m_selectWait - dt, 0.0f);
        return;
    }
    m_selectWait = 0;
    if (m_currentAd >= 0 && static_cast<size_t>(m_currentAd) < m_adFuncs.size()) {
        m_state = StateIdle;
        MyAPI::SelectViewAd(m_adFuncs[static_cast<size_t>(m_currentAd)].c_str());
        return;
    }
    // Past the end, so start over. A single network stepped from 0 to 1 comes back to 0, waits 5
    // seconds and is then selected again; an empty list repeats the wait.
    m_currentAd = 0;
    if (m_adFuncs.size() < 2)
        m_selectWait = kEmptyListRetrySeconds;
}
