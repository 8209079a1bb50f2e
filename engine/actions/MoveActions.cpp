#include "engine/actions/MoveActions.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

namespace vorlen::engine {

Vec2 PositionChannel::read(const Node& node) {
    return node.getPosition();
}

void PositionChannel::write(Node& node, const Vec2& position) {
    node.setPosition(position);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeAutoreleased<MoveBy>([&](MoveBy& a) { return a.initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    return initTween(duration, delta);
}

MoveBy* MoveBy::reverse() const {
    return MoveBy::create(m_duration, -m_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeAutoreleased<MoveTo>(
        [&](MoveTo& a) { return a.initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    return initTween(duration, position);
}

MoveBy* MoveTo::reverse() const {
    return MoveBy::create(m_duration, Vec2{});
}

} // namespace vorlen::engine
