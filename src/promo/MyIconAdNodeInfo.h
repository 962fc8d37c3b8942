#pragma once

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

#include <string>

// One icon of the house icon ad: its sprite and the app's store identifier and store page.
class MyIconAdNodeInfo : public engine::Object {
public:
    static MyIconAdNodeInfo* create(engine::Sprite* sprite, std::string appId, std::string url);

    engine::Ref<engine::Sprite> m_sprite;
    std::string m_appId;
    std::string m_url;
};
