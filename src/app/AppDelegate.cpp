#include "app/AppDelegate.h"

#include "app/LayerBase.h"
#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "storage/CSettings.h"

namespace {

// FIXME: the launch screen takes this place once it exists. Until then the first scene is a white
// screen layer showing the splash picture; it steps the services and answers the back key.
engine::Scene* createFirstScene()
{
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new LayerBase();
    layer->initWithColor({ 255, 255, 255, 255 });
    engine::Size const window = engine::Director::shared().getWinSize();
    if (engine::Sprite* splash = engine::Sprite::create("Default.png")) {
        splash->setPosition(window.width / 2, window.height / 2);
        layer->addChild(splash);
    }
    layer->schedule(&LayerBase::tick);
    scene->addChild(layer);
    layer->release();
    return scene;
}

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
    engine::Director::shared().runWithScene(createFirstScene());
}
