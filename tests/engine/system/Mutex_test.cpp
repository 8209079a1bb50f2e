/*
 * Checks that the mutex is recursive for its holder and closed to other threads until every lock
 * is matched by an unlock.
 */
#include "engine/system/Mutex.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using vorlen::engine::Mutex;

namespace {

// Needs a thread of its own, since the holder's try would succeed. Joining before the return makes
// the result safe to read.
bool lockableFromAnotherThread(Mutex& mutex) {
    bool taken = false;
    std::thread other([&] {
        taken = mutex.try_lock();
        if (taken)
            mutex.unlock();
    });
    other.join();
    return taken;
}

TEST(Mutex, ExcludesOtherThreadsUntilEveryLockIsUndone) {
    Mutex mutex;
    EXPECT_TRUE(lockableFromAnotherThread(mutex));
    mutex.lock();
    EXPECT_FALSE(lockableFromAnotherThread(mutex));
    // The holding thread may lock again (a callback under the lock) without hanging.
    {
        std::lock_guard<Mutex> nested(mutex);
        EXPECT_FALSE(lockableFromAnotherThread(mutex));
    }
    EXPECT_FALSE(lockableFromAnotherThread(mutex));
    mutex.unlock();
    EXPECT_TRUE(lockableFromAnotherThread(mutex));
}

} // namespace
