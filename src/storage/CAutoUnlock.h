#pragma once

class CLockUtil;

// Holds a lock for the lifetime of the guard: locks on construction, unlocks on destruction.
class CAutoUnlock {
public:
    explicit CAutoUnlock(CLockUtil& lock);
    ~CAutoUnlock();
    CAutoUnlock(CAutoUnlock const&) = delete;
    CAutoUnlock& operator=(CAutoUnlock const&) = delete;

private:
    CLockUtil& m_lock;
};
