/*
 * Brings the game up once and then relays what the platform reports. Start-up runs in a fixed
 * order: resource set and scale factor, design resolution, viewport, random seed, promotion
 * managers, and last the derived class's own step. The event methods then pause or resume the
 * frame loop and the shared services, and pass the event to the running scene's layers through one
 * helper. The shared managers are reached through the GameContext, which must be alive for these
 * calls.
 */
#include "app/AppDelegateBase.h"

#include "app/DesignScreen.h"
#include "app/GameContext.h"
#include "app/LayerBase.h"
#include "app/TextureUpdateManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "platform/MyAPI.h"
#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"

#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

AppDelegateBase::AppDelegateBase()
{
    // Runs before the derived class is constructed, so GetSetting, still pure virtual here, must
    // not be called through this slot until construction has finished.
    GameContext::current().setApplication(this);
}

AppDelegateBase::~AppDelegateBase()
{
    // An application object may outlive the game it served, when a test starts the game again.
    if (GameContext::exists() && GameContext::current().application() == this)
        GameContext::current().setApplication(nullptr);
}

void AppDelegateBase::initSurfaceAttributes()
{
    setSurfaceAttributes({ .red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8, .multisampling = 0 });
}

bool AppDelegateBase::applicationDidFinishLaunching()
{
    engine::Director& director = engine::Director::shared();
    engine::Size design { float(design_screen::kWidth), float(design_screen::kHeight) };
    engine::Size frame = director.getFrameSize();

    // The density test is made on the portrait size, before a landscape turn.
    if (frame.width >= design.width * 2 && frame.height >= design.height * 2) {
        // Both sides must reach twice the design size: a 640 x 960 frame takes the hd set and
        // scale factor 2, while 640 x 900 does not.
        engine::FileUtils::shared().setSearchPaths({ "hd" });
        director.setContentScaleFactor(2);
    }
    if (m_orientationMode == 1)
        std::swap(design.width, design.height);
    director.setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);

    engine::Rect viewPort = director.getViewPortRect();
    // Takes two corners, not an origin and a size: origin (0, 100) with size 640 x 960 goes out as
    // 0, 100, 640, 1060.
    MyAPI::SetGLViewPoint(static_cast<int>(viewPort.origin.x), static_cast<int>(viewPort.origin.y),
        static_cast<int>(viewPort.origin.x + viewPort.size.width),
        static_cast<int>(viewPort.origin.y + viewPort.size.height));

    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.setProjection2D();

    engine::seedRandom(randomSeed().value_or(static_cast<unsigned>(std::time(nullptr))));
    // This draw advances the generator, so removing the line shifts the whole sequence a fixed
    // seed produces.
    engine::log("Init Random = %d", engine::nextRandom() % 256);

    // Both managers are initialised before the last step, which runs the first scene, because
    // screen layers step them in their tick.
    AdMediationManager::sharedAdMediationManager()->Init();
    CAppInfoDownloadManager::sharedAppInfoDownloadManager()->Init();

    applicationDidFinishLaunchingEnd();
    return true;
}

void AppDelegateBase::applicationDidEnterBackground()
{
    ForEachScreenLayer([](LayerBase* layer) { layer->applicationDidEnterBackground(); });
    if (!m_keepRunning)
        engine::Director::shared().stopAnimation();
    engine::AudioEngine::shared().stopAllEffects();
    engine::AudioEngine::shared().stopBackgroundMusic(false);
}

void AppDelegateBase::applicationWillEnterForeground()
{
    if (!m_keepRunning)
        engine::Director::shared().startAnimation();
    CAppInfoDownloadManager::sharedAppInfoDownloadManager()->Init();
    TextureUpdateManager::sharedTextureUpdateManager()->Update();
    // m_resumePopup is tested first, so IsEnablePopupAdRandom is not asked when popups are off.
    if (IsEnableShowAd()) {
        ResetRollover();
        if (m_resumePopup && AdMediationManager::sharedAdMediationManager()->IsEnablePopupAdRandom())
            MyAPI::ShowPopupAdView(-1);
    }
    ForEachScreenLayer([](LayerBase* layer) { layer->applicationWillEnterForeground(); });
}

void AppDelegateBase::applicationDidBecomeActive()
{
}

void AppDelegateBase::TouchCancel()
{
    ForEachScreenLayer([](LayerBase* layer) { layer->TouchCancel(); });
}

bool AppDelegateBase::IsEnableShowAd()
{
    return true;
}

void AppDelegateBase::ResetRollover()
{
    if (IsEnableShowAd())
        AdMediationManager::sharedAdMediationManager()->ResetRollover();
}

template<typename Handler>
void AppDelegateBase::ForEachScreenLayer(Handler handler)
{
    // The reference keeps the scene alive even when a handler makes the director replace it.
    engine::Ref<engine::Scene> scene = engine::Director::shared().getRunningScene();
    if (!scene)
        return;
    // A layer may change the scene's children while it is told; the ones found first are told,
    // and none of them goes away meanwhile.
    std::vector<engine::Ref<engine::Node>> children(scene->getChildren().begin(), scene->getChildren().end());
    for (engine::Ref<engine::Node> const& child : children)
        if (auto* layer = dynamic_cast<LayerBase*>(child.get()))
            handler(layer);
}
