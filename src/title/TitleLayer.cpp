/*
 * Builds the title scene and passes touches, application events and ticks on to one scroll layer,
 * which does the actual work. `init` creates that layer and fails without it, so the handlers use
 * the pointer unchecked and must not run before `init` has succeeded.
 */
#include "title/TitleLayer.h"

#include "engine/scene/Scene.h"
#include "title/TitleScrollLayer.h"

engine::Scene* TitleLayer::scene()
{
    engine::Scene* scene = engine::Scene::create();
    // If the layer can't be made, the caller still gets a scene, but an empty one.
    if (TitleLayer* layer = create())
        scene->addChild(layer);
    return scene;
}

TitleLayer* TitleLayer::create()
{
    return engine::createAutoreleased<TitleLayer>();
}

bool TitleLayer::init()
{
    if (!initWithColor({ 0, 0, 0, 255 }))
        return false;
    setTouchEnabled(true);
    m_scrollLayer = TitleScrollLayer::create();
    if (!m_scrollLayer)
        return false;
    addChild(m_scrollLayer);
    schedule(&TitleLayer::tick);
    return true;
}

void TitleLayer::ccTouchesBegan(engine::TouchList const& touches)
{
    m_scrollLayer->ToucheBegan(touches);
}

void TitleLayer::ccTouchesMoved(engine::TouchList const& touches)
{
    m_scrollLayer->ToucheMoved(touches);
}

void TitleLayer::ccTouchesEnded(engine::TouchList const& touches)
{
    m_scrollLayer->ToucheEnded(touches);
}

void TitleLayer::ccTouchesCancelled(engine::TouchList const& touches)
{
    m_scrollLayer->ToucheCancelled(touches);
}

void TitleLayer::TouchCancel()
{
    // The list is empty here, so the receiver can't count on a first touch.
    m_scrollLayer->ToucheCancelled({});
}

void TitleLayer::SendTweetEnd(int result)
{
    m_scrollLayer->SendTweetEnd(result);
}

void TitleLayer::applicationDidEnterBackground()
{
    // The base class handles the event before the pages do, as in the other two handlers that call
    // it.
    LayerBase::applicationDidEnterBackground();
    m_scrollLayer->applicationDidEnterBackground();
}

void TitleLayer::applicationWillEnterForeground()
{
    LayerBase::applicationWillEnterForeground();
    m_scrollLayer->applicationWillEnterForeground();
}

void TitleLayer::tick(float dt)
{
    LayerBase::tick(dt);
    m_scrollLayer->tick(dt);
}
