#pragma once

#include "app/GameContext.h"
#include "support/HeadlessFixture.h"

#include <optional>

namespace testing_support {

// The headless engine with a game context of the test's own beside it: the progress store, the
// promotion managers, the texture reload registry and the screen links start from nothing in
// every test, and again after a relaunch.
class GameFixture : public HeadlessFixture {
protected:
    // Made here, so the fixture's application objects find it as they are made.
    GameFixture() { m_game.emplace(); }

    void engineStarted() override
    {
        if (!m_game)
            m_game.emplace();
        HeadlessFixture::engineStarted();
    }
    void engineStopping() override
    {
        m_game.reset();
        HeadlessFixture::engineStopping();
    }

private:
    std::optional<GameContext> m_game;
};

}
