#include "engine/base/Dictionary.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

Dictionary::~Dictionary() {
    removeAllObjects();
}

Dictionary* Dictionary::create() {
    auto* result = new Dictionary();
    return autoreleased(result);
}

Object* Dictionary::objectForKey(std::string_view key) const {
    const auto found = m_index.find(std::string(key));
    return found == m_index.end() ? nullptr : m_entries[found->second].value.get();
}

void Dictionary::setObject(Object* value, std::string key) {
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    const auto found = m_index.find(key);
    if (found != m_index.end()) {
        m_entries[found->second].value.reset(value);
        return;
    }
    m_index.emplace(key, m_entries.size());
    m_entries.push_back(Entry{std::move(key), Ref<Object>(value)});
}

void Dictionary::removeObjectForKey(std::string_view key) {
    const auto found = m_index.find(std::string(key));
    if (found == m_index.end())
        return;
    const std::size_t position = found->second;
    // Released last: releasing may run code that looks at this dictionary.
    Ref<Object> value = std::move(m_entries[position].value);
    m_index.erase(found);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    for (auto& slot : m_index)
        if (slot.second > position)
            --slot.second;
}

void Dictionary::removeAllObjects() {
    // Detach first: releasing a value may run code that looks at this dictionary.
    std::vector<Entry> entries;
    entries.swap(m_entries);
    m_index.clear();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        keys.push_back(entry.key);
    return keys;
}

} // namespace vorlen::engine
