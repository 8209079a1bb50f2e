#pragma once

// An ordered list of object references. Every element is retained while it is in the list and
// is never null.

#include "engine/base/Ref.h"
#include "vorlen/core/VLSObject.h"
#include "vorlen/core/VLSObjectAllocator.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vorlen {

class VLFReader;

class VLSArray : public VLSObject {
public:
    using ObjectList =
        std::vector<engine::Ref<VLSObject>, VLSObjectAllocator<engine::Ref<VLSObject>>>;
    using const_iterator = ObjectList::const_iterator;

    VLSArray() = default;
    // Holds (and retains) every element of the other array.
    VLSArray(const VLSArray& other);
    VLSArray& operator=(const VLSArray&) = delete;
    ~VLSArray() override;

    const std::string& getClassName() const override;
    static const std::string& className();

    // A new, empty, autoreleased array.
    static VLSArray* array();

    // Retains and appends; a null object is ignored.
    void addObject(VLSObject* object);
    // Retains and inserts before position i; i equal to the count appends. A null object is
    // ignored; a position beyond the count appends at the end.
    void insertObjectAtIndex(VLSObject* object, std::size_t i);
    // Releases the element and closes the gap; a position beyond the end is ignored.
    void removeObjectAtIndex(std::size_t i);
    // Appends every element of other; a null other is ignored.
    void addObjectsFromArray(const VLSArray* other);
    // The element at i, or null when i is not below the count.
    VLSObject* getObjectAtIndex(std::size_t i) const {
        return i < m_objects.size() ? m_objects[i].get() : nullptr;
    }
    std::size_t count() const { return m_objects.size(); }
    // Makes room for n elements in all.
    void reserve(std::size_t n) { m_objects.reserve(n); }
    // Releases every element and empties the list.
    void clear();

    const_iterator begin() const { return m_objects.begin(); }
    const_iterator end() const { return m_objects.end(); }

private:
    friend class VLFReader;
    // Appends count objects, none null, taking over the holders' references (they are left
    // empty).
    void adoptObjects(engine::Ref<VLSObject>* objects, std::size_t count) {
        m_objects.reserve(m_objects.size() + count);
        for (std::size_t i = 0; i < count; ++i)
            m_objects.push_back(std::move(objects[i]));
    }

    ObjectList m_objects;
};

} // namespace vorlen
