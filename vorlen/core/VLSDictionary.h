#pragma once

// A map from keys to object references, ordered by key. A value is retained while it is in the
// map. An entry may hold no value; such an entry counts as absent everywhere.
//
// Kept as a vector sorted by key: files list their entries in key order, so building a
// dictionary while reading mostly appends, and lookups are binary searches.

#include "engine/base/Ref.h"
#include "vorlen/core/VLSObject.h"
#include "vorlen/core/VLSObjectAllocator.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vorlen {

class VLFReader;

template <typename Key>
class VLSDictionary : public VLSObject {
public:
    using Entry = std::pair<Key, engine::Ref<VLSObject>>;
    using EntryList = std::vector<Entry, VLSObjectAllocator<Entry>>;

    VLSDictionary() = default;
    VLSDictionary(const VLSDictionary&) = delete;
    VLSDictionary& operator=(const VLSDictionary&) = delete;
    ~VLSDictionary() override = default;
    // getClassName() is deliberately not overridden: dictionaries report "VLSObject".

    // The value under key, or null when the key is absent or its entry is empty.
    VLSObject* getObjectForKey(Key key) const {
        auto it = find(key);
        return it != m_entries.end() && it->first == key ? it->second.get() : nullptr;
    }

    // Stores object under key. When the key already holds the same object nothing happens;
    // otherwise the new object (if any) is retained, the old one (if any) released. A null
    // object leaves an empty entry.
    void setObjectForKey(VLSObject* object, Key key) {
        if (m_entries.empty() || m_entries.back().first < key) {
            m_entries.emplace_back(key, engine::retainRef(object));
            return;
        }
        auto it = lowerBound(key);
        if (it != m_entries.end() && it->first == key) {
            // Retains the new object before it releases the old one.
            if (it->second.get() != object)
                it->second.reset(object);
            return;
        }
        m_entries.emplace(it, key, engine::retainRef(object));
    }

    // Number of keys holding a value.
    std::size_t count() const {
        return static_cast<std::size_t>(
            std::count_if(m_entries.begin(), m_entries.end(),
                          [](const Entry& e) { return e.second.get() != nullptr; }));
    }

    // Makes room for n entries in all.
    void reserve(std::size_t n) { m_entries.reserve(n); }

    // Every entry in ascending key order, empty ones included.
    const EntryList& entries() const { return m_entries; }

protected:
    typename EntryList::const_iterator find(Key key) const {
        return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                [](const Entry& e, Key k) { return e.first < k; });
    }
    typename EntryList::iterator lowerBound(Key key) {
        return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                [](const Entry& e, Key k) { return e.first < k; });
    }

private:
    friend class VLFReader;
    // Appends count entries with keys ascending and above every key held, values not null,
    // taking over the holders' references (they are left empty).
    void adoptSortedEntries(std::pair<Key, engine::Ref<VLSObject>>* entries, std::size_t count) {
        m_entries.reserve(m_entries.size() + count);
        for (std::size_t i = 0; i < count; ++i)
            m_entries.emplace_back(entries[i].first, std::move(entries[i].second));
    }

    EntryList m_entries;
};

} // namespace vorlen
