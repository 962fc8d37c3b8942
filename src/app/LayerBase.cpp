/*
 * Gives screens their common behaviour around two pieces of state, the followed touch and the name
 * of the looping music. `GetTouch` takes up a touch and the ended and cancelled handlers let it
 * go, so a screen that overrides those must still call them or `ClearTouchCache`. `PlayBGM` and
 * `StopBGM` keep `m_bgm` equal to what should resume on return to the foreground.
 */
#include "app/LayerBase.h"

#include "app/TextureUpdateManager.h"
#include "platform/MyAPI.h"
#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"

LayerBase::LayerBase()
    : m_textureUpdateManager(TextureUpdateManager::sharedTextureUpdateManager())
    , m_appInfoDownloadManager(CAppInfoDownloadManager::sharedAppInfoDownloadManager())
    , m_adMediationManager(AdMediationManager::sharedAdMediationManager())
{
    setKeypadEnabled(true);
}

void LayerBase::TouchCancel()
{
}

void LayerBase::SendTweetEnd(int)
{
}

void LayerBase::NativePostDelegatePostEnd(int result)
{
    SendTweetEnd(result);
}

void LayerBase::applicationDidEnterBackground()
{
}

void LayerBase::applicationWillEnterForeground()
{
    if (!m_bgm.empty())
        MyAPI::PlayBackgroundMusic(m_bgm.c_str(), true);
}

void LayerBase::tick(float dt)
{
    m_textureUpdateManager->tick(dt);
    m_adMediationManager->tick(dt);
    m_appInfoDownloadManager->tick(dt);
}

engine::Touch* LayerBase::GetTouch(engine::TouchList const& touches, bool allowNew)
{
    return m_touch.Get(touches, allowNew);
}

void LayerBase::ClearTouchCache()
{
    m_touch.Clear();
}

void LayerBase::PlayBGM(char const* name, bool loop)
{
    // A null name is stored as an empty string, which `applicationWillEnterForeground` takes as
    // nothing to resume.
    m_bgm = name ? name : "";
    MyAPI::PlayBackgroundMusic(name, loop);
    if (!loop)
        m_bgm.clear();
}

void LayerBase::StopBGM()
{
    m_bgm.clear();
    MyAPI::StopBackgroundMusic();
}

void LayerBase::ccTouchesBegan(engine::TouchList const&)
{
}

void LayerBase::ccTouchesMoved(engine::TouchList const&)
{
}

void LayerBase::ccTouchesEnded(engine::TouchList const& touches)
{
    // Another finger lifting leaves the followed touch alone.
    if (touches.empty() || m_touch.IsIn(touches))
        m_touch.Clear();
}

void LayerBase::ccTouchesCancelled(engine::TouchList const& touches)
{
    ccTouchesEnded(touches);
}

void LayerBase::keyReleased(int)
{
    MyAPI::ShowQuitMessageBox();
}
