#include "vorlen/core/VLSArray.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

// The base starts fresh instead of being copied, so the new array does not take over the other's
// reference count.
VLSArray::VLSArray(const VLSArray& other) : VLSObject() {
    addObjectsFromArray(&other);
}

VLSArray::~VLSArray() {
    clear();
}

VLS_DEFINE_CLASS_NAME(VLSArray)

VLSArray* VLSArray::array() {
    return static_cast<VLSArray*>((new VLSArray())->autorelease());
}

void VLSArray::addObject(VLSObject* object) {
    if (!object)
        return;
    m_objects.emplace_back(object);
}

void VLSArray::insertObjectAtIndex(VLSObject* object, std::size_t i) {
    if (!object)
        return;
    if (i > m_objects.size())
        i = m_objects.size();
    m_objects.insert(m_objects.begin() + static_cast<std::ptrdiff_t>(i), engine::retainRef(object));
}

void VLSArray::removeObjectAtIndex(std::size_t i) {
    if (i >= m_objects.size())
        return;
    // Released once the gap is closed.
    const engine::Ref<VLSObject> object = std::move(m_objects[i]);
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
}

void VLSArray::addObjectsFromArray(const VLSArray* other) {
    if (!other)
        return;
    if (other == this) {
        // Appending an array to itself doubles it; copy first so growing does not move the
        // elements being read.
        const ObjectList copy = m_objects;
        m_objects.insert(m_objects.end(), copy.begin(), copy.end());
        return;
    }
    m_objects.reserve(m_objects.size() + other->m_objects.size());
    m_objects.insert(m_objects.end(), other->m_objects.begin(), other->m_objects.end());
}

void VLSArray::clear() {
    // Detach first: releasing an element may run code that looks at this array.
    ObjectList objects;
    objects.swap(m_objects);
}

} // namespace vorlen
