#pragma once

#include <mutex>

// A plain, non-recursive mutex: one save at a time.
class CLockUtil {
public:
    CLockUtil();
    ~CLockUtil();
    CLockUtil(CLockUtil const&) = delete;
    CLockUtil& operator=(CLockUtil const&) = delete;

    void Lock();
    void UnLock();

private:
    std::mutex m_mutex;
};
