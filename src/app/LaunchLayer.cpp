#include "app/LaunchLayer.h"

#include "app/GameSound.h"
#include "platform/MyAPI.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "title/TitleLayer.h"

namespace {

constexpr float kTitleFadeSeconds = 0.5f;

}

engine::Scene* LaunchLayer::scene()
{
    engine::Scene* scene = engine::Scene::create();
    if (LaunchLayer* layer = create())
        scene->addChild(layer);
    return scene;
}

LaunchLayer* LaunchLayer::create()
{
    return engine::createAutoreleased<LaunchLayer>();
}

bool LaunchLayer::init()
{
    return InitLaunch();
}

void LaunchLayer::CacheFile()
{
    for (char const* file : GameSound::kFiles)
        MyAPI::PreloadEffect(file);
}

void LaunchLayer::tickStateCacheFile(float dt)
{
    LaunchLayerBase::tickStateCacheFile(dt);
    CacheFile();
}

void LaunchLayer::tickStateReplaceScene(float dt)
{
    LaunchLayerBase::tickStateReplaceScene(dt);
    engine::Director::shared().replaceScene(
        engine::TransitionFade::create(kTitleFadeSeconds, TitleLayer::scene(), engine::colors::white));
}
