/*
 * Keeps a list of timed callbacks and runs those whose node is running. Unscheduling a single
 * callback or a target only marks entries; update drops marked ones after its walk, which keeps
 * the list steady while callbacks change it. An entry holds a reference to its node until it is
 * dropped.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {

void Scheduler::schedule(Node* target, ScheduleKey const& key, std::function<void(float)> callback, float interval)
{
    for (auto& entry : m_entries) {
        // Scheduling a live pair again changes only its interval; the old callback, elapsed time
        // and place stay. A marked entry does not match, so a new one is appended.
        if (!entry->removed && entry->target.get() == target && entry->key == key) {
            entry->interval = interval;
            return;
        }
    }
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->key = key;
    entry->callback = std::move(callback);
    entry->interval = interval;
    m_entries.push_back(std::move(entry));
}

void Scheduler::unschedule(Node* target, ScheduleKey const& key)
{
    for (auto& entry : m_entries)
        if (entry->target.get() == target && entry->key == key)
            entry->removed = true;
}

void Scheduler::unscheduleAllForTarget(Node* target)
{
    for (auto& entry : m_entries)
        if (entry->target.get() == target)
            entry->removed = true;
}

void Scheduler::unscheduleAll()
{
    for (auto& entry : m_entries)
        entry->removed = true;
    if (m_updating)
        return;
    // Released after the list is emptied: the last reference to a node may go with its entry, and
    // that node's cleanup unschedules again.
    std::vector<std::unique_ptr<Entry>> removed = std::move(m_entries);
    m_entries.clear();
}

bool Scheduler::isScheduled(Node const* target, ScheduleKey const& key) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](auto const& entry) {
        return !entry->removed && entry->target.get() == target && entry->key == key;
    });
}

void Scheduler::update(float dt)
{
    m_updating = true;
    // Fixed before the walk, so entries appended by callbacks wait for the next update. Entries
    // live on the heap, so their addresses survive growth of the list.
    size_t const count = m_entries.size();
    for (size_t index = 0; index < count; ++index) {
        Entry* entry = m_entries[index].get();
        if (entry->removed || !entry->target->isRunning())
            continue;
        if (entry->interval > 0) {
            entry->elapsed += dt;
            if (entry->elapsed < entry->interval)
                continue;
            // With interval 0.5 and steps of 0.2, the callback runs on the third step and receives
            // 0.6. Counting restarts from 0, so the extra 0.1 is not carried over.
            float elapsed = entry->elapsed;
            entry->elapsed = 0;
            entry->callback(elapsed);
        } else {
            entry->callback(dt);
        }
    }
    m_updating = false;
    // Entries are released after the walk, so a callback may unschedule anything, itself included.
    std::vector<std::unique_ptr<Entry>> removed;
    // The stable form keeps the surviving callbacks in the order they were scheduled.
    auto firstRemoved = std::stable_partition(m_entries.begin(), m_entries.end(), [](auto const& entry) { return !entry->removed; });
    std::move(firstRemoved, m_entries.end(), std::back_inserter(removed));
    m_entries.erase(firstRemoved, m_entries.end());
}

}
