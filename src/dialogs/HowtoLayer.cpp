/*
 * Shows a fixed page of a picture and localized texts, and returns to the scene below when the
 * back button is tapped. One sprite batch holds the picture and a hidden highlight, and the texts
 * are separate labels above it. A touch that goes down on the button shows the highlight and marks
 * it as pushed; the release acts only if that mark is set and the finger is still on the button.
 */
#include "dialogs/HowtoLayer.h"

#include "app/CCSpriteUnRetina.h"
#include "app/MainAtlasRegions.h"
#include "dialogs/DialogParts.h"
#include "engine/label/LabelBMFont.h"
#include "platform/MyAPI.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <string>

using engine::Rect;
using engine::Vec2;

namespace {

constexpr Rect kPictureRect = atlas::rect("howto.picture");
constexpr Rect kBackHighlightPixel = atlas::rect("side.backHighlight");
constexpr Vec2 kBackHighlightCentre { 39, 23 };
// The back button's area reaches 16 points further right and down, for a finger at its edge.
constexpr Rect kBackMargin { 0, -16, 16, 16 };

struct TextRow {
    char const* key;
    Vec2 centre;
};
constexpr TextRow kTexts[] {
    { "HowToText1", { 160, 88 } },
    { "HowToText2", { 160, 120 } },
    { "HowToText3", { 160, 184 } },
    { "HowToText4", { 160, 284 } },
};

}

engine::Scene* HowtoLayer::scene()
{
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

HowtoLayer* HowtoLayer::create()
{
    auto* layer = new HowtoLayer();
    layer->autorelease();
    layer->Init();
    return layer;
}

void HowtoLayer::Init()
{
    initWithColor({ 255, 255, 255, 255 });
    setTouchEnabled(true);
    setKeypadEnabled(true);
    schedule(&LayerBase::tick);

    engine::Director const& director = engine::Director::shared();
    m_batchNode = engine::SpriteBatchNode::create("main_dot.png", 10);
    // Without the batch there is no picture and no highlight, but the texts below are still added.
    if (m_batchNode) {
        engine::Texture* texture = m_batchNode->getTexture();
        AddUpdateNeedTexture(texture);
        addChild(m_batchNode, 0);
        if (auto* picture = DialogParts::CreateSprite(texture, { kPictureRect, director.convertToGL({ 160, 240 }) }))
            m_batchNode->addChild(picture, 0);
        // Starts hidden, at about half opacity (127 of 255). The pointer is kept because the touch
        // handlers use this sprite as the button's hit area as well.
        m_backHighlight = DialogParts::CreateSprite(
            texture, { kBackHighlightPixel, director.convertToGL(kBackHighlightCentre), { 50, 22 }, 127, false });
        if (m_backHighlight)
            m_batchNode->addChild(m_backHighlight, 0);
    }
    for (TextRow const& row : kTexts)
        DrawText(row.key, row.centre);
}

void HowtoLayer::DrawText(char const* key, Vec2 const& position)
{
    std::string text;
    MyAPILocal::GetString(key, text);
    engine::LabelBMFont* label = DialogParts::CreateTextLabel(text, *this);
    if (!label)
        return;
    // The table counts y down from the top, the scene up from the bottom: in a view 480 points
    // high, 88 becomes 392.
    label->setPosition(engine::Director::shared().convertToGL(position));
    addChild(label, 10);
}

bool HowtoLayer::IsOnBackButton(engine::TouchList const& touches) const
{
    return !touches.empty() && MyAPI::IsHit(m_backHighlight, touches.front()->getLocation(), kBackMargin);
}

void HowtoLayer::ccTouchesBegan(engine::TouchList const& touches)
{
    if (!IsOnBackButton(touches))
        return;
    m_backHighlight->setVisible(true);
    m_pushSprite = m_backHighlight;
}

void HowtoLayer::ccTouchesEnded(engine::TouchList const& touches)
{
    if (m_pushSprite && IsOnBackButton(touches)) {
        DialogParts::PlayButtonSound();
        // The title scene below comes back as it was left.
        engine::Director::shared().popScene();
    }
    // Cleared on every release, so a later touch that begins off the button cannot leave the
    // screen by ending on it.
    m_pushSprite = nullptr;
    if (m_backHighlight)
        m_backHighlight->setVisible(false);
    LayerBase::ccTouchesEnded(touches);
}
