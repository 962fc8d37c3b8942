/*
 * Turns the wish for a banner into host calls made over time. Showing merely records a request;
 * the next tick picks a network, asks for the banner and starts counting towards the next
 * rotation, while hiding acts at once. `init` has to run first, since it schedules the tick and
 * copies the refresh interval.
 */
#include "promo/AdLayer.h"

#include "app/AppDelegateBase.h"
#include "platform/MyAPI.h"
#include "promo/AdMediationManager.h"
#include "storage/CSettingsBase.h"

namespace {

constexpr float kBannerShowSeconds = 0.25f;

// With one network there is nothing to rotate to.
void rotateWhenSeveralNetworks()
{
    if (AdMediationManager::sharedAdMediationManager()->IsEnableRotateAd())
        MyAPI::RotateAdRandom();
}

}

AdLayer* AdLayer::create()
{
    return engine::createAutoreleased<AdLayer>();
}

bool AdLayer::init()
{
    if (!initWithColor({ 0, 0, 0, 0 }))
        return false;
    AppDelegateBase* application = AppDelegateBase::sharedApplication();
    if (CSettingsBase* settings = application ? application->GetSetting() : nullptr)
        m_adRefreshTime = static_cast<float>(settings->timeAdRefreshTime);
    schedule(&AdLayer::tick);
    return true;
}

void AdLayer::SetShowAd(bool show)
{
    bool wasShown = m_showAd;
    m_showAd = show;
    if (show && !wasShown)
        m_bannerState = BannerRequested;
    if (!show) {
        m_bannerState = BannerOff;
        MyAPI::HideAdViewAnimate();
    }
}

bool AdLayer::IsShowAd()
{
    return m_showAd;
}

void AdLayer::tick(float dt)
{
    if (m_bannerState == BannerOff)
        return;
    if (m_bannerState == BannerRequested) {
        // Rotating comes first, so the network is chosen before the banner is asked for.
        rotateWhenSeveralNetworks();
        MyAPI::ShowAdView(true, kBannerShowSeconds);
        m_bannerState = BannerShown;
    }
    if (m_adRefreshTime > 0) {
        // Hiding does not reset this timer: with an interval of 30, a banner hidden after 20
        // seconds rotates about 10 seconds after it is shown again.
        m_refreshTimer += dt;
        if (m_refreshTimer >= m_adRefreshTime) {
            m_refreshTimer = 0;
            rotateWhenSeveralNetworks();
        }
    }
}
