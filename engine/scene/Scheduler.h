#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Per-node callbacks, run once per frame in the order they were scheduled. A callback runs only while
// its node runs (is in the running scene). Callbacks scheduled during the update phase start next frame.
class Scheduler {
public:
    void schedule(Node* target, ScheduleKey const& key, std::function<void(float)> callback, float interval);
    void unschedule(Node* target, ScheduleKey const& key);
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();
    bool isScheduled(Node const* target, ScheduleKey const& key) const;

    void update(float dt);

private:
    struct Entry {
        Ref<Node> target;
        ScheduleKey key;
        std::function<void(float)> callback;
        float interval { 0 };
        float elapsed { 0 };
        bool removed { false };
    };

    std::vector<std::unique_ptr<Entry>> m_entries;
    bool m_updating { false };
};

}
