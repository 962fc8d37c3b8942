/*
 * Stores and calls the game scene's factory, held in the current GameContext.
 */
#include "title/GameSceneEntry.h"

#include "app/GameContext.h"

namespace GameSceneEntry {

void SetFactory(Factory factory)
{
    GameContext::current().screens.gameScene = std::move(factory);
}

bool HasGameScene()
{
    return static_cast<bool>(GameContext::current().screens.gameScene);
}

engine::Scene* CreateGameScene()
{
    Factory const& factory = GameContext::current().screens.gameScene;
    // Calling an empty std::function throws, hence the test first.
    return factory ? factory() : nullptr;
}

}
