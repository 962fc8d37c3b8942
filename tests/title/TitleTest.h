#pragma once

#include "dialogs/DialogTest.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "title/GameSceneEntry.h"
#include "title/TitleLayer.h"
#include "title/TitleNodePageCollection.h"
#include "title/TitleNodeTitle.h"
#include "title/TitleScrollLayer.h"

namespace testing_support {

// The title scene on the headless director, with a stand-in for the game screen that a test can
// register, and finger gestures in view points.
class TitleTest : public DialogTest {
protected:

    // Runs a new title scene; `settle` waits out the title page's first half second.
    TitleLayer* openTitle(bool settle = true)
    {
        engine::Scene* scene = TitleLayer::scene();
        m_titleScene = scene;
        m_layer = dynamic_cast<TitleLayer*>(scene->getChildren().front());
        runScene(scene);
        if (settle)
            step(0.5f);
        m_host.calls.clear();
        return m_layer;
    }

    TitleScrollLayerBase* ring() const { return m_layer->m_scrollLayer; }
    TitleNodeTitle* titlePage() const { return static_cast<TitleNodeTitle*>(ring()->m_pages[0]->node); }
    TitleNodePageCollection* collection() const { return static_cast<TitleNodePageCollection*>(ring()->m_pages[1]->node); }
    TitleNodeBase* currentPage() const { return ring()->m_currentPage->node; }

    // The game screen as a plain scene, counted each time it is built.
    void registerGameStandIn()
    {
        GameSceneEntry::SetFactory([this] {
            ++m_gameScenesBuilt;
            m_gameScene = engine::Scene::create();
            m_gameScene->addChild(engine::Layer::create());
            return m_gameScene;
        });
    }

    // A horizontal drag at height y through the given x positions, one frame per move, then the
    // finger rests `holdSeconds` before it is lifted at the last position.
    void drag(float y, std::vector<float> const& xs, float holdSeconds = 0)
    {
        touchDown(1, xs.front(), y);
        frames(1);
        for (size_t i = 1; i < xs.size(); ++i) {
            touchMove(1, xs[i], y);
            frames(1);
        }
        if (holdSeconds > 0)
            step(holdSeconds);
        touchUp(1, xs.back(), y);
        frames(1);
    }

    TitleLayer* m_layer { nullptr };
    engine::Scene* m_titleScene { nullptr };
    engine::Scene* m_gameScene { nullptr };
    int m_gameScenesBuilt { 0 };
};

}
