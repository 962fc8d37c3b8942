/*
 * Runs the play screen as a state machine: tick carries out one step for the current m_state, and
 * the touch handlers read the same state to decide who sees a finger. During play a touch goes to
 * the overlay and then the room set, whose answers come back as delegate calls. Key numbers from
 * both end in one switch, and item calls change the progress store and the overlay together. Code
 * that wants another screen just sets m_state, and a later tick does the work.
 */
#include "game/GameMainLayer.h"

#include "app/GameContext.h"
#include "app/GameSound.h"
#include "dialogs/ReviewRequestWindow.h"
#include "game/GameMainLayerRoomNode.h"
#include "game/GameMainLayerRoomNodeBase.h"
#include "inventory/GameMainLayerUINode.h"
#include "platform/MyAPI.h"
#include "promo/AdMediationManager.h"
#include "promo/MyIconAdNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "storage/CSettings.h"

#include <algorithm>

using engine::Vec2;

namespace {

// Drawing order among the layer's children. The icon ad node stands even above the review window,
// but ScreenTouchBegan offers touches to the window first.
constexpr int kRoomZOrder = 0;
constexpr int kOverlayZOrder = 10;
constexpr int kReviewWindowZOrder = 20;
constexpr int kIconAdZOrder = 100;

// The icon ads stand centred 32 points below the top of the screen, over the banner's place.
constexpr Vec2 kIconAdPosition { 160, 32 };
constexpr int kIconAdCount = 4;
constexpr int kIconAdViewKind = 0;
constexpr int kIconAdViewWidth = 50;
constexpr int kIconAdViewHeight = 24;
constexpr float kIconAdScale = 0.87718f;
constexpr float kIconAdSpacing = 23.0f;
constexpr int kIconAdGroupAll = -1;
constexpr float kFirstIconUpdate = 2.0f;
constexpr float kIconUpdateInterval = 30.0f;
constexpr float kIconShowAfterOptions = 0.1f;

constexpr float kTitleFadeTime = 0.5f;

// The room set's scroll directions for the turning keys.
constexpr int kScrollNext = 0;
constexpr int kScrollPrevious = 1;

constexpr int kShareKindPlaying = 0;
constexpr int kShareKindEscaped = 1;

}

engine::Scene* GameMainLayer::scene()
{
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new GameMainLayer();
    layer->autorelease();
    layer->Init();
    scene->addChild(layer);
    return scene;
}

void GameMainLayer::Init()
{
    initWithColor({ 0, 0, 0, 255 });
    setTouchEnabled(true);
    CSettings* progress = CSettings::sharedSettings();
    m_rotateAdInterval = static_cast<float>(progress->timeAdRefreshTime);
    MakeGameScreen();
    // Stored items go straight to the overlay, which MakeGameScreen has just made.
    // GameMainLayerRoomDelegateGetItem would also add each one to the store that this loop is
    // reading.
    for (int index = 0; index < progress->GetItemCount(); ++index)
        m_uiNode->AddItem(progress->GetItemID(index));

    // The icons are shown either by a platform view known by its id or by a node on this layer.
    // With the node the id stays 0, and only the node needs the update countdown.
    if (progress->enableIconAd) {
        m_iconAdViewId = MyAPI::MakeIconAdView(
            kIconAdViewKind, kIconAdPosition, kIconAdCount, false, kIconAdViewWidth, kIconAdViewHeight);
        MyAPI::ShowHideIconAdView(m_iconAdViewId, true);
    } else {
        m_iconAdNode = MyIconAdNode::create(kIconAdPosition, kIconAdCount, kIconAdScale, kIconAdSpacing, kIconAdGroupAll);
        addChild(m_iconAdNode, kIconAdZOrder);
        m_iconUpdateWait = kFirstIconUpdate;
    }
    // Set once the room set and the overlay exist, since the handlers of this state use both
    // without a null check.
    m_state = StateGame;
    schedule(&LayerBase::tick);
}

void GameMainLayer::MakeGameScreen()
{
    m_roomNode = GameMainLayerRoomNode::create(this);
    addChild(m_roomNode, kRoomZOrder);
    m_uiNode = GameMainLayerUINode::create(this);
    addChild(m_uiNode, kOverlayZOrder);
    // The game opens at the idle keys of the wall it was saved on, so a walk completed on wall 4
    // and saved there lights key 2 again instead of having to be walked anew.
    if (GameMainLayerRoomNodeBase* wall = m_roomNode->CurrentWall())
        wall->ChangedToStateIdle();
}

void GameMainLayer::GetShareText(std::string& text)
{
    CSettings::sharedSettings()->GetTweetTextFormat(m_state == StateGame ? kShareKindPlaying : kShareKindEscaped, text);
}

void GameMainLayer::GameMainLayerUINodeDelegatePushKey(int key)
{
    switch (key) {
    case KeyTurnLeft:
        m_roomNode->Scroll(kScrollPrevious);
        break;
    case KeyBack:
        m_roomNode->Back();
        break;
    case KeyTurnRight:
        m_roomNode->Scroll(kScrollNext);
        break;
    case KeyShare: {
        GameSound::Play(GameSound::Click);
        std::string text;
        GetShareText(text);
        MyAPI::SendShareText(text.c_str(), nullptr);
        break;
    }
    case KeyOptions:
        // The platform view is hidden before the options screen comes up. tickIconAds brings it
        // back after 0.1 seconds of this layer's ticks, which also restores it when no options
        // screen is linked.
        MyAPI::ShowHideIconAdView(m_iconAdViewId, false);
        // The options screen is made elsewhere and linked at start-up; unlinked, the key does nothing.
        if (auto const& optionScene = GameContext::current().screens.optionScene)
            engine::Director::shared().pushScene(optionScene(true));
        m_iconShowWait = kIconShowAfterOptions;
        break;
    case KeyReview:
        GameSound::Play(GameSound::Click);
        OpenReviewWindow();
        break;
    case KeyTitle:
        // Only a request: saving and the change of scene wait for the next tick, when the call
        // that delivered the key has returned.
        m_state = StateInitChangeToTitle;
        break;
    default:
        break;
    }
}

void GameMainLayer::OpenReviewWindow()
{
    m_reviewWindow = ReviewRequestWindow::create(this);
    addChild(m_reviewWindow, kReviewWindowZOrder);
}

void GameMainLayer::GameMainLayerRoomDelegateChangeState(int state)
{
    // State 0 offers the two turning keys, state 1 only the way back. Other values leave the keys
    // as they were.
    if (state == 0) {
        m_uiNode->SetEnableKey(GameMainLayerUINode::KeyLeft, true);
        m_uiNode->SetEnableKey(GameMainLayerUINode::KeyBack, false);
        m_uiNode->SetEnableKey(GameMainLayerUINode::KeyRight, true);
    } else if (state == 1) {
        m_uiNode->SetEnableKey(GameMainLayerUINode::KeyLeft, false);
        m_uiNode->SetEnableKey(GameMainLayerUINode::KeyBack, true);
        m_uiNode->SetEnableKey(GameMainLayerUINode::KeyRight, false);
    }
}

void GameMainLayer::GameMainLayerRoomDelegateGetItem(int item)
{
    CSettings::sharedSettings()->AddItem(item);
    m_uiNode->AddItem(item);
}

void GameMainLayer::GameMainLayerRoomDelegateDeleteItem(int item)
{
    m_uiNode->DeleteItem(item);
    CSettings::sharedSettings()->DeleteItem(item);
}

void GameMainLayer::GameMainLayerRoomDelegatePushKey(int key)
{
    GameMainLayerUINodeDelegatePushKey(key);
}

bool GameMainLayer::GameMainLayerRoomDelegateIsEquipItem(int item)
{
    return m_uiNode->IsEquipItem(item);
}

void GameMainLayer::GameMainLayerRoomDelegateSetEnableKey(int key, bool enable)
{
    m_uiNode->SetEnableKey(key, enable);
}

void GameMainLayer::GameMainLayerRoomDelegatePlayEnding()
{
    // Play stops with this: from the next tick on, neither the room set nor the overlay is ticked
    // or given touches.
    m_state = StateInitEnding;
}

void GameMainLayer::ReviewRequestWindowDelegateResult(int)
{
    // The result is not needed, because the window opens the store page itself. Clearing the
    // pointer hands touches back to the screen before the window takes itself off the tree.
    m_reviewWindow = nullptr;
}

void GameMainLayer::applicationDidEnterBackground()
{
    CSettings::sharedSettings()->Save();
}

void GameMainLayer::tick(float dt)
{
    LayerBase::tick(dt);
    tickRotateAd(dt);
    // The state is read once per tick, so a state set by one step first runs on the next frame.
    // The tap states and StateLeaving have no case and simply wait.
    switch (m_state) {
    case StateGame:
        tickStateGame(dt);
        break;
    case StateInitEnding:
        tickStateInitEnding(dt);
        break;
    case StateEnding:
        tickStateEnding(dt);
        break;
    case StateInitEnding2:
        tickStateInitEnding2(dt);
        break;
    case StateEnding2:
        tickStateEnding2(dt);
        break;
    case StateInitChangeToTitle:
        tickStateInitChangeToTitle(dt);
        break;
    default:
        break;
    }
    tickIconAds(dt);
}

void GameMainLayer::tickRotateAd(float dt)
{
    if (m_rotateAdInterval <= 0)
        return;
    m_rotateAdTime += dt;
    if (m_rotateAdTime <= m_rotateAdInterval)
        return;
    // Starting again from 0 drops the overshoot, and happens even when rotation is not enabled, so
    // the next question comes a full interval later. With an interval of 30, a sum of 30 still
    // waits and 30.02 fires.
    m_rotateAdTime = 0;
    if (AdMediationManager::sharedAdMediationManager()->IsEnableRotateAd())
        MyAPI::RotateAdRandom();
}

void GameMainLayer::tickStateGame(float dt)
{
    m_roomNode->tick(dt);
    m_uiNode->tick(dt);
}

void GameMainLayer::tickStateInitEnding(float)
{
    // The two ending screens share the step and the wait, so each has a state that resets them
    // before its first step.
    m_endingStep = 0;
    m_endingWait = 0;
    m_state = StateEnding;
}

void GameMainLayer::tickStateInitEnding2(float)
{
    MyAPI::ShowAdView(false, 0);
    MyAPI::ShowHideIconAdView(m_iconAdViewId, false);
    // The second ending screen puts its own icon node in this member, so the old one has to leave
    // the tree first; otherwise it would stay there with no pointer to it.
    if (m_iconAdNode) {
        m_iconAdNode->removeFromParentAndCleanup(true);
        m_iconAdNode = nullptr;
    }
    m_endingStep = 0;
    m_endingWait = 0;
    m_state = StateEnding2;
}

void GameMainLayer::tickStateInitChangeToTitle(float)
{
    CSettings::sharedSettings()->Save();
    // The view is held by its id and is not a child of this layer, so it is given up explicitly
    // before the scene goes.
    MyAPI::DestroyIconAdView(m_iconAdViewId);
    // The title is linked at start-up too; unlinked, the game screen stays where it is.
    if (auto const& titleScene = GameContext::current().screens.titleScene)
        engine::Director::shared().replaceScene(engine::TransitionFade::create(kTitleFadeTime, titleScene()));
    // Keeps the save and the change of scene to a single run, even if this layer is ticked again
    // during the fade.
    m_state = StateLeaving;
}

void GameMainLayer::tickIconAds(float dt)
{
    if (m_iconUpdateWait > 0) {
        // Clamping makes 0 mean stopped. A wait of 0.01 and a dt of 0.016 give 0, so the icon is
        // updated and the wait set to 30. Without a node the countdown ends at 0.
        m_iconUpdateWait = std::max(m_iconUpdateWait - dt, 0.0f);
        if (m_iconUpdateWait <= 0 && m_iconAdNode) {
            m_iconAdNode->UpdateIcon();
            m_iconUpdateWait = kIconUpdateInterval;
        }
    }
    if (m_iconShowWait > 0) {
        m_iconShowWait = std::max(m_iconShowWait - dt, 0.0f);
        if (m_iconShowWait <= 0)
            MyAPI::ShowHideIconAdView(m_iconAdViewId, true);
    }
}

void GameMainLayer::ccTouchesBegan(engine::TouchList const& touches)
{
    if (m_state == StateGame)
        TouchesBeganStateGame(touches);
    else if (m_state == StateWaitTap)
        TouchesBeganStateWaitTap(touches);
    else if (m_state == StateWaitTap2)
        TouchesBeganStateWaitTap2(touches);
}

engine::Touch* GameMainLayer::ScreenTouchBegan(engine::TouchList const& touches)
{
    if (m_reviewWindow) {
        m_reviewWindow->TouchesBegan(touches);
        return nullptr;
    }
    if (m_iconAdNode)
        m_iconAdNode->ToucheBegan(touches);
    return GetTouch(touches, true);
}

engine::Touch* GameMainLayer::ScreenTouchEnded(engine::TouchList const& touches)
{
    if (m_reviewWindow) {
        m_reviewWindow->TouchesEnded(touches);
        // Null even when this lift has just closed the window, so the closing tap does not also
        // press something beneath it.
        return nullptr;
    }
    if (m_iconAdNode)
        m_iconAdNode->ToucheEnded(touches);
    return GetTouch(touches, true);
}

void GameMainLayer::TouchesBeganStateGame(engine::TouchList const& touches)
{
    // A new press is refused while either side scrolls. Moves and lifts are not held back, so a
    // finger already down is followed to its end.
    engine::Touch* touch = ScreenTouchBegan(touches);
    if (!touch || m_roomNode->IsStateScroll() || m_uiNode->IsStateScroll())
        return;
    PassTouch(touch, &GameMainLayerUINode::TouchBegan, &GameMainLayerRoomNode::TouchBegan);
}

// Both pointers must name the same phase of the touch. The overlay goes first and is asked about
// its close-up only afterwards, so the answer takes in what this touch did to it.
void GameMainLayer::PassTouch(engine::Touch* touch, void (GameMainLayerUINode::*overlay)(engine::Touch*),
    void (GameMainLayerRoomNode::*room)(engine::Touch*))
{
    // While the door's ending plays, the keys, the menu buttons and the item panel stay still;
    // the room set passes the touch to the wall, which ignores it then.
    if (!m_roomNode->IsStateEnding())
        (m_uiNode->*overlay)(touch);
    // An open item close-up keeps the room out of reach.
    if (m_uiNode->IsEnableTouchScreen())
        (m_roomNode->*room)(touch);
}

void GameMainLayer::ccTouchesMoved(engine::TouchList const& touches)
{
    if (m_state != StateGame)
        return;
    if (engine::Touch* touch = GetTouch(touches, true))
        PassTouch(touch, &GameMainLayerUINode::TouchMoved, &GameMainLayerRoomNode::TouchMoved);
}

void GameMainLayer::ccTouchesEnded(engine::TouchList const& touches)
{
    if (m_state == StateGame)
        TouchesEndedStateGame(touches);
    else if (m_state == StateWaitTap)
        TouchesEndedStateWaitTap(touches);
    else if (m_state == StateWaitTap2)
        TouchesEndedStateWaitTap2(touches);
    LayerBase::ccTouchesEnded(touches);
}

void GameMainLayer::TouchesEndedStateGame(engine::TouchList const& touches)
{
    if (engine::Touch* touch = ScreenTouchEnded(touches))
        PassTouch(touch, &GameMainLayerUINode::TouchEnded, &GameMainLayerRoomNode::TouchEnded);
}
