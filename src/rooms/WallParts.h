#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
}

// Pieces the wall classes share.
namespace WallParts {

// A pixel sprite of the batch's atlas rectangle, at `scale`, centred at a wall point (origin top
// left, y down) and added to the batch; none when there is no batch.
engine::Sprite* AddSprite(engine::SpriteBatchNode* batch, engine::Rect const& atlasRect, engine::Vec2 const& wallPoint,
    float scale);

// For the walls' step sequences, whose even steps act and set a wait and whose odd steps wait:
// on an odd step, lowers the wait by dt (not below 0) and moves to the next step once it is 0,
// and returns true. On an even step it returns false and the caller acts.
bool WaitStep(int& step, float& wait, float dt);

}
