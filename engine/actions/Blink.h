#pragma once

// Blinks a node (through setVisible): the run is cut into `times` equal slices; in each slice the
// node is hidden in the first half and shown in the second. When the run stops the node gets
// back the visibility it had at the start. A count of 0 (or less) leaves the node alone. Its own
// reverse.

#include "engine/actions/ActionInterval.h"

namespace vorlen::engine {

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    virtual bool initWithDuration(float duration, int times);

    int getTimes() const { return m_times; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* reverse() const override;

protected:
    using ActionInterval::initWithDuration;
    int m_times = 0;
    bool m_originalVisible = true;
};

} // namespace vorlen::engine
