/*
 * Runs a temporary scene that shows the change from one scene to another. Neither scene is a child
 * of the transition, so it enters, draws and exits them itself. The fade covers the picture with a
 * coloured veil, swaps which scene is visible, uncovers it, and then finish hands the incoming
 * scene to the Director.
 */
#include "engine/scene/Transition.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* scene)
{
    if (!scene)
        return false;
    Scene::init();
    m_duration = duration;
    m_inScene = scene;
    m_outScene = Director::shared().getRunningScene();
    // An empty scene stands in when nothing is running, so later methods can use m_outScene
    // without a null check.
    if (!m_outScene)
        m_outScene = Scene::create();
    // Fails when a scene would change to itself, and create then returns null.
    return m_inScene != m_outScene.get();
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    Director::shared().setTouchDispatchEnabled(false);
    m_inScene->onEnter();
}

void TransitionScene::onExit()
{
    Scene::onExit();
    Director::shared().setTouchDispatchEnabled(true);
    // The outgoing scene may have exited already; the check prevents a second exit.
    if (m_outScene->isRunning())
        m_outScene->onExit();
    m_outScene->cleanup();
    m_inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
}

void TransitionScene::visit(Renderer& renderer, AffineTransform const& parentToWorld)
{
    if (m_outScene->isVisible())
        m_outScene->visit(renderer, parentToWorld);
    if (m_inScene->isVisible())
        m_inScene->visit(renderer, parentToWorld);
    Scene::visit(renderer, parentToWorld);
}

void TransitionScene::finish()
{
    m_inScene->setVisible(true);
    m_outScene->setVisible(false);
    Director::shared().replaceScene(m_inScene.get());
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B const& color)
{
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->m_fadeColor = color;
    transition->autorelease();
    return transition;
}

void TransitionFade::onEnter()
{
    TransitionScene::onEnter();
    m_inScene->setVisible(false);
    m_veil = LayerColor::create({ m_fadeColor.r, m_fadeColor.g, m_fadeColor.b, 0 });
    // The transition's own children are drawn after both scenes, so the veil covers them.
    addChild(m_veil.get(), 2);
    float half = m_duration / 2;
    // For a duration of 1, the veil turns opaque in 0.5, the scenes swap unseen behind it, and it
    // clears in another 0.5.
    m_veil->runAction(Sequence::create(
        FadeTo::create(half, 255),
        CallFunc::create([this] { hideOutShowIn(); }),
        FadeTo::create(half, 0),
        CallFunc::create([this] { finish(); })));
}

void TransitionFade::hideOutShowIn()
{
    m_inScene->setVisible(true);
    m_outScene->setVisible(false);
}

}
