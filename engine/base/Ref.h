/*
 * Holds one reference on its object for as long as it points to it. Copies add a reference, moves
 * hand theirs over, and destruction gives it back through reset().
 */
#pragma once

#include <utility>

namespace engine {

// Owning handle for an engine object: retains on acquisition, releases on reset or destruction.
template<typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* object)
        : m_object(object)
    {
        if (m_object)
            m_object->retain();
    }
    Ref(Ref const& other)
        : Ref(other.m_object)
    {
    }
    Ref(Ref&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    ~Ref() { reset(); }

    Ref& operator=(Ref const& other)
    {
        // Retains the new object before `copy` releases the old one on leaving, so assigning a
        // handle to itself does not drop the count to zero.
        Ref copy(other);
        std::swap(m_object, copy.m_object);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* object)
    {
        Ref copy(object);
        std::swap(m_object, copy.m_object);
        return *this;
    }

    void reset()
    {
        // Cleared before the release, so a destructor that reaches back to this handle finds null
        // and does not release twice.
        if (T* object = std::exchange(m_object, nullptr))
            object->release();
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(T const* object) const { return m_object == object; }

private:
    T* m_object { nullptr };
};

}
