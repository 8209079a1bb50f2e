#pragma once

// An ordered array of engine objects. The array holds one reference to each element.

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <vector>

namespace vorlen::engine {

class Array : public Object {
public:
    Array() = default;
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array() override;

    // A new autoreleased, empty array.
    static Array* create();

    std::size_t count() const { return m_objects.size(); }
    bool empty() const { return m_objects.empty(); }
    // The element at index, or null when index is out of range.
    Object* objectAtIndex(std::size_t index) const;
    // The element at index when it is a T, otherwise null (absent or of another type).
    template <typename T>
    T* objectAtIndexAs(std::size_t index) const {
        return dynamic_cast<T*>(objectAtIndex(index));
    }

    // Appends (and retains) an object; null is ignored.
    void addObject(Object* object);
    // Inserts at index (clamped to count()); null is ignored.
    void insertObject(Object* object, std::size_t index);
    // Removes (and releases) the element at index; out of range does nothing.
    void removeObjectAtIndex(std::size_t index);
    void removeAllObjects();
    bool containsObject(const Object* object) const;

    // Iteration in order, over the elements (held references that convert to Object*).
    std::vector<Ref<Object>>::const_iterator begin() const { return m_objects.begin(); }
    std::vector<Ref<Object>>::const_iterator end() const { return m_objects.end(); }

private:
    std::vector<Ref<Object>> m_objects;
};

} // namespace vorlen::engine
