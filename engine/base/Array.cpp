#include "engine/base/Array.h"

#include "engine/base/Autoreleased.h"

#include <algorithm>

namespace vorlen::engine {

Array::~Array() {
    removeAllObjects();
}

Array* Array::create() {
    auto* result = new Array();
    return autoreleased(result);
}

Object* Array::objectAtIndex(std::size_t index) const {
    return index < m_objects.size() ? m_objects[index].get() : nullptr;
}

void Array::addObject(Object* object) {
    if (!object)
        return;
    m_objects.emplace_back(object);
}

void Array::insertObject(Object* object, std::size_t index) {
    if (!object)
        return;
    m_objects.emplace(m_objects.begin() + static_cast<std::ptrdiff_t>(std::min(index, count())),
                      object);
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= m_objects.size())
        return;
    // Released after the erase: releasing may run code that looks at this array.
    Ref<Object> object = std::move(m_objects[index]);
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
}

void Array::removeAllObjects() {
    // Detach first: releasing an element may run code that looks at this array.
    std::vector<Ref<Object>> objects;
    objects.swap(m_objects);
}

bool Array::containsObject(const Object* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace vorlen::engine
