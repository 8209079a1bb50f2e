/*
 * Builds play events from a direction, a point and the surface size, keeping no state between
 * calls. Swipe and shake describe a whole gesture for a scheduler to spread over frames, while
 * touch describes a single set of fingers.
 */
#include "tools/view/ViewGestures.h"

namespace vorlen::tools {

PlayEvent ViewGestures::swipe(Direction direction, int surfaceWidth, int surfaceHeight) {
    const float w = static_cast<float>(surfaceWidth);
    const float h = static_cast<float>(surfaceHeight);
    PlayEvent event;
    event.kind = PlayEvent::Kind::Swipe;
    event.duration = kSwipeSeconds;
    // Both ends start at the centre and a case replaces just the axis that moves: Left on 1024x768
    // runs from (768, 384) to (256, 384).
    event.x0 = event.x1 = w / 2;
    event.y0 = event.y1 = h / 2;
    switch (direction) {
    case Direction::Left:
        event.x0 = w * 0.75f;
        event.x1 = w * 0.25f;
        break;
    case Direction::Right:
        event.x0 = w * 0.25f;
        event.x1 = w * 0.75f;
        break;
    case Direction::Up:
        event.y0 = h * 0.75f;
        event.y1 = h * 0.25f;
        break;
    case Direction::Down:
        event.y0 = h * 0.25f;
        event.y1 = h * 0.75f;
        break;
    }
    return event;
}

std::vector<PlayEvent> ViewGestures::shake() {
    // Neighbouring samples differ by 2.5 along x, and the last returns to rest one second after
    // the first.
    const double tilts[] = {0.0, kShakeTilt, 0.0, -kShakeTilt, 0.0};
    std::vector<PlayEvent> samples;
    for (int i = 0; i < 5; ++i) {
        PlayEvent event;
        event.kind = PlayEvent::Kind::Accel;
        event.time = i * kShakeStepSeconds;
        event.x = tilts[i];
        event.y = -1.0;
        samples.push_back(event);
    }
    return samples;
}

PlayEvent ViewGestures::touch(engine::TouchPhase phase, float x, float y, bool mirrored,
                              int surfaceWidth, int surfaceHeight) {
    PlayEvent event;
    event.kind = PlayEvent::Kind::Touch;
    event.phase = phase;
    event.fingers.push_back({1, x, y});
    // Mirrors pixel indexes, hence the -1: on a width of 1024, x = 0 gives 1023, still on the
    // surface.
    if (mirrored)
        event.fingers.push_back({2, static_cast<float>(surfaceWidth - 1) - x,
                                 static_cast<float>(surfaceHeight - 1) - y});
    return event;
}

} // namespace vorlen::tools
