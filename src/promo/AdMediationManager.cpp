#include "promo/AdMediationManager.h"

#include <cstdlib>

namespace {
// States that are busy downloading or loading: a rotation request only advances the position then.
bool isLoading(int state)
{
    return state == 1 || state == 2 || state == 3;
}
}

AdMediationManager* AdMediationManager::sharedAdMediationManager()
{
    static AdMediationManager* s_manager = new AdMediationManager();
    return s_manager;
}

void AdMediationManager::RotateAd()
{
    ++m_currentAd;
    if (!isLoading(m_state))
        m_state = 4;
}

void AdMediationManager::RotateAdRandom(bool select)
{
    // FIXME: random rotation comes with the settings file; until then this is plain stepping.
    if (select)
        RotateAd();
}

int AdMediationManager::GetRandomPopupAdType()
{
    if (m_popupTypes.empty())
        return -1;
    float r = static_cast<float>(std::rand()) * 0x1p-31f;
    size_t index = static_cast<size_t>(r * static_cast<float>(m_popupTypes.size()));
    // Single precision can round up to the size for the largest draws.
    if (index >= m_popupTypes.size())
        index = m_popupTypes.size() - 1;
    return m_popupTypes[index];
}
