#pragma once

// The free list of one script value class. Released values wait here and are handed out again
// by the class's newValue(), last in first out, so that steady evaluation does not allocate.
// One pool per concrete class, process-wide, never emptied while the program runs (its storage
// stays reachable, so leak checkers see it as live). Engine thread only; no locking.

#include <vector>

namespace vorlen {

template <typename T>
class VLSObjectValuesPool {
public:
    // The pool of class T.
    static VLSObjectValuesPool& shared() {
        static auto* pool = new VLSObjectValuesPool();
        return *pool;
    }

    // A value in its initial state with one reference: the last one released, or a new one.
    T* take() {
        if (m_free.empty())
            return new T();
        T* value = m_free.back();
        m_free.pop_back();
        return value;
    }
    // Takes back a value whose count reached 0; it has already been reset to its initial state.
    void put(T* value) { m_free.push_back(value); }

    std::size_t freeCount() const { return m_free.size(); }

private:
    VLSObjectValuesPool() { m_free.reserve(64); }
    std::vector<T*> m_free;
};

} // namespace vorlen
