#include "engine/base/Array.h"

#include <algorithm>

namespace vorlen::engine {

Array::~Array() {
    removeAllObjects();
}

Array* Array::create() {
    auto* result = new Array();
    result->autorelease();
    return result;
}

Object* Array::objectAtIndex(std::size_t index) const {
    return index < m_objects.size() ? m_objects[index] : nullptr;
}

void Array::addObject(Object* object) {
    if (!object)
        return;
    object->retain();
    m_objects.push_back(object);
}

void Array::insertObject(Object* object, std::size_t index) {
    if (!object)
        return;
    object->retain();
    m_objects.insert(m_objects.begin() + static_cast<std::ptrdiff_t>(std::min(index, count())),
                     object);
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= m_objects.size())
        return;
    Object* object = m_objects[index];
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
    object->release();
}

void Array::removeAllObjects() {
    // Detach first: releasing an element may run code that looks at this array.
    std::vector<Object*> objects;
    objects.swap(m_objects);
    for (Object* object : objects)
        object->release();
}

bool Array::containsObject(const Object* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace vorlen::engine
