/*
 * Keeps a list of timers and fires the due ones from step(), in list order. Cancelling only sets
 * the removed flag and m_dirty; sweep() erases flagged entries once no step is running, so the
 * loop's indexes stay valid while callbacks change the list. Each scheduler registers itself in a
 * global list, through which a destroyed target is dropped from them all. A timer stamped with the
 * current frame number is skipped, so without beginFrame() between steps new timers would not
 * fire.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace vorlen::engine {

namespace {

// Every live scheduler, so that a dying object can be forgotten by all of them.
std::vector<Scheduler*>& liveSchedulers() {
    // Allocated and never deleted, so schedulers and targets destroyed during program exit still
    // find a valid list.
    static auto* schedulers = new std::vector<Scheduler*>();
    return *schedulers;
}

double nonNegative(float value) {
    return value > 0.0f ? static_cast<double>(value) : 0.0;
}

} // namespace

Scheduler::Scheduler() {
    liveSchedulers().push_back(this);
}

Scheduler::~Scheduler() {
    auto& live = liveSchedulers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Scheduler::targetDestroyed(Object* target) {
    for (Scheduler* scheduler : liveSchedulers())
        scheduler->forget(target);
}

void Scheduler::schedule(Object* target, Selector selector, float interval, unsigned repeat,
                         float delay) {
    if (!target || !selector)
        return;
    // A second schedule of the same callback replaces the first.
    for (Timer& timer : m_timers) {
        if (!timer.removed && timer.target == target && timer.selector == selector) {
            timer.removed = true;
            m_dirty = true;
        }
    }
    Timer timer;
    timer.target = target;
    timer.selector = selector;
    timer.interval = nonNegative(interval);
    timer.delay = nonNegative(delay);
    // Counts firings after the first, so 0 fires once and 2 fires three times.
    timer.repeatsLeft = repeat;
    timer.frame = m_frame;
    m_timers.push_back(timer);
    // Without this mark the target's destruction would not reach targetDestroyed(), and the timer
    // would keep a dangling pointer.
    target->m_watchedByScheduler = true;
    if (m_stepDepth == 0)
        sweep();
}

void Scheduler::scheduleOnce(Object* target, Selector selector, float delay) {
    // Interval 0 makes the single firing due after the delay alone; a repeating timer of the same
    // callback is replaced.
    schedule(target, selector, 0.0f, 0, delay);
}

void Scheduler::unschedule(Object* target, Selector selector) {
    for (Timer& timer : m_timers) {
        if (!timer.removed && timer.target == target && timer.selector == selector) {
            timer.removed = true;
            m_dirty = true;
        }
    }
    if (m_stepDepth == 0)
        sweep();
}

void Scheduler::unscheduleAllForTarget(Object* target) {
    forget(target);
}

void Scheduler::unscheduleAll() {
    for (Timer& timer : m_timers)
        timer.removed = true;
    m_dirty = true;
    if (m_stepDepth == 0)
        sweep();
}

void Scheduler::forget(Object* target) {
    if (!target)
        return;
    for (Timer& timer : m_timers) {
        if (!timer.removed && timer.target == target) {
            timer.removed = true;
            m_dirty = true;
        }
    }
    if (m_stepDepth == 0)
        sweep();
}

bool Scheduler::isScheduled(const Object* target, Selector selector) const {
    // Flagged timers stay in the list until the next sweep, so they must be filtered out here.
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& timer) {
        return !timer.removed && timer.target == target && timer.selector == selector;
    });
}

std::size_t Scheduler::getTimerCount() const {
    return static_cast<std::size_t>(std::count_if(
        m_timers.begin(), m_timers.end(), [](const Timer& timer) { return !timer.removed; }));
}

std::size_t Scheduler::getTimerCount(const Object* target) const {
    return static_cast<std::size_t>(
        std::count_if(m_timers.begin(), m_timers.end(), [&](const Timer& timer) {
            return !timer.removed && timer.target == target;
        }));
}

void Scheduler::step(float dt) {
    const double seconds = dt > 0.0f ? static_cast<double>(dt) : 0.0;
    // A counter rather than a flag, so a step() called from a callback does not sweep under the
    // outer loop.
    ++m_stepDepth;
    // Timers scheduled during this step are appended and carry the current frame, so the loop
    // bound may grow without them being fired.
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        if (m_timers[i].removed || m_timers[i].frame == m_frame)
            continue;
        Timer& timer = m_timers[i];
        timer.accumulated += seconds;
        const double due = timer.fired ? timer.interval : timer.delay + timer.interval;
        if (timer.accumulated < due)
            continue;
        // With interval 0.5 and 1.3 accumulated at a later firing, 0.8 is left and fmod cuts it to
        // 0.3: one call, given 1.3, and the extra interval is skipped.
        const double elapsed = timer.accumulated;
        timer.accumulated -= due;
        // Zero intervals are handled apart because fmod with a divisor of 0 gives NaN.
        if (timer.interval <= 0.0)
            timer.accumulated = 0.0;
        else if (timer.accumulated >= timer.interval)
            timer.accumulated = std::fmod(timer.accumulated, timer.interval);
        timer.fired = true;
        if (timer.repeatsLeft == 0) {
            // Flagged before the callback runs, so the callback can schedule itself again without
            // its new timer being dropped.
            timer.removed = true;
            m_dirty = true;
        } else if (timer.repeatsLeft != kRepeatForever) {
            --timer.repeatsLeft;
        }
        Object* target = timer.target;
        const Selector selector = timer.selector;
        // The callback may schedule (reallocating m_timers), unschedule or release its target:
        // nothing of `timer` is used after this call.
        target->retain();
        (target->*selector)(static_cast<float>(elapsed));
        target->release();
    }
    --m_stepDepth;
    if (m_stepDepth == 0)
        sweep();
}

void Scheduler::sweep() {
    if (!m_dirty)
        return;
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [](const Timer& timer) { return timer.removed; }),
                   m_timers.end());
    m_dirty = false;
}

} // namespace vorlen::engine
