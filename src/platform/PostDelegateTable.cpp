#include "platform/PostDelegateTable.h"

#include "app/NativePostDelegate.h"
#include "engine/base/Log.h"

int64_t PostDelegateTable::issue(NativePostDelegate& delegate)
{
    auto* object = dynamic_cast<engine::Object*>(&delegate);
    if (!object)
        return 0;
    // Entries of delegates that are gone make room; their handles stay unknown for ever.
    std::erase_if(m_entries, [](auto const& entry) { return !entry.second.life.get(); });
    int64_t const handle = m_next++;
    m_entries.emplace(handle, Entry { &delegate, engine::WeakRef<engine::Object>(object) });
    return handle;
}

NativePostDelegate* PostDelegateTable::find(int64_t handle)
{
    auto entry = m_entries.find(handle);
    if (entry != m_entries.end() && entry->second.life.get())
        return entry->second.delegate;
    if (entry != m_entries.end())
        m_entries.erase(entry);
    // A host that keeps sending a bad handle is told once, not every frame.
    if (handle != 0 && m_reported.size() < 64 && m_reported.insert(handle).second)
        engine::log("NativeCallSendTweetEnd: %lld names no post delegate of this game; ignored", static_cast<long long>(handle));
    return nullptr;
}
