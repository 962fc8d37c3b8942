#include "app/AppDelegate.h"

#include "app/GameContext.h"
#include "app/LaunchLayer.h"
#include "dialogs/OptionLayer.h"
#include "game/GameMainLayer.h"
#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"
#include "engine/scene/Director.h"
#include "storage/CSettings.h"
#include "title/TitleLayer.h"

namespace {

// The title screen starts and continues games; the game screen goes back to the title and opens
// the options over itself. Each side only knows the other through its link in the game context,
// so the screens can be tested on their own.
void LinkScreens(bool linked)
{
    GameContext::ScreenLinks& screens = GameContext::current().screens;
    if (!linked) {
        screens = {};
        return;
    }
    screens.gameScene = &GameMainLayer::scene;
    screens.titleScene = &TitleLayer::scene;
    screens.optionScene = &OptionLayer::scene;
}

}

AppDelegate::~AppDelegate()
{
    // Only the game this object runs: one that outlived its game context has nothing to undo.
    if (GameContext::exists() && GameContext::current().application() == this)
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
