#include "dialogs/ReviewRequestWindow.h"

#include "engine/actions/Actions.h"
#include "app/CCSpriteUnRetina.h"
#include "engine/base/Ref.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ReviewRequestWindowDelegate.h"
#include "platform/MyAPI.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <string>

using engine::Rect;
using engine::Vec2;

namespace {

// A white pixel of the window picture, stretched into the dim and the highlights.
constexpr Rect kPlainPixel { 4, 3, 1, 1 };
constexpr Rect kWindowRect { 0, 0, 118, 110 };
constexpr Vec2 kWindowCentre { 160, 216 };
constexpr float kEntryDuration = 0.25f;
constexpr float kSlideRate = 1.5f;
constexpr float kSlideDistance = 480;
constexpr uint8_t kDimOpacity = 127;
// The buttons reach 16 points further down, for a finger that covers their lower edge.
constexpr Rect kButtonMargin { 0, -16, 0, 16 };

enum Result {
    ResultClosed = 0,
    ResultReview = 1,
};

}

ReviewRequestWindow* ReviewRequestWindow::create(ReviewRequestWindowDelegate* delegate)
{
    auto* window = new ReviewRequestWindow();
    window->m_delegate = delegate;
    window->autorelease();
    window->Init();
    return window;
}

void ReviewRequestWindow::Init()
{
    // Each language has its own window art, with the request text painted in.
    std::string picture;
    MyAPILocal::GetString("ReviewRequestWindowName", picture);
    m_batchNode = picture.empty() ? nullptr : engine::SpriteBatchNode::create(picture, 5);
    if (!m_batchNode)
        return;
    engine::Texture* texture = m_batchNode->getTexture();
    AddUpdateNeedTexture(texture);
    addChild(m_batchNode, 0);

    engine::Director const& director = engine::Director::shared();
    if (auto* dim = DialogParts::CreateSprite(texture, { kPlainPixel, director.convertToGL({ 160, 240 }), { 320, 480 }, 0 })) {
        dim->setColor({ 0, 0, 0 });
        m_batchNode->addChild(dim, 0);
        dim->runAction(engine::FadeTo::create(kEntryDuration, kDimOpacity));
    }
    Vec2 rest = director.convertToGL(kWindowCentre);
    if (auto* window = DialogParts::CreateSprite(texture, { kWindowRect, { rest.x, rest.y - kSlideDistance } })) {
        m_batchNode->addChild(window, 0);
        window->runAction(engine::EaseOut::create(engine::MoveTo::create(kEntryDuration, rest), kSlideRate));
    }
    m_closeHighlight
        = DialogParts::CreateSprite(texture, { kPlainPixel, director.convertToGL({ 254, 130 }), { 24, 24 }, 127, false });
    m_reviewHighlight
        = DialogParts::CreateSprite(texture, { kPlainPixel, director.convertToGL({ 160, 280 }), { 188, 44 }, 127, false });
    for (CCSpriteUnRetina* highlight : { m_closeHighlight, m_reviewHighlight }) {
        if (highlight)
            m_batchNode->addChild(highlight, 0);
    }
}

bool ReviewRequestWindow::IsOn(engine::Sprite const* highlight, engine::Touch const* touch) const
{
    return MyAPI::IsHit(highlight, touch->getLocation(), kButtonMargin);
}

void ReviewRequestWindow::TouchesBegan(engine::TouchList const& touches)
{
    engine::Touch* touch = GetTouch(touches, true);
    if (!touch)
        return;
    for (CCSpriteUnRetina* highlight : { m_closeHighlight, m_reviewHighlight }) {
        if (IsOn(highlight, touch)) {
            highlight->setVisible(true);
            m_pushSprite = highlight;
        }
    }
}

void ReviewRequestWindow::TouchesEnded(engine::TouchList const& touches)
{
    engine::Touch* touch = GetTouch(touches, true);
    if (!touch)
        return;
    if (!m_batchNode) {
        // Without its picture the window shows nothing and has no buttons; as its owner sends it
        // every touch, it must not stay, so the first tap closes it.
        Finish(ResultClosed);
        return;
    }
    if (m_pushSprite && m_pushSprite == m_closeHighlight && IsOn(m_closeHighlight, touch)) {
        DialogParts::PlayButtonSound();
        Finish(ResultClosed);
        return;
    }
    if (m_pushSprite && m_pushSprite == m_reviewHighlight && IsOn(m_reviewHighlight, touch)) {
        DialogParts::PlayButtonSound();
        Finish(ResultReview);
        return;
    }
    if (m_pushSprite)
        m_pushSprite->setVisible(false);
    m_pushSprite = nullptr;
    ccTouchesEnded(touches);
}

void ReviewRequestWindow::Finish(int result)
{
    // The owner forgets the window when it hears the result; it stays alive until it is off the tree.
    engine::Ref<ReviewRequestWindow> keep(this);
    if (m_delegate)
        m_delegate->ReviewRequestWindowDelegateResult(result);
    if (result == ResultReview)
        MyAPI::ShowAppReviewScreen();
    removeFromParent();
}
