#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {

// Replaces the running scene by another over a duration. While it runs, both scenes run (their
// actions and schedules advance) and no touches are delivered. The outgoing scene leaves at the end.
class TransitionScene : public Scene {
public:
    bool isTransition() const override { return true; }
    Scene* getInScene() const { return m_inScene.get(); }
    Scene* getOutScene() const { return m_outScene.get(); }
    float getDuration() const { return m_duration; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, AffineTransform const& parentToWorld) override;

protected:
    bool initWithDuration(float duration, Scene* scene);
    // Hands the screen over to the incoming scene; called when the transition's animation ends.
    void finish();

    Ref<Scene> m_inScene;
    Ref<Scene> m_outScene;
    float m_duration { 0 };
};

// Fades the outgoing scene into a colour during the first half and the incoming scene out of it during
// the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, Color3B const& color = colors::black);
    void onEnter() override;

private:
    void hideOutShowIn();

    Color3B m_fadeColor;
    Ref<LayerColor> m_veil;
};

}
