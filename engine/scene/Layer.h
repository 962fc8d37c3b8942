#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node that can take touches and key events while it runs.
// Touch handlers get the touches that changed in one event; every touch-enabled layer of the running
// scene gets every event, in the order the layers started taking touches.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    virtual void ccTouchesBegan(TouchList const& touches);
    virtual void ccTouchesMoved(TouchList const& touches);
    virtual void ccTouchesEnded(TouchList const& touches);
    virtual void ccTouchesCancelled(TouchList const& touches);
    // A key went up (on the phone, the back key).
    virtual void keyReleased(int keyCode);

    void onEnter() override;
    void onExit() override;

private:
    bool m_touchEnabled { false };
    bool m_keypadEnabled { false };
};

// A layer filled with one colour; its opacity is the colour's alpha.
class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B const& color);
    static LayerColor* create(Color4B const& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(Color4B const& color);
    virtual bool initWithColor(Color4B const& color, float width, float height);

    void draw(Renderer& renderer, AffineTransform const& nodeToWorld) override;
};

}
