/*
 * Keeps one factory for the whole program in a function-local static, which is built on first use,
 * before any registration.
 */
#include "title/GameSceneEntry.h"

namespace GameSceneEntry {

namespace {

Factory& registered()
{
    static Factory factory;
    return factory;
}

}

void SetFactory(Factory factory)
{
    registered() = std::move(factory);
}

bool HasGameScene()
{
    return static_cast<bool>(registered());
}

engine::Scene* CreateGameScene()
{
    Factory const& factory = registered();
    return factory ? factory() : nullptr;
}

}
