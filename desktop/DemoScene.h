#pragma once

namespace engine {
class Scene;
}

namespace desktop {

// A stand-in first scene that shows the engine working until the game exists: a colour layer,
// sprites cut from a texture drawn in code, running actions, a clipped band, taps and the back key.
// It lives on its own so it can be deleted in one piece.
engine::Scene* createDemoScene();

}
