/*
 * Plays two actions back to back on one target by mapping the pair's progress onto each part's own
 * 0..1. Starting a run resets the state but starts neither part; update does that. A call into a
 * part can stop or restart this sequence, so startWithTarget and stop both raise m_generation, and
 * update gives up once the number differs from the one it began with. That leaves the state of the
 * newer run untouched.
 */
#include "engine/actions/Sequence.h"

namespace vorlen::engine {

bool Sequence::initWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    if (!a || !b)
        return false;
    const double da = a->getDuration();
    const double db = b->getDuration();
    if (!ActionInterval::initWithDuration(static_cast<float>(da + db)))
        return false;
    setActions(a, b);
    // Durations 1 and 3 give 0.25, so t = 0.5 runs the second part at (0.5 - 0.25) / 0.75 = 1/3.
    // Two zero-length parts would divide 0 by 0, hence the fixed 1.0.
    m_split = da + db > 0.0 ? da / (da + db) : 1.0;
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++m_generation;
    m_part = -1;
    m_partRunning = false;
}

void Sequence::stop() {
    ++m_generation;
    if (m_partRunning && m_part >= 0) {
        // Cleared first, so a stop() reached again from inside the part's stop() does not stop it
        // twice.
        m_partRunning = false;
        m_actions[m_part]->stop();
    }
    m_part = -1;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const unsigned run = m_generation;
    // Keep the parts alive: a call inside may release this sequence's last other reference.
    const Ref<Sequence> keep(this);
    const double split = m_split;
    // A split of 0 skips the first branch and its t / split. A split of 1 holds the second part
    // back until t reaches 1, where it gets progress 1 instead of a division by zero.
    const bool inSecond = split <= 0.0 ? true : (split >= 1.0 ? t >= 1.0f : t >= split);
    if (m_part < 1 && !inSecond) {
        if (m_part < 0) {
            m_part = 0;
            m_partRunning = true;
            m_actions[0]->startWithTarget(m_target);
        }
        if (run == m_generation)
            m_actions[0]->update(static_cast<float>(t / split));
        return;
    }
    if (m_part < 1) {
        // Bring the first part to its end and stop it, then start the second.
        if (m_part < 0) {
            m_part = 0;
            m_partRunning = true;
            m_actions[0]->startWithTarget(m_target);
        }
        if (run == m_generation)
            m_actions[0]->update(1.0f);
        if (run == m_generation) {
            m_partRunning = false;
            m_actions[0]->stop();
        }
        if (run != m_generation) {
            return;
        }
        m_part = 1;
        m_partRunning = true;
        m_actions[1]->startWithTarget(m_target);
        if (run != m_generation) {
            return;
        }
    }
    const double local = split >= 1.0 ? 1.0 : (t - split) / (1.0 - split);
    m_actions[1]->update(static_cast<float>(local));
}

Sequence* Sequence::reverse() const {
    FiniteTimeAction* rb = m_actions[1]->reverse();
    FiniteTimeAction* ra = m_actions[0]->reverse();
    if (!ra || !rb)
        return nullptr;
    return createWithTwoActions(rb, ra);
}

} // namespace vorlen::engine
