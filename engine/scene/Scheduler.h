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

#include "engine/base/Object.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace vorlen::engine {

class Scheduler {
public:
    // Repeat count of a timer that fires until it is unscheduled.
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Calls (target->*member)(elapsed) first after delay + interval seconds, then every interval
    // seconds, `repeat` more times (kRepeatForever: until unscheduled). Interval 0 means every
    // frame. Negative times count as 0. A null target or member is ignored. T must derive from
    // Object (as any base, not necessarily the first).
    template <typename T>
    void schedule(T* target, void (T::*member)(float), float interval,
                  unsigned repeat = kRepeatForever, float delay = 0.0f) {
        if (target && member)
            add(target, makeCallback(target, member), interval, repeat, delay);
    }
    // Once, `delay` seconds later.
    template <typename T>
    void scheduleOnce(T* target, void (T::*member)(float), float delay) {
        schedule(target, member, 0.0f, 0, delay);
    }
    template <typename T>
    void unschedule(T* target, void (T::*member)(float)) {
        if (target && member)
            remove(target, makeCallback(target, member));
    }
    template <typename T>
    bool isScheduled(T* target, void (T::*member)(float)) const {
        return target && member && find(target, makeCallback(target, member));
    }
    void unscheduleAllForTarget(Object* target);
    void unscheduleAll();

    // Live timers (all targets, or one target).
    std::size_t getTimerCount() const;
    std::size_t getTimerCount(const Object* target) const;

    // Marks the start of a frame: timers scheduled from now on are first stepped next frame.
    void beginFrame() { ++m_frame; }
    // Steps every timer scheduled before the current frame began.
    void step(float dt);

    // The object base's destruction hook: a watched target is being destroyed.
    static void targetDestroyed(Object* target);

private:
    // A member function bound to its object, comparable for "the same callback of the same
    // target": the object as its own class, a call trampoline for that class and the member
    // pointer's bytes.
    struct Callback {
        using Invoker = void (*)(void* self, const unsigned char* member, float dt);
        void* self = nullptr;
        Invoker invoke = nullptr;
        alignas(void*) unsigned char member[2 * sizeof(void*)] = {};
        bool operator==(const Callback& o) const;
    };
    template <typename T>
    static Callback makeCallback(T* target, void (T::*member)(float)) {
        static_assert(std::is_base_of_v<Object, T>, "timer targets are engine objects");
        using Member = void (T::*)(float);
        static_assert(sizeof(Member) <= sizeof(Callback::member));
        Callback cb;
        cb.self = target;
        cb.invoke = [](void* self, const unsigned char* bytes, float dt) {
            Member m;
            std::memcpy(&m, bytes, sizeof m);
            (static_cast<T*>(self)->*m)(dt);
        };
        std::memcpy(cb.member, &member, sizeof member);
        return cb;
    }

    struct Timer {
        Object* target = nullptr;
        Callback callback;
        double interval = 0.0;
        double delay = 0.0;
        double accumulated = 0.0;
        unsigned repeatsLeft = 0;
        std::uint64_t frame = 0;
        bool fired = false;
        bool removed = false;
    };

    void add(Object* target, const Callback& callback, float interval, unsigned repeat,
             float delay);
    void remove(const Object* target, const Callback& callback);
    bool find(const Object* target, const Callback& callback) const;
    void forget(Object* target);
    void sweep();

    std::vector<Timer> m_timers;
    std::uint64_t m_frame = 0;
    int m_stepDepth = 0;
    bool m_dirty = false;
};

} // namespace vorlen::engine
