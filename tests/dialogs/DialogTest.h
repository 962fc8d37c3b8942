#pragma once

#include "app/AppFixture.h"
#include "engine/label/LabelBMFont.h"
#include "engine/scene/Scene.h"
#include "support/TestApplication.h"

#include <string>
#include <vector>

namespace testing_support {

// A dialog or side screen on the headless director with the generated assets, a fresh progress
// store behind the application object (so effects play), and the localized texts a test gives.
class DialogTest : public AppFixture {
protected:
    void SetUp() override
    {
        m_application = std::make_unique<TestApplication>();
        AppFixture::SetUp();
    }
    // The progress store is made before the test counts its host calls, in every engine.
    void engineStarted() override
    {
        AppFixture::engineStarted();
        GameContext::current().setApplication(m_application.get());
        CSettings::sharedSettings();
        m_host.calls.clear();
    }

    // The bitmap-font labels among a node's children, in drawing order.
    static std::vector<engine::LabelBMFont*> labelsOf(engine::Node const* node)
    {
        std::vector<engine::LabelBMFont*> labels;
        for (engine::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child))
                labels.push_back(label);
        }
        return labels;
    }

    // Runs the scene in place of the one running, and one frame so that it has entered.
    void runScene(engine::Scene* scene)
    {
        if (director().getRunningScene())
            director().replaceScene(scene);
        else
            director().runWithScene(scene);
        frames(1);
    }

    // Scene coordinates of a view point.
    static engine::Vec2 gl(float x, float y) { return engine::Director::shared().convertToGL({ x, y }); }

    std::unique_ptr<TestApplication> m_application;
};

}
