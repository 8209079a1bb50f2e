#include "engine/actions/Repeat.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Limits.h"

#include <cmath>

namespace vorlen::engine {

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned times) {
    if (!inner)
        return nullptr;
    return makeAutoreleased<Repeat>(
        [&](Repeat& repeat) { return repeat.initWithAction(inner, times); });
}

Repeat::~Repeat() = default;

bool Repeat::initWithAction(FiniteTimeAction* inner, unsigned times) {
    if (!inner)
        return false;
    const double total = static_cast<double>(inner->getDuration()) * times;
    if (!ActionInterval::initWithDuration(static_cast<float>(total)))
        return false;
    m_inner.reset(inner);
    m_times = times;
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++m_generation;
    m_completed = 0;
    m_innerRunning = false;
    if (m_times > 0) {
        m_innerRunning = true;
        m_inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    ++m_generation;
    if (m_innerRunning) {
        m_innerRunning = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    if (dt > 0.0f)
        m_elapsed += dt;
    advanceTo(m_elapsed);
}

void Repeat::update(float t) {
    advanceTo(static_cast<double>(t) * m_inner->getDuration() * m_times);
}

bool Repeat::isDone() const {
    return m_completed >= m_times;
}

void Repeat::advanceTo(double seconds) {
    if (m_completed >= m_times)
        return;
    const unsigned run = m_generation;
    // A call inside may release this action's last other reference.
    const Ref<Repeat> keep(this);
    const double d = m_inner->getDuration();
    // Runs that end at or before `seconds`.
    unsigned target = m_times;
    if (d > 0.0) {
        const double ended = std::floor(seconds / d);
        if (ended < static_cast<double>(m_times))
            target = ended > 0.0 ? static_cast<unsigned>(ended) : 0u;
    }
    if (target > m_completed && target - m_completed > kRepeatRunsPerStepMax)
        m_completed = target - kRepeatRunsPerStepMax; // skip the runs beyond the limit
    while (m_completed < target && run == m_generation) {
        if (!m_innerRunning) {
            m_innerRunning = true;
            m_inner->startWithTarget(m_target);
            if (run != m_generation)
                break;
        }
        m_inner->update(1.0f);
        if (run != m_generation)
            break;
        m_innerRunning = false;
        m_inner->stop();
        if (run != m_generation)
            break;
        ++m_completed;
        if (m_completed < m_times) {
            m_innerRunning = true;
            m_inner->startWithTarget(m_target);
        }
    }
    if (run == m_generation && m_completed < m_times && d > 0.0) {
        if (!m_innerRunning) {
            m_innerRunning = true;
            m_inner->startWithTarget(m_target);
        }
        if (run == m_generation)
            m_inner->update(static_cast<float>((seconds - m_completed * d) / d));
    }
}

} // namespace vorlen::engine
