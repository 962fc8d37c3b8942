/*
 * Ties a layer's input registration to its running state and adds a variant that fills itself with
 * one colour. The flags record what a layer wants: on a running layer a setter tells the shared
 * Director at once, otherwise onEnter registers it later, and onExit withdraws it. The colour
 * variant keeps its fill in the colour and opacity fields inherited from Node, and draw turns them
 * into one quad.
 */
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create()
{
    return createAutoreleased<Layer>();
}

bool Layer::init()
{
    // The position places the bottom-left corner, while the centred anchor still serves as the
    // pivot for scale and rotation.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({ 0.5f, 0.5f });
    setContentSize(Director::shared().getWinSize());
    return true;
}

Layer::~Layer()
{
    if (m_touchEnabled || m_keypadEnabled) {
        Director::shared().unregisterTouchLayer(this);
        Director::shared().unregisterKeyLayer(this);
    }
}

void Layer::setTouchEnabled(bool enabled)
{
    if (m_touchEnabled == enabled)
        return;
    // Stored before the running check, so a layer that is not running yet is registered by
    // onEnter.
    m_touchEnabled = enabled;
    if (!isRunning())
        return;
    if (enabled)
        Director::shared().registerTouchLayer(this);
    else
        Director::shared().unregisterTouchLayer(this);
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (m_keypadEnabled == enabled)
        return;
    m_keypadEnabled = enabled;
    if (!isRunning())
        return;
    if (enabled)
        Director::shared().registerKeyLayer(this);
    else
        Director::shared().unregisterKeyLayer(this);
}

void Layer::ccTouchesBegan(TouchList const&) { }
void Layer::ccTouchesMoved(TouchList const&) { }
void Layer::ccTouchesEnded(TouchList const&) { }
void Layer::ccTouchesCancelled(TouchList const&) { }
void Layer::keyReleased(int) { }

void Layer::onEnter()
{
    // Registering before Node::onEnter puts this layer ahead of child layers that register as they
    // enter.
    if (m_touchEnabled)
        Director::shared().registerTouchLayer(this);
    if (m_keypadEnabled)
        Director::shared().registerKeyLayer(this);
    Node::onEnter();
}

void Layer::onExit()
{
    Director::shared().unregisterTouchLayer(this);
    Director::shared().unregisterKeyLayer(this);
    Node::onExit();
}

LayerColor* LayerColor::create(Color4B const& color)
{
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(Color4B const& color, float width, float height)
{
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init()
{
    return initWithColor({ 0, 0, 0, 0 });
}

bool LayerColor::initWithColor(Color4B const& color)
{
    Size size = Director::shared().getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(Color4B const& color, float width, float height)
{
    // The qualified call matters: a virtual init() would reach LayerColor::init, which calls back
    // into this method without end.
    Layer::init();
    m_color = { color.r, color.g, color.b };
    m_opacity = color.a;
    // Replaces the window size that Layer::init has just set.
    setContentSize({ width, height });
    return true;
}

void LayerColor::draw(Renderer& renderer, AffineTransform const& nodeToWorld)
{
    // A fully transparent layer skips its own quad only; visit still draws its children.
    if (m_opacity == 0)
        return;
    QuadCommand quad;
    float w = m_contentSize.width;
    float h = m_contentSize.height;
    quad.positions = { nodeToWorld.apply({ 0, 0 }), nodeToWorld.apply({ w, 0 }), nodeToWorld.apply({ w, h }), nodeToWorld.apply({ 0, h }) };
    quad.color = { m_color.r, m_color.g, m_color.b, m_opacity };
    renderer.drawQuad(quad);
}

}
