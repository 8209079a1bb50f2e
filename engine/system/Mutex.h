#pragma once

// The system library's mutex (the player's saving lock). It may be locked again by the thread
// that holds it: the player runs on one thread, and a callback that reaches the guarded code
// while an outer call holds the lock must not hang. Each lock needs its unlock.
// Satisfies Lockable, so std::lock_guard<Mutex> and std::unique_lock<Mutex> work with it.

#include <mutex>

namespace vorlen::engine {

class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    // Takes the lock when no other thread holds it; never waits.
    bool try_lock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

} // namespace vorlen::engine
