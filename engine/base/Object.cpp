/*
 * Implements counted lifetimes: release() deletes at zero, and the pool holds autoreleased
 * pointers until drain() gives up one reference for each. The pool takes no reference itself, so
 * an object added twice is released twice.
 */
#include "engine/base/Object.h"

#include <cassert>

namespace engine {

namespace {
uint64_t s_nextObjectId = 1;
}

Object::Object()
    : m_objectId(s_nextObjectId++)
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

AutoreleasePool& AutoreleasePool::shared()
{
    static AutoreleasePool pool;
    return pool;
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
