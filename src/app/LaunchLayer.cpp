#include "app/LaunchLayer.h"

#include "app/GameSound.h"
#include "platform/MyAPI.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "title/TitleLayer.h"

namespace {

constexpr float kTitleFadeSeconds = 0.5f;
// The loading mark and the atlases of the title and the game screen, decoded while the launch
// screen is built: a decode takes milliseconds, which no frame of the screens after it should wait for.
constexpr char const* kEarlyPictures[] = { "loading.png", "main_dot.png", "common_ui.png" };

}

engine::Scene* LaunchLayer::scene()
{
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, but an empty one.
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
    if (!InitLaunch())
        return false;
    for (char const* picture : kEarlyPictures)
        engine::TextureCache::shared().addImage(picture);
    return true;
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
