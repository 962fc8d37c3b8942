/*
 * Wraps the mutex; the thread that locked it must unlock it.
 */
#include "storage/CLockUtil.h"

CLockUtil::CLockUtil() = default;

CLockUtil::~CLockUtil() = default;

void CLockUtil::Lock()
{
    m_mutex.lock();
}

void CLockUtil::UnLock()
{
    m_mutex.unlock();
}
