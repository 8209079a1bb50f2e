#include "engine/actions/RepeatForever.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Limits.h"

#include <cmath>

namespace vorlen::engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* inner) {
    if (!inner)
        return nullptr;
    return makeAutoreleased<RepeatForever>(
        [&](RepeatForever& repeat) { return repeat.initWithAction(inner); });
}

RepeatForever::~RepeatForever() = default;

bool RepeatForever::initWithAction(FiniteTimeAction* inner) {
    if (!inner || !ActionInterval::initWithDuration(inner->getDuration()))
        return false;
    m_inner.reset(inner);
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++m_generation;
    m_runElapsed = 0.0;
    m_completed = 0;
    m_innerRunning = true;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    ++m_generation;
    if (m_innerRunning) {
        m_innerRunning = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

void RepeatForever::restartInner() {
    // Brought to its end, stopped, started again.
    const unsigned run = m_generation;
    m_inner->update(1.0f);
    if (run != m_generation)
        return;
    m_innerRunning = false;
    m_inner->stop();
    if (run != m_generation)
        return;
    ++m_completed;
    m_innerRunning = true;
    m_inner->startWithTarget(m_target);
}

void RepeatForever::step(float dt) {
    if (!m_innerRunning)
        return;
    const unsigned run = m_generation;
    // A call inside may release this action's last other reference.
    const Ref<RepeatForever> keep(this);
    if (dt > 0.0f) {
        m_elapsed += dt;
        m_runElapsed += dt;
    }
    const double d = m_inner->getDuration();
    if (d <= 0.0) {
        restartInner();
    } else {
        const double boundaries = std::floor(m_runElapsed / d);
        if (boundaries > kRepeatRunsPerStepMax) {
            // Runs beyond the limit are skipped: only their time is accounted for.
            const double skipped = boundaries - kRepeatRunsPerStepMax;
            m_runElapsed -= skipped * d;
            m_completed += static_cast<std::uint64_t>(skipped);
        }
        while (m_runElapsed >= d && run == m_generation) {
            m_runElapsed -= d;
            restartInner();
        }
        if (run == m_generation)
            m_inner->update(static_cast<float>(m_runElapsed / d));
    }
}

void RepeatForever::update(float t) {
    if (m_innerRunning)
        m_inner->update(t);
}

bool RepeatForever::isDone() const {
    return false;
}

} // namespace vorlen::engine
