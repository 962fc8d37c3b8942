#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what is on screen: a node the size of the design area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    virtual bool isTransition() const { return false; }
};

}
