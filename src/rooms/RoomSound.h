#pragma once

#include "engine/actions/Actions.h"

#include <functional>
#include <memory>

namespace engine {
class Node;
}

// The walls' and close-ups' numbered effects (GameSound), played later.
namespace RoomSound {

// A delay followed by `owner->PlaySound(node, data)`, where data is a newly allocated int holding
// `number` that the callee frees. If the action is dropped before it fires (its node removed), the
// int is freed here instead, so no number leaks.
template<typename Owner>
engine::Sequence* Delayed(Owner* owner, float delay, int number)
{
    auto pending = std::make_shared<std::unique_ptr<int>>(std::make_unique<int>(number));
    auto call = engine::CallFunc::createWithNode([owner, pending](engine::Node* node) {
        if (*pending)
            owner->PlaySound(node, pending->release());
    });
    return engine::Sequence::create(engine::DelayTime::create(delay), call);
}

}
