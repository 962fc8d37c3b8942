/*
 * Runs the launch as a small state machine with two drivers: a timer action ends the splash by
 * writing `m_state`, and the per-frame `update` acts on the state it finds. Each step names its
 * successor, so the loading mark, the caching and the scene change fall on separate updates. The
 * two tick handlers here only advance the state; a derived class overrides them to do the work.
 */
#include "app/LaunchLayerBase.h"

#include "engine/actions/Actions.h"
#include "app/AppDelegateBase.h"
#include "platform/MyAPI.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kSplashSeconds = 0.5f;
// The loading mark's top left corner, from the bottom right of the window.
constexpr float kLoadingFromRight = 82;
constexpr float kLoadingFromBottom = 20;

}

bool LaunchLayerBase::InitLaunch()
{
    m_state = StateInit;
    if (!initWithColor({ 255, 255, 255, 255 }))
        return false;
    engine::Size const window = engine::Director::shared().getWinSize();
    engine::Sprite* splash = engine::Sprite::create("Default.png");
    if (splash) {
        splash->setPosition(window.width / 2, window.height / 2);
        AppDelegateBase* application = AppDelegateBase::sharedApplication();
        if (application && application->m_orientationMode == 1)
            splash->setRotation(-90);
        addChild(splash);
    }
    // Without its picture the timer runs on the layer, so the launch still moves on.
    engine::Node* timerNode = splash ? static_cast<engine::Node*>(splash) : this;
    timerNode->runAction(engine::Sequence::create(
        engine::DelayTime::create(kSplashSeconds), engine::CallFunc::create(this, &LaunchLayerBase::FadeOutEnd)));
    MyAPI::InitMask();
    scheduleUpdate();
    return true;
}

void LaunchLayerBase::FadeOutEnd()
{
    m_state = StateFadeOutEnd;
}

void LaunchLayerBase::tickStateCacheFile(float)
{
    m_state = StateReplaceScene;
}

void LaunchLayerBase::tickStateReplaceScene(float)
{
    m_state = StateWaiting;
}

void LaunchLayerBase::update(float dt)
{
    switch (m_state) {
    case StateInit:
        // When the timer fires before the first update, the state is already FadeOutEnd and this
        // case is passed over without loss.
        m_state = StateWaiting;
        break;
    case StateFadeOutEnd: {
        engine::Size const window = engine::Director::shared().getWinSize();
        if (engine::Sprite* loading = engine::Sprite::create("loading.png")) {
            if (engine::Texture* texture = loading->getTexture())
                texture->setAliasTexParameters();
            // With the anchor at the top left, the position is that corner: in a 320 by 480 window
            // it is view point (238, 460).
            loading->setAnchorPoint({ 0, 1 });
            loading->setScale(2);
            loading->setPosition(engine::Director::shared().convertToGL(
                { window.width - kLoadingFromRight, window.height - kLoadingFromBottom }));
            addChild(loading);
        }
        // Loading waits for the next update, so that the mark can be drawn before the work holds
        // up a frame.
        m_state = StateCacheFile;
        break;
    }
    case StateCacheFile:
        tickStateCacheFile(dt);
        break;
    case StateReplaceScene:
        tickStateReplaceScene(dt);
        break;
    default:
        break;
    }
}
