// The two ending screens of the game screen: the escape picture with its music, share and review
// buttons, and, when online, the screen with the link to the publisher's other apps and the way
// back to the title.
#include "game/GameMainLayer.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "app/CCSpriteUnRetina.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ReviewRequestWindow.h"
#include "engine/input/Touch.h"
#include "engine/label/LabelBMFont.h"
#include "platform/MyAPI.h"
#include "promo/MyIconAdNode.h"
#include "promo/PublisherSiteSettings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <string>

using engine::Rect;
using engine::Vec2;

namespace {

constexpr char const* kAtlas = "main_dot.png";
constexpr unsigned kEndingBatchCapacity = 40;
// The first two rank the layer's own children, over the room set and the overlay, which stay on
// the tree below. kOverButtonsZOrder counts only inside the batch.
constexpr int kEndingZOrder = 20;
constexpr int kEndingCoverZOrder = 50;
constexpr int kOverButtonsZOrder = 10;

// The publisher's page of all its apps, on its site.
constexpr char const* kPublisherAppPath = "app/";

// First screen, in view points.
constexpr Rect kEndingPicture = atlas::rect("ending1.picture");
constexpr Rect kButtonPanelPixel = atlas::rect("ending1.buttonPanel");
// Passed as a scale. On a region of one pixel it spans x 86 to 234 and y 332 to 372 in view
// points, behind both buttons.
constexpr Vec2 kButtonPanelSize { 148, 40 };
constexpr Vec2 kButtonPanelCentre { 160, 352 };
constexpr Rect kShareButton = atlas::rect("ending1.shareButton");
constexpr Vec2 kShareButtonCentre { 134, 352 };
constexpr Rect kReviewButton = atlas::rect("ending1.reviewButton");
constexpr Vec2 kReviewButtonCentre { 214, 352 };
constexpr Rect kFirstCoverPixel = atlas::rect("ending1.cover");
constexpr float kButtonCoverWait = 5.0f;
constexpr float kButtonCoverFade = 0.2f;
constexpr float kFirstCoverWait = 0.5f;
constexpr float kFirstCoverFade = 0.5f;
constexpr float kMusicWait = 0.5f;
// Taps count from about 5.5 seconds into the screen, 0.5 for the music and 5 more, by which time
// the cover over the buttons has gone, at 5.2.
constexpr float kTapWait = 5.0f;
// The part of the picture that leads on.
constexpr Rect kLeadOnArea { 96, 176, 128, 100 };

// Second screen, in view points.
constexpr Rect kSecondCoverPixel = atlas::rect("ending2.fade");
constexpr float kSecondCoverFade = 0.25f;
constexpr Rect kSecondPicture = atlas::rect("ending2.picture");
constexpr Rect kPointer = atlas::rect("ending2.pointer");
constexpr Vec2 kPointerCentre { 160, 152 };
constexpr float kPointerReturn = 0.5f;
constexpr float kPointerRest = 0.5f;
constexpr float kPointerDip = 0.2f;
constexpr float kPointerDipDistance = 4;
constexpr Rect kTitleButton = atlas::rect("ending2.titleButton");
constexpr Vec2 kTitleButtonCentre { 160, 396 };
constexpr float kTitleButtonWait = 2.0f;
constexpr float kTitleButtonFade = 0.2f;
constexpr Vec2 kTextLine1 { 160, 84 };
constexpr Vec2 kTextLine2 { 160, 116 };
constexpr float kShadowRise = 2;
constexpr Vec2 kIconAdCentre { 160, 312 };
constexpr int kIconAdCount = 4;
constexpr float kIconAdScale = 0.87718f;
constexpr float kIconAdSpacing = 23.0f;
constexpr int kIconAdGroup = 2;
constexpr Rect kLinkArea { 118, 160, 84, 112 };

// The buttons reach 16 points further down, for a finger that covers their lower edge.
constexpr Rect kButtonMargin { 0, -16, 0, 16 };
constexpr engine::Color3B kPressedTint { 128, 128, 128 };
constexpr engine::Color3B kReleasedTint { 255, 255, 255 };

constexpr Vec2 kFullScreen { 320, 480 };
constexpr Vec2 kScreenCentre { 160, 240 };
constexpr Vec2 kPixelScale { 2, 2 };

// View points run down from the top, scene points up from the bottom: view y 396 is scene y 84 on
// a screen 480 high.
Vec2 toScene(Vec2 view)
{
    return engine::Director::shared().convertToGL(view);
}

// Edges included.
bool contains(Rect const& r, Vec2 p)
{
    // The areas are in view points, so the finger must be given by getLocationInView. kLeadOnArea,
    // for one, covers x 96 to 224 and y 176 to 276.
    return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y
        && p.y <= r.origin.y + r.size.height;
}

// Works in scene points, unlike contains. A button that was never made is null and simply not hit,
// so callers need no check.
bool isHit(engine::Sprite const* button, engine::Touch const* touch)
{
    return button && MyAPI::IsHit(button, touch->getLocation(), kButtonMargin);
}

// A sprite that waits, fades out and goes.
void fadeAwayAfter(engine::Node* node, float wait, float fade)
{
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(wait), engine::FadeOut::create(fade), engine::RemoveSelf::create()));
}

}

// Overwrites m_endingBatch without removing an earlier batch, which the caller must do first. On
// failure the member is null, and the ending steps then carry on with a null texture.
void GameMainLayer::MakeEndingBatch()
{
    m_endingBatch = engine::SpriteBatchNode::create(kAtlas, kEndingBatchCapacity);
    if (!m_endingBatch)
        return;
    AddUpdateNeedTexture(m_endingBatch->getTexture());
    addChild(m_endingBatch, kEndingZOrder);
}

void GameMainLayer::tickStateEnding(float dt)
{
    switch (m_endingStep) {
    case 0: {
        MakeEndingBatch();
        engine::Texture* texture = m_endingBatch ? m_endingBatch->getTexture() : nullptr;
        // The batch is used only once a sprite has come back, so this depends on CreateSprite
        // giving none for a null texture.
        auto add = [&](DialogParts::SpriteRow const& row, int z) {
            CCSpriteUnRetina* sprite = DialogParts::CreateSprite(texture, row);
            if (sprite)
                m_endingBatch->addChild(sprite, z);
            return sprite;
        };
        add({ kEndingPicture, toScene(kScreenCentre) }, 0);
        add({ kButtonPanelPixel, toScene(kButtonPanelCentre), kButtonPanelSize }, 0);
        m_shareButton = add({ kShareButton, toScene(kShareButtonCentre) }, 0);
        m_reviewButton = add({ kReviewButton, toScene(kReviewButtonCentre) }, 0);
        // The panel's own pixel and size again, at a higher order, so the panel looks empty until
        // the buttons show through after 5 seconds.
        if (auto* cover = add({ kButtonPanelPixel, toScene(kButtonPanelCentre), kButtonPanelSize }, kOverButtonsZOrder))
            fadeAwayAfter(cover, kButtonCoverWait, kButtonCoverFade);
        // The picture comes up out of the cover's colour.
        if (auto* cover = add({ kFirstCoverPixel, toScene(kScreenCentre), kFullScreen }, kOverButtonsZOrder))
            fadeAwayAfter(cover, kFirstCoverWait, kFirstCoverFade);
        m_endingWait = kMusicWait;
        m_endingStep = 1;
        break;
    }
    case 1:
        // The wait may end below 0, and the next step overwrites it. With ticks of 0.2 it goes
        // 0.5, 0.3, 0.1, -0.1, and the music starts on the tick after that.
        if (m_endingWait > 0) {
            m_endingWait -= dt;
            break;
        }
        // Played once, so the screen layer does not resume it after the background.
        MyAPI::PlayBackgroundMusic(GameSound::EndingMusic, false);
        m_endingWait = kTapWait;
        m_endingStep = 2;
        break;
    case 2:
        if (m_endingWait > 0) {
            m_endingWait -= dt;
            break;
        }
        m_state = StateWaitTap;
        break;
    default:
        break;
    }
}

// Fades the first screen out, waits for the fade, swaps the sprites while they are covered, then
// opens the new screen to taps.
void GameMainLayer::tickStateEnding2(float dt)
{
    switch (m_endingStep) {
    case 0:
        if (m_endingBatch) {
            if (auto* fade = DialogParts::CreateSprite(
                    m_endingBatch->getTexture(), { kSecondCoverPixel, toScene(kScreenCentre), kFullScreen, 0 })) {
                m_endingBatch->addChild(fade, 0);
                fade->runAction(engine::FadeIn::create(kSecondCoverFade));
            }
        }
        // Equal to the fade's length, so the old batch is not removed before the screen is
        // covered.
        m_endingWait = kSecondCoverFade;
        m_endingStep = 1;
        break;
    case 1:
        if (m_endingWait > 0) {
            m_endingWait = std::max(m_endingWait - dt, 0.0f);
            break;
        }
        m_endingStep = 2;
        break;
    case 2: {
        if (m_endingBatch)
            m_endingBatch->removeFromParentAndCleanup(true);
        // These were children of the batch just removed; left set, they would have the touch
        // handlers test sprites that may be gone.
        m_shareButton = nullptr;
        m_reviewButton = nullptr;
        m_pressedButton = nullptr;
        MakeEndingBatch();
        engine::Texture* texture = m_endingBatch ? m_endingBatch->getTexture() : nullptr;
        if (auto* picture = DialogParts::CreateSprite(texture, { kSecondPicture, toScene(kScreenCentre) }))
            m_endingBatch->addChild(picture, 0);
        if (auto* pointer = DialogParts::CreateSprite(texture, { kPointer, toScene(kPointerCentre) })) {
            m_endingBatch->addChild(pointer, 0);
            // One round takes 1.2 seconds. The dip is relative but the return goes to a fixed
            // point, so rounds cannot add up to a drift: on a screen 480 high, scene y goes 328,
            // 324, 328. The first return has no distance to cover.
            pointer->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveTo::create(kPointerReturn, toScene(kPointerCentre)),
                    engine::DelayTime::create(kPointerRest),
                    engine::MoveBy::create(kPointerDip, { 0, -kPointerDipDistance }))));
        }
        // Starts clear and is opaque after 2.2 seconds; the opacity test in
        // TouchesBeganStateWaitTap2 refuses presses until then.
        m_titleButton = DialogParts::CreateSprite(texture, { kTitleButton, toScene(kTitleButtonCentre), kPixelScale, 0 });
        if (m_titleButton) {
            m_endingBatch->addChild(m_titleButton, 0);
            m_titleButton->runAction(engine::Sequence::create(
                engine::DelayTime::create(kTitleButtonWait), engine::FadeIn::create(kTitleButtonFade)));
        }
        // Over everything, the texts included, so the screen comes up out of the fade's colour.
        if (auto* cover = CCSpriteUnRetina::create(kAtlas, kSecondCoverPixel)) {
            cover->setScale(kFullScreen.x, kFullScreen.y);
            cover->setPosition(toScene(kScreenCentre));
            // On the layer, not in the batch: the labels and the icon node are the layer's
            // children, and no order inside the batch could put it above them.
            addChild(cover, kEndingCoverZOrder);
            cover->runAction(engine::Sequence::create(engine::FadeOut::create(kSecondCoverFade), engine::RemoveSelf::create()));
        }
        DrawText("Ending2Text_1", toScene(kTextLine1));
        DrawText("Ending2Text_2", toScene(kTextLine2));
        // StateInitEnding2 emptied this member, so no earlier node is lost here. The touch
        // handlers and tickIconAds pick the new one up from it.
        m_iconAdNode = MyIconAdNode::create(kIconAdCentre, kIconAdCount, kIconAdScale, kIconAdSpacing, kIconAdGroup);
        if (m_iconAdNode)
            addChild(m_iconAdNode, kEndingZOrder);
        m_endingStep = 3;
        break;
    }
    case 3:
        m_state = StateWaitTap2;
        break;
    default:
        break;
    }
}

void GameMainLayer::DrawText(char const* key, Vec2 p)
{
    std::string text;
    MyAPILocal::GetString(key, text);
    // The shadow is added first and both have the same order, so the white text is drawn over it.
    // If either label cannot be made, the other is still added.
    if (auto* shadow = DialogParts::CreateTextLabel(text, *this, "dot_font_back.fnt")) {
        shadow->setColor({ 0, 0, 0 });
        // Scene y grows upwards, so adding raises it: for view y 84 on a screen 480 high, the text
        // is at 396 and the shadow at 398.
        shadow->setPosition({ p.x, p.y + kShadowRise });
        addChild(shadow, kEndingZOrder);
    }
    if (auto* front = DialogParts::CreateTextLabel(text, *this)) {
        front->setPosition(p);
        addChild(front, kEndingZOrder);
    }
}

void GameMainLayer::ReleasePressedButton()
{
    if (!m_pressedButton)
        return;
    m_pressedButton->setColor(kReleasedTint);
    m_pressedButton = nullptr;
}

void GameMainLayer::TouchesBeganStateWaitTap(engine::TouchList const& touches)
{
    engine::Touch* touch = ScreenTouchBegan(touches);
    if (!touch)
        return;
    // The picture acts on the press, not the lift. The state changes at once, so the lift of this
    // finger no longer reaches TouchesEndedStateWaitTap.
    if (contains(kLeadOnArea, touch->getLocationInView())) {
        GameSound::Play(GameSound::Click);
        // Without a connection the second screen has nothing to show.
        m_state = MyAPI::IsInternetConnection() ? StateInitEnding2 : StateInitChangeToTitle;
    }
    for (engine::Sprite* button : { m_shareButton, m_reviewButton }) {
        if (isHit(button, touch)) {
            m_pressedButton = button;
            button->setColor(kPressedTint);
        }
    }
}

void GameMainLayer::TouchesEndedStateWaitTap(engine::TouchList const& touches)
{
    engine::Touch* touch = ScreenTouchEnded(touches);
    if (!touch)
        return;
    // Needs the press and the lift on the same button; sliding off before lifting cancels it.
    if (m_pressedButton && m_pressedButton == m_shareButton && isHit(m_shareButton, touch)) {
        GameSound::Play(GameSound::Click);
        std::string text;
        GetShareText(text);
        MyAPI::SendShareText(text.c_str(), nullptr);
    }
    if (m_pressedButton && m_pressedButton == m_reviewButton && isHit(m_reviewButton, touch)) {
        GameSound::Play(GameSound::Click);
        OpenReviewWindow();
    }
    // Runs whether or not a button acted, or the tint would stay and a later lift could act on an
    // old press.
    ReleasePressedButton();
}

void GameMainLayer::TouchesBeganStateWaitTap2(engine::TouchList const& touches)
{
    // No review window can be open here, as it takes every press that would lead on from the first
    // screen, so the touches are read directly.
    if (m_iconAdNode)
        m_iconAdNode->ToucheBegan(touches);
    engine::Touch* touch = GetTouch(touches, true);
    if (!touch)
        return;
    // Only once it is fully shown.
    if (isHit(m_titleButton, touch) && m_titleButton->getOpacity() == 255) {
        m_pressedButton = m_titleButton;
        m_titleButton->setColor(kPressedTint);
    }
    // Acts on the press and leaves the state alone, so the screen is still there for another tap.
    if (contains(kLinkArea, touch->getLocationInView())) {
        GameSound::Play(GameSound::Click);
        MyAPI::OpenURLPopup(PublisherSiteSettings::SiteURLFor(kPublisherAppPath).c_str());
    }
}

void GameMainLayer::TouchesEndedStateWaitTap2(engine::TouchList const& touches)
{
    if (m_iconAdNode)
        m_iconAdNode->ToucheEnded(touches);
    engine::Touch* touch = GetTouch(touches, true);
    if (!touch)
        return;
    if (m_pressedButton && m_pressedButton == m_titleButton && isHit(m_titleButton, touch)) {
        GameSound::Play(GameSound::Click);
        m_state = StateInitChangeToTitle;
    }
    ReleasePressedButton();
}
