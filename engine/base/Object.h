#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Base of every engine object: an intrusive reference count that starts at 1.
// `autorelease` hands the creator's reference to the pool, which drops it at the end of the frame,
// so `create()` functions can return objects that live exactly as long as someone retains them.
class Object {
public:
    Object();
    virtual ~Object();

    Object(Object const&) = delete;
    Object& operator=(Object const&) = delete;

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Queues one release for the end of the current frame.
    Object* autorelease();

    unsigned retainCount() const { return m_referenceCount; }
    // A process-wide serial number, so objects can be ordered stably by creation.
    uint64_t objectId() const { return m_objectId; }

    // Set to false when the object is destroyed; shared with weak references.
    std::shared_ptr<bool> const& aliveFlag() const;

private:
    unsigned m_referenceCount { 1 };
    uint64_t m_objectId { 0 };
    mutable std::shared_ptr<bool> m_alive;
};

// A non-owning reference that knows when its object is gone.
template<typename T>
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(T* object)
        : m_object(object)
        , m_alive(object ? object->aliveFlag() : nullptr)
    {
    }
    // The object, or null once it has been destroyed.
    T* get() const { return m_alive && *m_alive ? m_object : nullptr; }

private:
    T* m_object { nullptr };
    std::shared_ptr<bool> m_alive;
};

// Holds the references handed over by `autorelease` until `drain`, which the director calls once per frame.
class AutoreleasePool {
public:
    // The current runtime's pool (engine/app/Runtime.h).
    static AutoreleasePool& shared();

    AutoreleasePool() = default;
    // Drains what is still queued, so nothing handed over leaks.
    ~AutoreleasePool();
    AutoreleasePool(AutoreleasePool const&) = delete;
    AutoreleasePool& operator=(AutoreleasePool const&) = delete;

    void add(Object* object);
    // Releases every queued reference, including those queued while draining.
    void drain();
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Object*> m_objects;
};

// Allocates a T, runs its `init(args...)` and autoreleases it; returns null when `init` fails.
// This is the `create()` convention in one place.
template<typename T, typename... Args>
T* createAutoreleased(Args&&... args)
{
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}
