/*
 * Ties Lock and UnLock to a scope, so early returns and exceptions release too.
 */
#include "storage/CAutoUnlock.h"

#include "storage/CLockUtil.h"

CAutoUnlock::CAutoUnlock(CLockUtil& lock)
    : m_lock(lock)
{
    m_lock.Lock();
}

CAutoUnlock::~CAutoUnlock()
{
    m_lock.UnLock();
}
