/*
 * Keeps running actions grouped by node and steps them from update. Removal has two stages: the
 * remove methods and update only mark an action, and purge drops the marked ones once no update is
 * in progress. An action's step may therefore add or remove actions, itself included, without
 * upsetting the walk. Searches by tag and the count skip marked actions, so to callers a removed
 * one is gone at once.
 */
#include "engine/actions/ActionManager.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::Target* ActionManager::find(Node const* target) const
{
    for (auto const& entry : m_targets)
        if (entry->node.get() == target)
            return entry.get();
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target)
{
    if (!action || !target)
        return;
    Target* entry = find(target);
    if (!entry) {
        // Each entry is allocated on its own, so the Target pointer that update holds stays valid
        // when m_targets grows during a step.
        m_targets.push_back(std::make_unique<Target>());
        entry = m_targets.back().get();
        entry->node = target;
    }
    // An action run during a frame starts its clock at that frame and first advances in the next one.
    entry->actions.push_back({ action, m_frame, false });
    action->startWithTarget(target);
}

// Looks through every node's list, as the caller names no target. Removal does not call the
// action's stop; update does that for actions that finish.
void ActionManager::removeAction(Action* action)
{
    for (auto& entry : m_targets)
        for (Running& running : entry->actions)
            if (running.action.get() == action)
                running.removed = true;
    purge();
}

void ActionManager::removeActionByTag(int tag, Node const* target)
{
    if (Target* entry = find(target)) {
        for (Running& running : entry->actions) {
            if (!running.removed && running.action->getTag() == tag) {
                // Only the first match in the order of adding is removed; others with the same tag
                // keep running.
                running.removed = true;
                break;
            }
        }
    }
    purge();
}

void ActionManager::removeAllActionsFromTarget(Node const* target)
{
    if (Target* entry = find(target))
        for (Running& running : entry->actions)
            running.removed = true;
    purge();
}

void ActionManager::removeAllActions()
{
    for (auto& entry : m_targets)
        for (Running& running : entry->actions)
            running.removed = true;
    purge();
}

Action* ActionManager::getActionByTag(int tag, Node const* target) const
{
    if (Target* entry = find(target))
        for (Running const& running : entry->actions)
            if (!running.removed && running.action->getTag() == tag)
                return running.action.get();
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node const* target) const
{
    Target* entry = find(target);
    if (!entry)
        return 0;
    return static_cast<unsigned>(std::count_if(entry->actions.begin(), entry->actions.end(), [](Running const& running) { return !running.removed; }));
}

void ActionManager::purge()
{
    // Entries stay in place while a step runs, so that the walk in `update` stays valid.
    if (m_updating > 0)
        return;
    // These keep the references until the method returns. Dropped inside the loops, they could run
    // a destructor that calls back into the manager while a list is being changed.
    std::vector<Ref<Action>> releaseLater;
    std::vector<Ref<Node>> targetsLater;
    for (auto& entry : m_targets) {
        auto& actions = entry->actions;
        for (Running& running : actions)
            if (running.removed)
                releaseLater.push_back(std::move(running.action));
        actions.erase(std::remove_if(actions.begin(), actions.end(), [](Running const& running) { return running.removed; }), actions.end());
    }
    for (auto& entry : m_targets)
        if (entry->actions.empty())
            targetsLater.push_back(std::move(entry->node));
    m_targets.erase(std::remove_if(m_targets.begin(), m_targets.end(), [](auto const& entry) { return entry->actions.empty(); }), m_targets.end());
    // Releasing may destroy nodes whose destructors touch this manager; the lists are consistent by now.
}

void ActionManager::update(float dt)
{
    // A counter and not a flag, so that a nested update leaves the purge to the outermost one.
    ++m_updating;
    // Nodes that gain their first action during the walk are appended beyond this count and wait
    // for a later update.
    size_t const targetCount = m_targets.size();
    for (size_t t = 0; t < targetCount; ++t) {
        Target* entry = m_targets[t].get();
        // Actions of a node that is not running keep their progress and simply do not advance.
        if (!entry->node->isRunning())
            continue;
        // The size is read anew each time because a step may append to this list.
        for (size_t index = 0; index < entry->actions.size(); ++index) {
            Running& running = entry->actions[index];
            // An action added in frame 7 is skipped while m_frame is 7 and first stepped when it
            // reaches 8.
            if (running.removed || running.startFrame >= m_frame)
                continue;
            Ref<Action> action = running.action;
            action->step(dt);
            // `running` may dangle now if the step added actions to this target.
            Running& after = entry->actions[index];
            // An action removed during its own step is already marked, so it is not stopped here
            // even if it is done.
            if (!after.removed && action->isDone()) {
                action->stop();
                after.removed = true;
            }
        }
    }
    --m_updating;
    purge();
}

}
