#pragma once

#include "JavaCalls.h"
#include "TestJvm.h"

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
// hands the library this VM, and each test connects the host-call service to it as a started game
// does. Each test starts from a fresh progress store and an empty host log, and must leave the VM
// without a warning.
class HostBridgeFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameLibrary(); }

    void SetUp() override
    {
        clearHostAnswers();
        engine::HostCalls::shared().setTransport(std::make_shared<engine::JniHostTransport>());
        CSettings::resetSharedSettings();
        CSettings::sharedSettings();
        takeHostCalls();
        testing_jni::takeJvmOutput();
    }

    void TearDown() override
    {
        CSettings::resetSharedSettings();
        engine::HostCalls::shared().setTransport(nullptr);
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

    testing_support::TestApplication m_application;
};

}
