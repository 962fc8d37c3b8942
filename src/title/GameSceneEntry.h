#pragma once

#include <functional>

namespace engine {
class Scene;
}

// How the title screen reaches the game screen, which sits above it: the game screen registers
// the function that builds its scene, in the game context's screen links. Until one is registered,
// play and continue stay on the title.
namespace GameSceneEntry {

using Factory = std::function<engine::Scene*()>;

// Replaces the registered factory; an empty one unregisters it.
void SetFactory(Factory factory);
bool HasGameScene();
// A new game scene, or null when no game screen is registered.
engine::Scene* CreateGameScene();

}
