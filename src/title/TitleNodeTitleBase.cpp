/*
 * Runs the page shared by title screens as a small state machine: `m_pageState` decides how
 * touches are answered, and `tick` moves that state on. `Init` leaves the page in its half-second
 * opening state, so no button reacts before the ticks have carried it to idle. In idle a touch
 * only records the pressed item, and the release carries out the action, so the began and ended
 * handlers depend on each other through `m_pressedItem`.
 */
#include "title/TitleNodeTitleBase.h"

#include "dialogs/DialogParts.h"
#include "dialogs/HowtoLayer.h"
#include "platform/MyAPI.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "storage/CSettings.h"
#include "title/GameSceneEntry.h"
#include "title/TitleScrollLayerBase.h"

namespace {

constexpr float kCheckAvatarSeconds = 0.5f;
constexpr float kGameFadeSeconds = 0.5f;

}

TitleNodeTitleBase::TitleNodeTitleBase()
{
    m_enableShowAd = true;
    m_showPageMark = false;
}

void TitleNodeTitleBase::Init()
{
    TitleNodeBase::Init();
    InitButtons();
    m_pageState = PageStateCheckAvatar;
    schedule(&TitleNodeBase::tick);
}

void TitleNodeTitleBase::setParentLayer(TitleScrollLayerBase* layer)
{
    m_parentLayer = layer;
}

void TitleNodeTitleBase::InitButtons()
{
}

void TitleNodeTitleBase::BeforeBeginGameMainLayer()
{
}

void TitleNodeTitleBase::BeforeHowtoLayer()
{
}

// An empty list yields a point far outside the screen, so hit tests made with it fail and callers
// need no check of their own.
engine::Vec2 TitleNodeTitleBase::SceneLocation(engine::TouchList const& touches)
{
    return touches.empty() ? engine::Vec2(-1000, -1000) : touches.front()->getLocation();
}

bool TitleNodeTitleBase::ToucheBeganStateIdle(engine::TouchList const& touches)
{
    if (touches.empty())
        return false;
    m_touchStartX = touches.front()->getLocationInView().x;
    if (IsHitPlayButton(touches))
        m_pressedItem = PressedPlay;
    else if (MyAPI::IsHit(m_howtoButton, SceneLocation(touches)))
        m_pressedItem = PressedHowto;
    // False even when a button was pressed: the scrolling layer then keeps tracking this touch,
    // and a press that starts on a button can still become a drag.
    return false;
}

bool TitleNodeTitleBase::ToucheMovedStateIdle(engine::TouchList const&)
{
    return false;
}

bool TitleNodeTitleBase::ToucheEndedStateIdle(engine::TouchList const& touches)
{
    // Play needs both ends of the touch on a play button; sliding off before lifting drops the
    // press.
    if (m_pressedItem == PressedPlay) {
        if (IsHitPlayButton(touches)) {
            BeforeBeginGameMainLayer();
            ChangeToGameMainLayer();
        }
    } else if (m_pressedItem == PressedHowto) {
        // Reached only when the finger left the how-to square before it was lifted.
        BeforeHowtoLayer();
        // From here two ticks of this page finish the detour: one hides the banner, the next shows
        // it and returns to idle.
        m_pageState = PageStateHowtoShown;
        DialogParts::PlayButtonSound();
        engine::Director::shared().pushScene(HowtoLayer::scene());
    }
    m_pressedItem = PressedNone;
    return false;
}

void TitleNodeTitleBase::CloseScreen(int)
{
}

void TitleNodeTitleBase::GetInitTweetText(std::string& text)
{
    CSettings::sharedSettings()->GetTweetTextFormat(0, text);
}

void TitleNodeTitleBase::ChangeToGameMainLayer()
{
    DialogParts::PlayButtonSound();
    OpenGameScene();
}

bool TitleNodeTitleBase::OpenGameScene()
{
    engine::Scene* game = GameSceneEntry::CreateGameScene();
    if (!game)
        return false;
    engine::Director::shared().replaceScene(engine::TransitionFade::create(kGameFadeSeconds, game, engine::colors::black));
    return true;
}

bool TitleNodeTitleBase::IsEnableShowAd()
{
    return m_pageState != PageStateCheckAvatar && m_enableShowAd;
}

// The scrolling layer calls this just before it passes on the release that turns a page. With no
// pressed item left, that release cannot open the game or the how-to screen from here.
void TitleNodeTitleBase::TouchCancel()
{
    m_pressedItem = PressedNone;
}

bool TitleNodeTitleBase::ToucheBegan(engine::TouchList const& touches)
{
    switch (m_pageState) {
    case PageStateIdle:
        return ToucheBeganStateIdle(touches);
    case PageStateHowtoShown:
    case PageStateBannerBack:
        // Claiming the touch keeps the scrolling layer from starting a drag until the banner steps
        // are done.
        return true;
    default:
        return false;
    }
}

bool TitleNodeTitleBase::ToucheMoved(engine::TouchList const& touches)
{
    switch (m_pageState) {
    case PageStateIdle:
        return ToucheMovedStateIdle(touches);
    case PageStateHowtoShown:
    case PageStateBannerBack:
        return true;
    default:
        return false;
    }
}

bool TitleNodeTitleBase::ToucheEnded(engine::TouchList const& touches)
{
    switch (m_pageState) {
    case PageStateIdle:
        ToucheEndedStateIdle(touches);
        return false;
    case PageStateHowtoShown:
    case PageStateBannerBack:
        return true;
    default:
        return false;
    }
}

void TitleNodeTitleBase::tick(float dt)
{
    switch (m_pageState) {
    case PageStateCheckAvatar:
        // The timer is exactly 0 only until a first non-zero `dt` is added, which limits this
        // request to the start. With ticks of 0.2 s it then reads 0.2, 0.4 and 0.6, and the third
        // tick opens the page for touches.
        if (m_timer == 0 && m_parentLayer)
            m_parentLayer->UpdateAdView();
        m_timer += dt;
        if (m_timer >= kCheckAvatarSeconds)
            m_pageState = PageStateIdle;
        break;
    case PageStateHowtoShown:
        MyAPI::ShowAdView(false, 0);
        m_pageState = PageStateBannerBack;
        break;
    case PageStateUnused:
        m_pageState = PageStateBannerBack;
        break;
    case PageStateBannerBack:
        MyAPI::ShowAdView(true, 0);
        m_pageState = PageStateIdle;
        break;
    default:
        break;
    }
}
