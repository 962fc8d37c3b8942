#pragma once

#include "app/LayerBase.h"

class TitleScrollLayer;
namespace engine {
class Scene;
}

// The screen layer of the title scene. It owns the ring of title pages and hands it every event.
class TitleLayer : public LayerBase {
public:
    // A new title scene for the caller to run.
    static engine::Scene* scene();
    static TitleLayer* create();
    bool init() override;

    void ccTouchesBegan(engine::TouchList const& touches) override;
    void ccTouchesMoved(engine::TouchList const& touches) override;
    void ccTouchesEnded(engine::TouchList const& touches) override;
    void ccTouchesCancelled(engine::TouchList const& touches) override;
    void TouchCancel() override;
    void SendTweetEnd(int result) override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void tick(float dt) override;

    TitleScrollLayer* m_scrollLayer { nullptr };
};
