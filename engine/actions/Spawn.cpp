/*
 * Runs two actions side by side on one target, stretching the pair's progress for the shorter one.
 * Both parts start together in startWithTarget, and m_running records which of them still need
 * updates and a stop. As calls into a part can stop or restart the spawn, start and stop raise
 * m_generation, and the loops end when it changes under them.
 */
#include "engine/actions/Spawn.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

namespace vorlen::engine {

bool Spawn::initWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    if (!a || !b)
        return false;
    const float da = a->getDuration();
    const float db = b->getDuration();
    if (!ActionInterval::initWithDuration(da > db ? da : db))
        return false;
    setActions(a, b);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++m_generation;
    const unsigned run = m_generation;
    m_running[0] = m_running[1] = false;
    for (int i = 0; i < 2 && run == m_generation; ++i) {
        // Set before the part starts, so a stop() made from inside that start also stops this
        // part.
        m_running[i] = true;
        m_actions[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    ++m_generation;
    for (int i = 0; i < 2; ++i) {
        if (m_running[i]) {
            m_running[i] = false;
            m_actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const unsigned run = m_generation;
    // A call inside may release this action's last other reference.
    const Ref<Spawn> keep(this);
    const double total = m_duration;
    for (int i = 0; i < 2 && run == m_generation; ++i) {
        if (!m_running[i])
            continue;
        FiniteTimeAction* part = m_actions[i];
        const double own = part->getDuration();
        if (own >= total) {
            part->update(t); // the longer part (or both equally long)
            continue;
        }
        // With parts of 1 s and 4 s, t = 0.1 gives the short part 0.1 * 4 / 1 = 0.4, and from t =
        // 0.25 on it counts as finished.
        const double local = own > 0.0 ? t * total / own : 1.0;
        if (local < 1.0) {
            part->update(static_cast<float>(local));
            continue;
        }
        part->update(1.0f);
        // The last update may itself have stopped the part or the whole spawn; checking again
        // avoids a second stop.
        if (run == m_generation && m_running[i]) {
            m_running[i] = false;
            part->stop();
        }
    }
}

Spawn* Spawn::reverse() const {
    FiniteTimeAction* ra = m_actions[0]->reverse();
    FiniteTimeAction* rb = m_actions[1]->reverse();
    if (!ra || !rb)
        return nullptr;
    // The wait goes in front because the short part ended early going forwards. For 1 s beside 4
    // s, its reverse waits 3 s and plays from second 3 to 4, mirroring seconds 0 to 1.
    const float da = ra->getDuration();
    const float db = rb->getDuration();
    if (da < db)
        ra = Sequence::createWithTwoActions(DelayTime::create(db - da), ra);
    else if (db < da)
        rb = Sequence::createWithTwoActions(DelayTime::create(da - db), rb);
    return createWithTwoActions(ra, rb);
}

} // namespace vorlen::engine
