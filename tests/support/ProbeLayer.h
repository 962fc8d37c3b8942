/*
 * Turns the touches and key releases that reach a layer into lines of text in a log owned by the
 * test. Layers given the same log show the order in which they were reached.
 */
#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace testing_support {

// A layer that records what reaches it.
class ProbeLayer : public engine::Layer {
public:
    // The log is used without a null check and must outlive the layer. The layer comes back
    // autoreleased, so the caller has to retain it or add it to a parent.
    static ProbeLayer* create(std::vector<std::string>* log, std::string name)
    {
        auto* layer = new ProbeLayer();
        layer->init();
        layer->m_log = log;
        layer->m_name = std::move(name);
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }

    void tick(float) { ++ticks; }

    void ccTouchesBegan(engine::TouchList const& touches) override { record("began", touches); }
    void ccTouchesMoved(engine::TouchList const& touches) override { record("moved", touches); }
    void ccTouchesEnded(engine::TouchList const& touches) override { record("ended", touches); }
    void ccTouchesCancelled(engine::TouchList const& touches) override { record("cancelled", touches); }
    void keyReleased(int keyCode) override { m_log->push_back(m_name + " key " + std::to_string(keyCode)); }

    int ticks { 0 };
    // Bare pointers that are not retained, so they are good just as long as the touches
    // themselves.
    std::vector<engine::Touch*> lastTouches;

private:
    // A layer "a" with touch 1 at (16.7, 252) logs "a began 1@16,252": fractions are cut.
    void record(char const* what, engine::TouchList const& touches)
    {
        std::string line = m_name + " " + what;
        for (engine::Touch* touch : touches) {
            engine::Vec2 at = touch->getLocationInView();
            line += " " + std::to_string(touch->getID()) + "@" + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
        }
        m_log->push_back(line);
        lastTouches = touches;
    }

    std::vector<std::string>* m_log { nullptr };
    std::string m_name;
};

}
