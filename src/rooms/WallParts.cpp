/*
 * Places atlas sprites on a wall and paces step sequences, whose step and wait belong to the
 * caller.
 */
#include "rooms/WallParts.h"

#include "app/CCSpriteUnRetina.h"
#include "game/GameMainLayerRoomNodeBase.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace WallParts {

engine::Sprite* AddSprite(engine::SpriteBatchNode* batch, engine::Rect const& atlasRect, engine::Vec2 const& wallPoint,
    float scale)
{
    if (!batch)
        return nullptr;
    auto* sprite = CCSpriteUnRetina::createWithTexture(batch->getTexture(), atlasRect);
    sprite->setScale(scale);
    sprite->setPosition(GameMainLayerRoomNodeBase::ConvertPositionToSpritePos(wallPoint));
    batch->addChild(sprite, 0);
    return sprite;
}

bool WaitStep(int& step, float& wait, float dt)
{
    if (step % 2 == 0)
        return false;
    if (wait > 0)
        wait = std::max(wait - dt, 0.0f);
    // A wait of 0.5 with dt 0.3 drops to 0.2, then to 0. That call still returns true, so the
    // caller acts on the next one.
    if (wait <= 0)
        ++step;
    return true;
}

}
