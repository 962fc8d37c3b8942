#include "app/AppDelegate.h"

#include "app/LaunchLayer.h"
#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"
#include "scene/Director.h"
#include "storage/CSettings.h"

CSettingsBase* AppDelegate::GetSetting()
{
    return CSettings::sharedSettings();
}

void AppDelegate::applicationDidFinishLaunchingEnd()
{
    CSettings::sharedSettings()->Load();
    CAppInfoDownloadManager::sharedAppInfoDownloadManager()->Init();
    AdMediationManager::sharedAdMediationManager()->Init();
    engine::Director::shared().runWithScene(LaunchLayer::scene());
}
