#include "engine/base/Object.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
// Process-wide on purpose, unlike everything the runtime holds: an id is never given twice, not
// even by a later runtime, so nothing keyed by one can mistake a new object for a gone one.
std::atomic<uint64_t> s_nextObjectId { 1 };
}

Object::Object()
    : m_objectId(s_nextObjectId.fetch_add(1, std::memory_order_relaxed))
{
}

Object::~Object()
{
    if (m_alive)
        *m_alive = false;
}

std::shared_ptr<bool> const& Object::aliveFlag() const
{
    // Created on first request, so an object without weak references needs no extra allocation.
    if (!m_alive)
        m_alive = std::make_shared<bool>(true);
    return m_alive;
}

void Object::retain()
{
    assert(m_referenceCount > 0);
    ++m_referenceCount;
}

void Object::release()
{
    assert(m_referenceCount > 0);
    if (--m_referenceCount == 0)
        delete this;
}

Object* Object::autorelease()
{
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool::~AutoreleasePool()
{
    drain();
}

void AutoreleasePool::add(Object* object)
{
    m_objects.push_back(object);
}

void AutoreleasePool::drain()
{
    // A release may destroy an object whose destructor autoreleases others; keep going until empty.
    while (!m_objects.empty()) {
        // Swapped out first because a release can add to m_objects, which would invalidate the
        // loop's iterators.
        std::vector<Object*> batch;
        batch.swap(m_objects);
        for (Object* object : batch)
            object->release();
    }
}

}
