#pragma once

#include "JavaCalls.h"
#include "TestJvm.h"

#include "app/GameContext.h"
#include "engine/app/Runtime.h"
#include "engine/host/HostCalls.h"
#include "engine/host/JniHostTransport.h"
#include "storage/CSettings.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bridge_jni {

// Loads the game's library from Java once per process, as the host activity does; its load hook
// hands the library this VM. Each test runs on an engine of its own whose host calls go to the VM,
// starts from a fresh progress store and an empty host log, and must leave the VM without a warning.
class HostBridgeFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameLibrary(); }

    void SetUp() override
    {
        engine::HostCalls::shared().setTransport(std::make_shared<engine::JniHostTransport>());
        clearHostAnswers();
        CSettings::sharedSettings();
        takeHostCalls();
        testing_jni::takeJvmOutput();
    }

    void TearDown() override
    {
        EXPECT_EQ(testing_jni::takeJvmOutput(), "");
    }

    struct CallCase {
        char const* name;
        std::function<void()> action;
        // The host log the action leaves, one call per line.
        char const* calls;
    };

    static void expectHostCalls(std::vector<CallCase> const& cases)
    {
        for (CallCase const& c : cases) {
            SCOPED_TRACE(c.name);
            c.action();
            EXPECT_EQ(takeHostCalls(), c.calls);
        }
    }

    engine::Runtime m_runtime;
    GameContext m_game;
    testing_support::TestApplication m_application;
};

}
