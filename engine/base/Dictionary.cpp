#include "engine/base/Dictionary.h"

namespace vorlen::engine {

Dictionary::~Dictionary() {
    removeAllObjects();
}

Dictionary* Dictionary::create() {
    auto* result = new Dictionary();
    result->autorelease();
    return result;
}

Object* Dictionary::objectForKey(std::string_view key) const {
    const auto found = m_index.find(std::string(key));
    return found == m_index.end() ? nullptr : m_entries[found->second].value;
}

void Dictionary::setObject(Object* value, std::string key) {
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    const auto found = m_index.find(key);
    if (found != m_index.end()) {
        assignRetained(m_entries[found->second].value, value);
        return;
    }
    value->retain();
    m_index.emplace(key, m_entries.size());
    m_entries.push_back(Entry{std::move(key), value});
}

void Dictionary::removeObjectForKey(std::string_view key) {
    const auto found = m_index.find(std::string(key));
    if (found == m_index.end())
        return;
    const std::size_t position = found->second;
    Object* value = m_entries[position].value;
    m_index.erase(found);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    for (auto& slot : m_index)
        if (slot.second > position)
            --slot.second;
    value->release();
}

void Dictionary::removeAllObjects() {
    // Detach first: releasing a value may run code that looks at this dictionary.
    std::vector<Entry> entries;
    entries.swap(m_entries);
    m_index.clear();
    for (Entry& entry : entries)
        entry.value->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        keys.push_back(entry.key);
    return keys;
}

} // namespace vorlen::engine
