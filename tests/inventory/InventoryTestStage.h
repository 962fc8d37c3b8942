#pragma once

#include "rooms/WallTestStage.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace testing_support {

// The game screen's part in front of the inventory: a layer that hands the first finger and each
// frame's tick to the test's handlers.
class InventoryStageLayer : public engine::Layer {
public:
    static InventoryStageLayer* create();
    void ccTouchesBegan(engine::TouchList const& touches) override;
    void ccTouchesEnded(engine::TouchList const& touches) override;
    void update(float dt) override;

    std::function<void(engine::Touch*)> began;
    std::function<void(engine::Touch*)> ended;
    std::function<void(float)> ticked;
};

// A running screen with the stage layer, a blank atlas, a fresh progress store and the recording
// host for sounds; `m_overlayPlace` stands where the game UI overlay stands, 312 points down.
class InventoryTest : public WallTest {
protected:
    void SetUp() override;

    InventoryStageLayer* m_stage { nullptr };
    engine::Node* m_overlayPlace { nullptr };
};

}
