#include "app/AppDelegate.h"

#include "app/LaunchLayer.h"
#include "dialogs/OptionLayer.h"
#include "game/GameMainLayer.h"
#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"
#include "engine/scene/Director.h"
#include "storage/CSettings.h"
#include "title/GameSceneEntry.h"
#include "title/TitleLayer.h"

namespace {

// The title screen starts and continues games; the game screen goes back to the title and opens
// the options over itself. Each side only knows the other through its entry point, so the screens
// can be tested on their own.
void LinkScreens(bool linked)
{
    GameSceneEntry::SetFactory(linked ? GameSceneEntry::Factory(&GameMainLayer::scene) : GameSceneEntry::Factory());
    GameMainLayer::s_titleScene = linked ? &TitleLayer::scene : nullptr;
    GameMainLayer::s_optionScene = linked ? &OptionLayer::scene : nullptr;
}

}

AppDelegate::~AppDelegate()
{
    LinkScreens(false);
}

CSettingsBase* AppDelegate::GetSetting()
{
    return CSettings::sharedSettings();
}

void AppDelegate::applicationDidFinishLaunchingEnd()
{
    CSettings::sharedSettings()->Load();
    CAppInfoDownloadManager::sharedAppInfoDownloadManager()->Init();
    AdMediationManager::sharedAdMediationManager()->Init();
    LinkScreens(true);
    engine::Director::shared().runWithScene(LaunchLayer::scene());
}
