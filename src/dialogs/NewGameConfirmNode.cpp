/*
 * Shows a two-button question in a window that grows over a dimmed screen and tells the delegate
 * which button was tapped. Creation builds everything unseen, and the first tick starts the
 * animations. The highlight doubles as the memory of the press: touch-down moves it over the
 * button and shows it, and touch-up compares its place with the button now under the finger. The
 * owner has to pass on both ticks and touches, since the node asks for neither itself.
 */
#include "dialogs/NewGameConfirmNode.h"

#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "app/CCSpriteUnRetina.h"
#include "engine/base/Ref.h"
#include "dialogs/DialogParts.h"
#include "dialogs/NewGameConfirmNodeDelegate.h"
#include "engine/label/LabelBMFont.h"
#include "platform/MyAPI.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <cstdio>
#include <string>
#include <vector>

using engine::Rect;
using engine::Vec2;

namespace {

constexpr Rect kDimPixel = atlas::rect("confirm.dim");
constexpr Rect kWindowRect = atlas::rect("confirm.window");
constexpr Vec2 kWindowCentre { 160, 264 };
constexpr uint8_t kDimOpacity = 127;
constexpr float kShowDuration = 0.2f;
constexpr float kGrowRate = 2;
constexpr int kTextCount = 2;

// Per button: its tap rectangle in view points and where the highlight stands over it, from the
// window's centre in scene directions.
struct ButtonRow {
    Rect tapArea;
    Vec2 highlightAt;
};
// The order gives the button number that is reported. Both highlights are centred across their tap
// areas: the left area spans x 64 to 144, middle 104, which is the window's centre 160 minus 56.
constexpr ButtonRow kButtons[] {
    { { 64, 272, 80, 50 }, { -56, -25 } },
    { { 176, 272, 80, 50 }, { 56, -25 } },
};

}

NewGameConfirmNode* NewGameConfirmNode::create(NewGameConfirmNodeDelegate* delegate)
{
    auto* node = new NewGameConfirmNode();
    // Kept as a plain pointer, so the delegate must stay valid for as long as touches are
    // forwarded.
    node->m_delegate = delegate;
    node->autorelease();
    node->Init();
    return node;
}

void NewGameConfirmNode::Init()
{
    m_batchNode = engine::SpriteBatchNode::create("main_dot.png", 10);
    // Without the batch the texture is null, so neither dim nor highlight is made; the texts still
    // show, but the touch handlers return early.
    engine::Texture* texture = m_batchNode ? m_batchNode->getTexture() : nullptr;
    if (texture)
        AddUpdateNeedTexture(texture);

    engine::Director const& director = engine::Director::shared();
    // A child of the node and not of the window, so it keeps its full size while the window grows.
    // Opacity 0 hides it until the fade starts.
    m_dimSprite = DialogParts::CreateSprite(texture, { kDimPixel, director.convertToGL({ 160, 240 }), { 320, 480 }, 0 });
    if (m_dimSprite)
        addChild(m_dimSprite, 0);

    m_window = engine::Node::create();
    m_window->setPosition(director.convertToGL(kWindowCentre));
    m_window->setAnchorPoint({ 0.5f, 0.5f });
    // Nothing in the window can be seen until the first tick starts its growth.
    m_window->setScale(0);
    addChild(m_window, 10);
    if (m_batchNode) {
        m_window->addChild(m_batchNode, 0);
        if (auto* window = DialogParts::CreateSprite(texture, { kWindowRect, { 0, 0 } }))
            m_batchNode->addChild(window, 0);
        m_highlight = DialogParts::CreateSprite(texture, { kDimPixel, kButtons[0].highlightAt, { 80, 34 }, 127, false });
        if (m_highlight)
            m_batchNode->addChild(m_highlight, 0);
    }
    DrawTexts();
    m_state = StateInitShow;
}

void NewGameConfirmNode::DrawTexts()
{
    std::vector<std::string> lines;
    for (int number = 1; number <= kTextCount; ++number) {
        char key[32];
        std::snprintf(key, sizeof key, "NewGameConfirm%d", number);
        std::string text;
        MyAPILocal::GetString(key, text);
        // Empty lines are dropped before the layout, so the remaining ones close up and stay
        // centred.
        if (!text.empty())
            lines.push_back(std::move(text));
    }
    // The lines stand 18 points apart, the block a little above the window's centre.
    float const count = static_cast<float>(lines.size());
    for (size_t index = 0; index < lines.size(); ++index) {
        engine::LabelBMFont* label = DialogParts::CreateTextLabel(lines[index], *this);
        if (!label)
            continue;
        // Two lines stand at 41 and 23, a single one at 32, so the middle of the block is at 32
        // for any count.
        label->setPosition(0, 9 * count + 23 - 18 * static_cast<float>(index));
        m_window->addChild(label, 10);
    }
}

void NewGameConfirmNode::tick(float)
{
    if (m_state == StateInitShow)
        tickStateInitShow();
}

void NewGameConfirmNode::tickStateInitShow()
{
    if (m_dimSprite)
        m_dimSprite->runAction(engine::FadeTo::create(kShowDuration, kDimOpacity));
    m_window->runAction(engine::EaseOut::create(engine::ScaleTo::create(kShowDuration, 1), kGrowRate));
    // Leaving the state at once keeps the next tick from starting the actions again.
    m_state = StateShow;
}

int NewGameConfirmNode::ButtonAt(engine::Touch const* touch) const
{
    // The tap rectangles are view points of the screen; the node may stand away from the origin.
    Vec2 point = touch->getLocationInView();
    // View points count y downwards and the node's position upwards, hence the opposite signs. For
    // a node at (10, 20) a touch at (114, 277) is tested as (104, 297), the middle of the left
    // button.
    point.x -= getPositionX();
    point.y += getPositionY();
    for (int button = 0; button < static_cast<int>(std::size(kButtons)); ++button) {
        if (kButtons[button].tapArea.containsPoint(point))
            return button;
    }
    return -1;
}

void NewGameConfirmNode::TouchesBegan(engine::TouchList const& touches)
{
    if (touches.empty() || !m_highlight)
        return;
    int button = ButtonAt(touches.front());
    if (button < 0)
        return;
    m_highlight->setPosition(kButtons[button].highlightAt);
    m_highlight->setVisible(true);
}

void NewGameConfirmNode::TouchesEnded(engine::TouchList const& touches)
{
    if (!m_highlight)
        return;
    // The owner may remove this node while it hears the answer.
    engine::Ref<NewGameConfirmNode> keep(this);
    if (m_highlight->isVisible() && !touches.empty()) {
        int button = ButtonAt(touches.front());
        // The highlight was placed from this same table, so an exact comparison tells whether the
        // finger is still on the button it pressed.
        if (button >= 0 && m_highlight->getPosition() == kButtons[button].highlightAt) {
            DialogParts::PlayButtonSound();
            if (m_delegate)
                m_delegate->NewGameConfirmNodeDelegatePushButton(button);
        }
    }
    // Runs for an empty list too, so an unfinished press is forgotten and a later release without
    // a new touch-down reports nothing.
    m_highlight->setVisible(false);
}
