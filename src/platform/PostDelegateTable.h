#pragma once

#include "engine/base/Object.h"

#include <cstdint>
#include <map>
#include <set>

class NativePostDelegate;

// The post delegates a host may name, by handles this table issued. A host hands back a number;
// only a number found here, whose delegate still lives, reaches a delegate, so no number from a
// host ever becomes a pointer.
class PostDelegateTable {
public:
    // A new handle for `delegate` (never 0), or 0 when the delegate is not a scene object, whose
    // life the table could not follow.
    int64_t issue(NativePostDelegate& delegate);
    // The delegate behind `handle`, or null for 0, a handle never issued or one whose delegate is
    // gone; each such handle is logged once.
    NativePostDelegate* find(int64_t handle);

private:
    struct Entry {
        NativePostDelegate* delegate;
        engine::WeakRef<engine::Object> life;
    };
    std::map<int64_t, Entry> m_entries;
    std::set<int64_t> m_reported;
    int64_t m_next { 1 };
};
