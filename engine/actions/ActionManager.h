#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Node;

// Steps every running action once per frame, targets in the order they first got an action and each
// target's actions in the order they were run. Actions of nodes that are not running wait.
// Targets and actions are retained while registered; removal during a step is safe.
class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node const* target);
    void removeAllActionsFromTarget(Node const* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node const* target) const;
    unsigned numberOfRunningActionsInTarget(Node const* target) const;

    // Marks the start of a frame; actions run from now on first advance in the next frame.
    void beginFrame() { ++m_frame; }
    void update(float dt);

private:
    struct Running {
        Ref<Action> action;
        uint64_t startFrame { 0 };
        bool removed { false };
    };
    struct Target {
        Ref<Node> node;
        std::vector<Running> actions;
    };
    Target* find(Node const* target) const;
    void purge();

    std::vector<std::unique_ptr<Target>> m_targets;
    uint64_t m_frame { 0 };
    int m_updating { 0 };
};

}
