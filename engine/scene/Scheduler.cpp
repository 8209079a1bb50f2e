/*
 * Keeps a list of timed callbacks; step accumulates time on them and invokes those that are due.
 * Removing a timer only marks it and sets m_dirty; sweep erases marked entries once m_stepDepth is
 * zero, so indexes stay valid while callbacks add or remove timers, even through a nested step. A
 * process-wide list of schedulers lets a dying target's timers be dropped from each of them.
 */
#include "engine/scene/Scheduler.h"

#include "engine/base/Ref.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorlen::engine {

namespace {

// Every live scheduler, so that a dying object can be forgotten by all of them.
std::vector<Scheduler*>& liveSchedulers() {
    // Allocated and never deleted, so that schedulers or objects destroyed during static
    // destruction still find a valid list.
    static auto* schedulers = new std::vector<Scheduler*>();
    return *schedulers;
}

// A NaN fails the comparison too and becomes 0.
double nonNegative(float value) {
    return value > 0.0f ? static_cast<double>(value) : 0.0;
}

} // namespace

Scheduler::Scheduler() {
    // A dying target tells every live scheduler, which drop its timers.
    Object::setDestructionHook(&Scheduler::targetDestroyed);
    liveSchedulers().push_back(this);
}

Scheduler::~Scheduler() {
    // Without this, the death of a later target would call forget on a destroyed scheduler.
    auto& live = liveSchedulers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Scheduler::targetDestroyed(Object* target) {
    for (Scheduler* scheduler : liveSchedulers())
        scheduler->forget(target);
}

bool Scheduler::Callback::operator==(const Callback& o) const {
    // Two callbacks are equal only if the stored bytes of member match exactly, so those bytes
    // must be filled the same way for the same method.
    return self == o.self && invoke == o.invoke &&
           std::memcmp(member, o.member, sizeof member) == 0;
}

// The target must not be null. Repeat counts the calls after the first: 0 fires once, 2 fires
// three times. A replaced timer loses its place, since the new one goes to the end of the list.
void Scheduler::add(Object* target, const Callback& callback, float interval, unsigned repeat,
                    float delay) {
    // A second schedule of the same callback replaces the first.
    for (Timer& timer : m_timers) {
        if (!timer.removed && timer.target == target && timer.callback == callback) {
            timer.removed = true;
            m_dirty = true;
        }
    }
    Timer timer;
    timer.target = target;
    timer.callback = callback;
    timer.interval = nonNegative(interval);
    timer.delay = nonNegative(delay);
    timer.repeatsLeft = repeat;
    timer.frame = m_frame;
    m_timers.push_back(timer);
    target->watchDestruction();
    if (m_stepDepth == 0)
        sweep();
}

void Scheduler::remove(const Object* target, const Callback& callback) {
    for (Timer& timer : m_timers) {
        if (!timer.removed && timer.target == target && timer.callback == callback) {
            timer.removed = true;
            m_dirty = true;
        }
    }
    if (m_stepDepth == 0)
        sweep();
}

bool Scheduler::find(const Object* target, const Callback& callback) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& timer) {
        return !timer.removed && timer.target == target && timer.callback == callback;
    });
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

std::size_t Scheduler::getTimerCount() const {
    // Marked timers can still be in the list during a step, so the size of m_timers would count
    // too many.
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
    ++m_stepDepth;
    // Timers scheduled during this step are appended and carry the current frame, so the loop
    // bound may grow without them being fired.
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        if (m_timers[i].removed || m_timers[i].frame == m_frame)
            continue;
        Timer& timer = m_timers[i];
        timer.accumulated += seconds;
        // The delay counts only towards the first call: with delay 1 and interval 0.5 that call is
        // due at 1.5 seconds, later ones every 0.5.
        const double due = timer.fired ? timer.interval : timer.delay + timer.interval;
        if (timer.accumulated < due)
            continue;
        const double elapsed = timer.accumulated;
        timer.accumulated -= due;
        // A timer fires at most once per step, and whole missed intervals are dropped. With
        // interval 0.5, no delay and a first step of 1.7, the callback gets 1.7, 1.2 remains after
        // the subtraction, and fmod keeps 0.2. A zero interval keeps nothing, which also avoids
        // fmod by zero.
        if (timer.interval <= 0.0)
            timer.accumulated = 0.0;
        else if (timer.accumulated >= timer.interval)
            timer.accumulated = std::fmod(timer.accumulated, timer.interval);
        timer.fired = true;
        // Marked before the callback runs, so find already answers false inside the last call, and
        // scheduling again from there adds a fresh timer.
        if (timer.repeatsLeft == 0) {
            timer.removed = true;
            m_dirty = true;
        } else if (timer.repeatsLeft != kRepeatForever) {
            --timer.repeatsLeft;
        }
        Object* target = timer.target;
        const Callback callback = timer.callback;
        // The callback may schedule (reallocating m_timers), unschedule or release its target:
        // nothing of `timer` is used after this call.
        const Ref<Object> keep(target);
        callback.invoke(callback.self, callback.member, static_cast<float>(elapsed));
    }
    --m_stepDepth;
    // Only the outermost step sweeps; erasing in a nested one would shift the entries the outer
    // loop is indexing.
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
