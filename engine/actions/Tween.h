#pragma once

// The tween actions that drive two floats of a node (position, scale, skew, rotation), written
// once. A channel names the two floats and how a run towards an end value starts:
//     static Vec2 read(const Node& node);
//     static void write(Node& node, const Vec2& value);
//     static void begin(const Vec2& current, const Vec2& end, Vec2& start, Vec2& delta);
//     static constexpr bool kExactEnd; // exactly `end` at t = 1
// TweenChannel gives the usual begin (start = current, delta = end − start) and the exact end.
//
//   Tween<C, TweenKind::By>: value = start + delta·t, with start the value at each start.
//   Tween<C, TweenKind::To>: value = start + delta·t with start and delta from C::begin at each
//     start, so each run starts from wherever the node is.
// The concrete actions (MoveBy, ScaleTo, …) add their factories, their named accessors and their
// reverse.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace vorlen::engine {

enum class TweenKind { By, To };

struct TweenChannel {
    static constexpr bool kExactEnd = true;
    static void begin(const Vec2& current, const Vec2& end, Vec2& start, Vec2& delta) {
        start = current;
        delta = end - current;
    }
};

template <typename Channel, TweenKind Kind>
class Tween : public ActionInterval {
public:
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        if (!target)
            return;
        if constexpr (Kind == TweenKind::By)
            m_start = Channel::read(*target);
        else
            Channel::begin(Channel::read(*target), m_end, m_start, m_delta);
    }

    void update(float t) override {
        if (!m_target)
            return;
        if constexpr (Kind == TweenKind::To && Channel::kExactEnd) {
            if (t == 1.0f) {
                Channel::write(*m_target, m_end);
                return;
            }
        }
        Channel::write(*m_target, m_start + m_delta * t);
    }

protected:
    using ActionInterval::initWithDuration;
    // The duration and the delta (By) or the end value (To).
    bool initTween(float duration, const Vec2& value) {
        if (!ActionInterval::initWithDuration(duration))
            return false;
        (Kind == TweenKind::By ? m_delta : m_end) = value;
        return true;
    }

    // The end value of a To tween (unused by a By tween).
    Vec2 m_end;
    // The value at the start of the run.
    Vec2 m_start;
    // The change over the whole run: given (By) or taken at the start (To).
    Vec2 m_delta;
};

} // namespace vorlen::engine
