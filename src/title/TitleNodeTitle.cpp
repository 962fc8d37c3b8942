/*
 * Builds the title page's picture, button highlights and icon ad, and turns touches and ticks into
 * actions. A press on a small button is kept in `m_pressedCode` and acts only if the release lands
 * on the same button; play presses go through the base class and end in `ChangeToGameMainLayer`.
 * An open review window or new-game confirmation takes touches ahead of the buttons. `tick` opens
 * and closes the confirmation through `m_localState`, with scrolling off in between.
 * `InitTitleItems` makes the sprites that hit tests measure, so it has to run before the first
 * touch.
 */
#include "title/TitleNodeTitle.h"

#include "app/CCSpriteUnRetina.h"
#include "app/MainAtlasRegions.h"
#include "dialogs/DialogParts.h"
#include "dialogs/HowtoLayer.h"
#include "dialogs/NewGameConfirmNode.h"
#include "dialogs/OptionLayer.h"
#include "dialogs/ReviewRequestWindow.h"
#include "platform/MyAPI.h"
#include "promo/MyIconAdNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "storage/CSettings.h"
#include "title/GameSceneEntry.h"
#include "title/TitleScrollLayerBase.h"

#include <cmath>
#include <string>

using engine::Rect;
using engine::Vec2;

namespace {

// One sprite of the page. `centre` is in points from the top left of a 320 x 480 screen; a null
// `member` means the table stores no pointer to the sprite.
struct TitleSprite {
    CCSpriteUnRetina* TitleNodeTitle::*member;
    Rect atlasRect;
    Vec2 centre;
    Vec2 size;
    uint8_t opacity;
};

// In drawing order; the buttons themselves are painted on the title picture, and a button's hit
// area is its highlight.
constexpr TitleSprite kLayout[] {
    { nullptr, atlas::rect("title.picture"), { 160, 240 }, { 320, 480 }, 255 },
    { &TitleNodeTitle::m_newGameHighlight, atlas::rect("title.playHighlight"), { 88, 328 }, { 124, 44 }, 128 },
    { &TitleNodeTitle::m_continueHighlight, atlas::rect("title.playHighlight"), { 232, 328 }, { 124, 44 }, 128 },
    { &TitleNodeTitle::m_shareHighlight, atlas::rect("title.smallHighlight"), { 86, 380 }, { 88, 32 }, 127 },
    { nullptr, atlas::rect("title.smallHighlight"), { 166, 380 }, { 32, 32 }, 127 },
    { &TitleNodeTitle::m_optionHighlight, atlas::rect("title.smallHighlight"), { 214, 380 }, { 32, 32 }, 127 },
    { &TitleNodeTitle::m_reviewHighlight, atlas::rect("title.smallHighlight"), { 262, 380 }, { 32, 32 }, 127 },
};
// Must match the how-to row's place in `kLayout`. That row has no member pointer because
// `m_howtoButton` is an `engine::Sprite*` of the base class, which `TitleSprite::member` cannot
// name.
constexpr int kHowtoRow = 4;

// The large buttons reach 8 points below their highlight, the small ones 16.
constexpr Rect kPlayMargin { 0, -8, 0, 8 };
// Small and large buttons stay apart: a large one covers y 306 to 350, or 358 with its margin, and
// the small highlights start at 380 - 16 = 364.
constexpr Rect kSmallMargin { 0, -16, 0, 16 };
// Sideways movement that cancels a press, in points.
constexpr float kPressSlop = 8;

constexpr float kIconUpdateSeconds = 2.0f;
constexpr float kIconScale = 0.87718f;
constexpr float kIconSpacing = 23.0f;
constexpr int kUiZOrder = 100;

}

TitleNodeTitle* TitleNodeTitle::create()
{
    auto* page = new TitleNodeTitle();
    page->init();
    page->autorelease();
    return page;
}

TitleNodeTitle::TitleNodeTitle()
    : m_settings(CSettings::sharedSettings())
{
}

void TitleNodeTitle::InitButtons()
{
    m_iconAdNode = MyIconAdNode::create({ 160, 32 }, 4, kIconScale, kIconSpacing, -1);
    if (m_iconAdNode)
        addChild(m_iconAdNode, kUiZOrder);
    m_iconUpdateWait = kIconUpdateSeconds;
}

void TitleNodeTitle::InitTitleItems()
{
    m_titleBatch = engine::SpriteBatchNode::create("main_dot.png", 40);
    if (!m_titleBatch)
        return;
    addChild(m_titleBatch, 0);
    engine::Texture* texture = m_titleBatch->getTexture();
    AddUpdateNeedTexture(texture);
    engine::Director const& director = engine::Director::shared();
    for (int row = 0; row < static_cast<int>(std::size(kLayout)); ++row) {
        TitleSprite const& entry = kLayout[row];
        // The picture is drawn at scale 2; the highlights are one pixel stretched to their size.
        bool const highlight = row != 0;
        // A highlight's size serves directly as its scale, so one pixel scaled by 124 x 44 covers
        // 124 x 44 points. The picture's own `size` entry is not used.
        Vec2 const scale = highlight ? entry.size : Vec2(2, 2);
        CCSpriteUnRetina* sprite = DialogParts::CreateSprite(
            texture, { entry.atlasRect, director.convertToGL(entry.centre), scale, entry.opacity, !highlight });
        if (!sprite)
            continue;
        m_titleBatch->addChild(sprite);
        if (entry.member)
            this->*entry.member = sprite;
        if (row == kHowtoRow)
            m_howtoButton = sprite;
    }
}

// A hit has a side effect: it lights the highlight, which `ChangeToGameMainLayer` reads to tell
// new game from continue. The two areas, x 26 to 150 and x 170 to 294, do not overlap, so at most
// one is lit per call.
bool TitleNodeTitle::IsHitPlayButton(engine::TouchList const& touches)
{
    Vec2 const point = SceneLocation(touches);
    for (CCSpriteUnRetina* highlight : { m_newGameHighlight, m_continueHighlight }) {
        if (MyAPI::IsHit(highlight, point, kPlayMargin)) {
            highlight->setVisible(true);
            return true;
        }
    }
    return false;
}

TitleNodeTitle::SmallButton TitleNodeTitle::SmallButtonAt(engine::TouchList const& touches) const
{
    SmallButton const buttons[] {
        { m_shareHighlight, CodeShare },
        { m_howtoButton, CodeHowto },
        { m_optionHighlight, CodeOptions },
        { m_reviewHighlight, CodeReview },
    };
    Vec2 const point = SceneLocation(touches);
    for (SmallButton const& button : buttons) {
        if (MyAPI::IsHit(button.highlight, point, kSmallMargin))
            return button;
    }
    return { nullptr, CodeNone };
}

// True means an open window took the touch. A small-button press still returns false, which leaves
// the finger free to become a page drag; `SetPage` then drops the press.
bool TitleNodeTitle::ToucheBeganStateIdle(engine::TouchList const& touches)
{
    if (m_reviewWindow) {
        m_reviewWindow->TouchesBegan(touches);
        return true;
    }
    if (m_newGameConfirm) {
        m_newGameConfirm->TouchesBegan(touches);
        return true;
    }
    if (m_iconAdNode)
        m_iconAdNode->ToucheBegan(touches);
    TitleNodeTitleBase::ToucheBeganStateIdle(touches);
    SmallButton const pressed = SmallButtonAt(touches);
    m_pressedCode = pressed.code;
    if (pressed.highlight)
        pressed.highlight->setVisible(true);
    return false;
}

bool TitleNodeTitle::ToucheEndedStateIdle(engine::TouchList const& touches)
{
    if (m_reviewWindow) {
        m_reviewWindow->TouchesEnded(touches);
        return true;
    }
    if (m_newGameConfirm) {
        m_newGameConfirm->TouchesEnded(touches);
        return true;
    }
    if (m_iconAdNode)
        m_iconAdNode->ToucheEnded(touches);
    // Sliding off the button, or onto another one, before the release does nothing.
    if (m_pressedCode != CodeNone && SmallButtonAt(touches).code == m_pressedCode) {
        engine::Director& director = engine::Director::shared();
        switch (m_pressedCode) {
        case CodeShare: {
            DialogParts::PlayButtonSound();
            std::string text;
            GetInitTweetText(text);
            MyAPI::SendShareText(text.c_str(), nullptr);
            break;
        }
        case CodeHowto:
            DialogParts::PlayButtonSound();
            // The how-to screen is pushed over the title, which stays below it; the options screen
            // replaces the title.
            director.pushScene(HowtoLayer::scene());
            m_pressedItem = PressedNone;
            break;
        case CodeOptions:
            DialogParts::PlayButtonSound();
            director.replaceScene(OptionLayer::scene(false));
            m_pressedItem = PressedNone;
            break;
        case CodeReview:
            DialogParts::PlayButtonSound();
            m_reviewWindow = ReviewRequestWindow::create(this);
            // Scrolling goes off only when there is a window, because it is the window's result
            // callback that turns it on again.
            if (m_reviewWindow) {
                addChild(m_reviewWindow, kUiZOrder);
                SetScrollEnabled(false);
            }
            break;
        default:
            break;
        }
    }
    // This darkens the play highlights too, so a new-game highlight found lit after this point was
    // lit again by a later `IsHitPlayButton`.
    HideHighlights();
    m_pressedCode = CodeNone;
    return TitleNodeTitleBase::ToucheEndedStateIdle(touches);
}

void TitleNodeTitle::ChangeToGameMainLayer()
{
    DialogParts::PlayButtonSound();
    // New game only requests the confirmation; the next `tick` opens it. The highlight stays lit
    // behind it until the player cancels.
    if (m_newGameHighlight && m_newGameHighlight->isVisible()) {
        m_localState = LocalStateInitNewGameConfirm;
        return;
    }
    engine::Node* iconAd = m_iconAdNode;
    if (!GameSceneEntry::HasGameScene()) {
        // Nothing to continue into yet: the title stays as it is.
        HideHighlights();
        return;
    }
    if (iconAd) {
        // The member is cleared first, so touches and ticks that still reach this page find no ad
        // to use.
        m_iconAdNode = nullptr;
        iconAd->removeFromParent();
    }
    OpenGameScene();
}

// True keeps the scrolling layer from starting a drag. With a press at x 100, a move to 107 is
// still a press; at 108 the difference reaches 8, the play press is dropped and the layer may
// drag, except in the two page states below.
bool TitleNodeTitle::ToucheMoved(engine::TouchList const& touches)
{
    if (m_reviewWindow)
        return true;
    if (touches.empty() || std::fabs(touches.front()->getLocationInView().x - m_touchStartX) < kPressSlop)
        return true;
    m_pressedItem = PressedNone;
    switch (m_pageState) {
    case PageStateHowtoShown:
    case PageStateBannerBack:
        return true;
    default:
        return false;
    }
}

void TitleNodeTitle::HideHighlights()
{
    engine::Sprite* const highlights[] { m_newGameHighlight, m_continueHighlight, m_shareHighlight, m_howtoButton,
        m_optionHighlight, m_reviewHighlight };
    for (engine::Sprite* highlight : highlights) {
        if (highlight)
            highlight->setVisible(false);
    }
}

void TitleNodeTitle::SetPage(bool)
{
    // Without this a quick swipe along the wide share button would share as the page turns.
    HideHighlights();
    m_pressedCode = CodeNone;
}

void TitleNodeTitle::ScrollStart()
{
    HideHighlights();
    m_pressedCode = CodeNone;
}

void TitleNodeTitle::UpdateInfo()
{
    m_localState = LocalStateUpdateInfo;
}

// Does nothing until `setParentLayer` has been called.
void TitleNodeTitle::SetScrollEnabled(bool enable)
{
    if (m_parentLayer)
        m_parentLayer->SetEnableScroll(enable);
}

void TitleNodeTitle::tick(float dt)
{
    TitleNodeTitleBase::tick(dt);
    switch (m_localState) {
    case LocalStateUpdateInfo:
        m_localState = LocalStateIdle;
        break;
    case LocalStateInitNewGameConfirm:
        // Runs for a single tick; the confirmation gets its own first tick a frame later.
        SetScrollEnabled(false);
        m_newGameConfirm = NewGameConfirmNode::create(this);
        if (m_newGameConfirm)
            addChild(m_newGameConfirm, kUiZOrder);
        m_localState = LocalStateNewGameConfirm;
        break;
    case LocalStateNewGameConfirm:
        if (m_newGameConfirm)
            m_newGameConfirm->tick(dt);
        break;
    case LocalStateInitNewGameConfirmEnd:
        // The button callback only asks for this state, so the confirmation is removed here and
        // not from inside its own call.
        if (m_newGameConfirm)
            m_newGameConfirm->removeFromParent();
        m_newGameConfirm = nullptr;
        SetScrollEnabled(true);
        m_localState = LocalStateIdle;
        break;
    default:
        break;
    }
    // Fires once: the wait is clamped to 0 and then fails this test. With ticks of 0.5 s it goes
    // 2.0, 1.5, 1.0, 0.5, 0, and the fourth tick updates the icons.
    if (m_iconUpdateWait > 0) {
        m_iconUpdateWait = std::max(m_iconUpdateWait - dt, 0.0f);
        if (m_iconUpdateWait == 0 && m_iconAdNode)
            m_iconAdNode->UpdateIcon();
    }
}

void TitleNodeTitle::ReviewRequestWindowDelegateResult(int)
{
    SetScrollEnabled(true);
    // With the pointer cleared, touches reach the buttons again.
    m_reviewWindow = nullptr;
}

void TitleNodeTitle::NewGameConfirmNodeDelegatePushButton(int button)
{
    if (button == NewGameConfirmNode::ButtonLeft) {
        // Tested before `InitGameFlg`, which must not run unless the game can really start. The
        // nested call takes the other branch, so it goes one level deep.
        if (!GameSceneEntry::HasGameScene()) {
            // Without a game screen to start, the saved progress is kept and the window closes.
            NewGameConfirmNodeDelegatePushButton(NewGameConfirmNode::ButtonRight);
            return;
        }
        m_settings->InitGameFlg();
        OpenGameScene();
    } else if (button == NewGameConfirmNode::ButtonRight) {
        if (m_newGameHighlight)
            m_newGameHighlight->setVisible(false);
        m_localState = LocalStateInitNewGameConfirmEnd;
    }
}
