#pragma once

// Timers: a member function of an engine object called repeatedly or once after a delay.
//
// Decisions:
//  - Scheduling a member function that is already scheduled for the same target replaces the
//    old timer (its remaining time and count are dropped) instead of adding a second one.
//  - The scheduler does not keep targets alive: when a target is destroyed, its timers are
//    dropped at once, so a timer never calls a dead object. A target is retained while its own
//    callback runs, so a callback may release the last reference to its target.
//  - First firing: frame time is accumulated from the frame after the one in which the timer
//    was scheduled; the timer fires when the accumulated time reaches delay + interval, later
//    every interval (time beyond each firing carries over, so a repeating timer does not drift).
//    A timer fires at most once per frame; when one frame spans several intervals, the extra
//    intervals are skipped. The callback receives the seconds accumulated since the previous
//    firing (since scheduling for the first).
// Timers are stepped in the order they were scheduled; timers scheduled during a step wait for
// the next frame; unscheduling (also from inside a callback, also the running timer) takes
// effect at once.

#include "engine/Object.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace vorlen::engine {

class Scheduler {
public:
    using Selector = void (Object::*)(float);
    // Repeat count of a timer that fires until it is unscheduled.
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Calls target->*selector(elapsed) first after delay + interval seconds, then every interval
    // seconds, `repeat` more times (kRepeatForever: until unscheduled). Interval 0 means every
    // frame. Negative times count as 0. A null target or selector is ignored.
    void schedule(Object* target, Selector selector, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    // Once, `delay` seconds later.
    void scheduleOnce(Object* target, Selector selector, float delay);
    template <typename T>
    void schedule(T* target, void (T::*selector)(float), float interval,
                  unsigned repeat = kRepeatForever, float delay = 0.0f) {
        schedule(static_cast<Object*>(target), static_cast<Selector>(selector), interval, repeat,
                 delay);
    }
    template <typename T>
    void scheduleOnce(T* target, void (T::*selector)(float), float delay) {
        scheduleOnce(static_cast<Object*>(target), static_cast<Selector>(selector), delay);
    }

    void unschedule(Object* target, Selector selector);
    template <typename T>
    void unschedule(T* target, void (T::*selector)(float)) {
        unschedule(static_cast<Object*>(target), static_cast<Selector>(selector));
    }
    void unscheduleAllForTarget(Object* target);
    void unscheduleAll();

    bool isScheduled(const Object* target, Selector selector) const;
    template <typename T>
    bool isScheduled(const T* target, void (T::*selector)(float)) const {
        return isScheduled(static_cast<const Object*>(target), static_cast<Selector>(selector));
    }
    // Live timers (all targets, or one target).
    std::size_t getTimerCount() const;
    std::size_t getTimerCount(const Object* target) const;

    // Marks the start of a frame: timers scheduled from now on are first stepped next frame.
    void beginFrame() { ++m_frame; }
    // Steps every timer scheduled before the current frame began.
    void step(float dt);

    // Called by the object base when a watched target is destroyed.
    static void targetDestroyed(Object* target);

private:
    struct Timer {
        Object* target = nullptr;
        Selector selector = nullptr;
        double interval = 0.0;
        double delay = 0.0;
        double accumulated = 0.0;
        unsigned repeatsLeft = 0;
        std::uint64_t frame = 0;
        bool fired = false;
        bool removed = false;
    };

    void forget(Object* target);
    void sweep();

    std::vector<Timer> m_timers;
    std::uint64_t m_frame = 0;
    int m_stepDepth = 0;
    bool m_dirty = false;
};

} // namespace vorlen::engine
