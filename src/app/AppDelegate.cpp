#include "app/AppDelegate.h"

#include "app/LayerBase.h"
#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "storage/CSettings.h"

namespace {

// FIXME: the launch screen takes this place once it exists: until then the first scene is a plain
// white screen layer that steps the services and answers the back key.
engine::Scene* createFirstScene()
{
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new LayerBase();
    layer->initWithColor({ 255, 255, 255, 255 });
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
