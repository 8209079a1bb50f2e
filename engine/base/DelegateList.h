#pragma once

// An ordered list of delegates that callbacks may change while it is being walked: the common core
// of the touch dispatcher and the accelerometer.
//
// Order: ascending priority, equal priorities in the order they were added.
// During a walk (forEach), changes take effect as follows:
//   - a removed delegate is not called again, also later in the same walk;
//   - an added delegate is first called by the next walk;
//   - adding a delegate that is registered (and not removed) changes nothing.
// Removed entries are swept, and added ones sorted in, when the outermost walk ends.
// A delegate that is also an engine Object is retained while it is registered (and so while a
// walk may still reach it), and released when it is swept.

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlen::engine {

template <typename Delegate>
class DelegateList {
public:
    DelegateList() = default;
    DelegateList(const DelegateList&) = delete;
    DelegateList& operator=(const DelegateList&) = delete;
    ~DelegateList() {
        // Detach first: a delegate's destructor may try to remove itself.
        std::vector<Entry> entries;
        entries.swap(m_entries);
    }

    // Answers false when the delegate is null or already registered.
    bool add(Delegate* delegate, int priority) {
        if (!delegate || contains(delegate))
            return false;
        m_entries.push_back(Entry{delegate, Ref<Object>(dynamic_cast<Object*>(delegate)), priority,
                                  m_nextOrder++, false, m_walking > 0});
        if (m_walking == 0)
            sortEntries();
        return true;
    }

    // Answers false when the delegate was not registered.
    bool remove(Delegate* delegate) {
        for (Entry& entry : m_entries)
            if (entry.delegate == delegate && !entry.removed) {
                entry.removed = true;
                if (m_walking == 0)
                    sweep();
                return true;
            }
        return false;
    }

    void removeAll() {
        for (Entry& entry : m_entries)
            entry.removed = true;
        if (m_walking == 0)
            sweep();
    }

    bool contains(const Delegate* delegate) const {
        for (const Entry& entry : m_entries)
            if (entry.delegate == delegate && !entry.removed)
                return true;
        return false;
    }

    // Registered delegates, removed ones excluded.
    std::size_t size() const {
        std::size_t count = 0;
        for (const Entry& entry : m_entries)
            count += entry.removed ? 0 : 1;
        return count;
    }

    // The registered delegates in calling order (a copy).
    std::vector<Delegate*> delegates() const {
        std::vector<Delegate*> result;
        for (const Entry& entry : m_entries)
            if (!entry.removed && !entry.pending)
                result.push_back(entry.delegate);
        for (const Entry& entry : m_entries)
            if (!entry.removed && entry.pending)
                result.push_back(entry.delegate);
        return result;
    }

    // Calls visit(delegate) for every delegate registered when the walk began, in order.
    template <typename Visit>
    void forEach(Visit&& visit) {
        ++m_walking;
        const std::size_t count = m_entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Entries may be appended by the callback: index again every time.
            if (m_entries[i].removed || m_entries[i].pending)
                continue;
            Delegate* delegate = m_entries[i].delegate;
            visit(delegate);
        }
        if (--m_walking == 0) {
            sweep();
        }
    }

private:
    struct Entry {
        Delegate* delegate;
        // The delegate as an engine object, held while registered; null for other delegates.
        Ref<Object> object;
        int priority;
        std::uint64_t order;
        bool removed;
        bool pending;
    };

    void sortEntries() {
        std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
    }

    void sweep() {
        // Released last, when `released` goes: a destructor may call back into this list.
        std::vector<Ref<Object>> released;
        for (Entry& entry : m_entries)
            if (entry.removed && entry.object)
                released.push_back(std::move(entry.object));
        auto kept = std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& entry) { return entry.removed; });
        m_entries.erase(kept, m_entries.end());
        for (Entry& entry : m_entries)
            entry.pending = false;
        sortEntries();
    }

    std::vector<Entry> m_entries;
    std::uint64_t m_nextOrder = 0;
    int m_walking = 0;
};

} // namespace vorlen::engine
