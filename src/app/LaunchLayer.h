#pragma once

#include "app/LaunchLayerBase.h"

namespace engine {
class Scene;
}

// The game's launch screen: decodes the atlases the next screens draw from, preloads every sound
// effect, then fades through white to the title.
class LaunchLayer : public LaunchLayerBase {
public:
    // The first scene of the application.
    static engine::Scene* scene();
    static LaunchLayer* create();
    bool init() override;

    // Loads "se00" to "se18", so that later plays start at once.
    void CacheFile();
    void tickStateCacheFile(float dt) override;
    void tickStateReplaceScene(float dt) override;
};
