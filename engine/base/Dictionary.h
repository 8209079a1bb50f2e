#pragma once

// A dictionary of engine objects keyed by text, as read from property lists. It holds one
// reference to each value and keeps its entries in the order they were first added (the order of
// the file for a dictionary read from a property list), so iteration is deterministic.

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlen::engine {

class Dictionary : public Object {
public:
    struct Entry {
        std::string key;
        Ref<Object> value;
    };

    Dictionary() = default;
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    ~Dictionary() override;

    // A new autoreleased, empty dictionary.
    static Dictionary* create();

    std::size_t count() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    // The value for key, or null when there is none.
    Object* objectForKey(std::string_view key) const;
    // The value for key when it is a T (String, Number, Array, Dictionary, Data), otherwise null.
    template <typename T>
    T* objectForKeyAs(std::string_view key) const {
        return dynamic_cast<T*>(objectForKey(key));
    }

    // Sets (and retains) the value for key. A key that exists keeps its place in the order and
    // gets the new value (the old one is released). A null value removes the key.
    void setObject(Object* value, std::string key);
    // Removes (and releases) the value for key; an absent key does nothing.
    void removeObjectForKey(std::string_view key);
    void removeAllObjects();

    // The keys in order.
    std::vector<std::string> allKeys() const;
    // Iteration over the entries in order.
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
    // Position of each key in m_entries.
    std::unordered_map<std::string, std::size_t> m_index;
};

} // namespace vorlen::engine
