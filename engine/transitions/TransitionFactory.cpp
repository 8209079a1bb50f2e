/*
 * Turns a numeric type code into the scene to put on stage. create checks its input, lets make
 * choose the class and its settings, then stamps the code on the result. When no animation applies
 * it hands back the incoming scene itself, so the change still happens, only without a picture.
 */
#include "engine/transitions/TransitionFactory.h"

#include "engine/transitions/CrossFadeTransition.h"
#include "engine/transitions/FadeColorTransition.h"
#include "engine/transitions/FlipTransition.h"
#include "engine/transitions/JumpZoomTransition.h"
#include "engine/transitions/MoveInTransition.h"
#include "engine/transitions/PageTurnTransition.h"
#include "engine/transitions/RadialWipeTransition.h"
#include "engine/transitions/RotateZoomTransition.h"
#include "engine/transitions/ShrinkGrowTransition.h"
#include "engine/transitions/SlideInTransition.h"
#include "engine/transitions/SplitTransition.h"
#include "engine/transitions/TileFadeTransition.h"
#include "engine/transitions/TurnOffTilesTransition.h"

namespace vorlen::engine {

namespace {

// Maps each code to a class and its direction, axis or cut. Callers know these pictures only by
// number, so renumbering a case changes what an existing code plays. Returns null for a code with
// no case, which create handles.
ProgressTransition* make(unsigned type, float d, Scene* in) {
    using Axis = FlipTransition::Axis;
    using Sweep = TileFadeTransition::Sweep;
    switch (type) {
    case 2:
        return FadeColorTransition::create(d, in, Color3B(0, 0, 0));
    case 3:
        return CrossFadeTransition::create(d, in);
    // Codes 4 to 7 name each sweep outright rather than casting the code, so reordering the enum
    // can't change what they play.
    case 4:
        return TileFadeTransition::create(d, in, Sweep::TowardBottomLeft);
    case 5:
        return TileFadeTransition::create(d, in, Sweep::RowsDown);
    case 6:
        return TileFadeTransition::create(d, in, Sweep::TowardTopRight);
    case 7:
        return TileFadeTransition::create(d, in, Sweep::RowsUp);
    // Codes 8 to 10 flip at constant size; 28 to 30 repeat the same axes in the same order with
    // zoom on.
    case 8:
        return FlipTransition::create(d, in, Axis::Diagonal, false);
    case 9:
        return FlipTransition::create(d, in, Axis::Horizontal, false);
    case 10:
        return FlipTransition::create(d, in, Axis::Vertical, false);
    case 11:
        return JumpZoomTransition::create(d, in);
    // Codes 12 to 15 take the edges in the order bottom, left, right, top; the slides at 21 to 24
    // follow the same order.
    case 12:
        return MoveInTransition::create(d, in, SceneEdge::Bottom);
    case 13:
        return MoveInTransition::create(d, in, SceneEdge::Left);
    case 14:
        return MoveInTransition::create(d, in, SceneEdge::Right);
    case 15:
        return MoveInTransition::create(d, in, SceneEdge::Top);
    // The lower code is the backwards turn, the higher one the forward turn.
    case 16:
        return PageTurnTransition::create(d, in, true);
    case 17:
        return PageTurnTransition::create(d, in, false);
    case 18:
        return RadialWipeTransition::create(d, in);
    case 19:
        return RotateZoomTransition::create(d, in);
    case 20:
        return ShrinkGrowTransition::create(d, in);
    case 21:
        return SlideInTransition::create(d, in, SceneEdge::Bottom);
    case 22:
        return SlideInTransition::create(d, in, SceneEdge::Left);
    case 23:
        return SlideInTransition::create(d, in, SceneEdge::Right);
    case 24:
        return SlideInTransition::create(d, in, SceneEdge::Top);
    case 25:
        return SplitTransition::create(d, in, SplitTransition::Cut::Columns);
    case 26:
        return SplitTransition::create(d, in, SplitTransition::Cut::Rows);
    case 27:
        return TurnOffTilesTransition::create(d, in);
    case 28:
        return FlipTransition::create(d, in, Axis::Diagonal, true);
    case 29:
        return FlipTransition::create(d, in, Axis::Horizontal, true);
    case 30:
        return FlipTransition::create(d, in, Axis::Vertical, true);
    default:
        return nullptr;
    }
}

} // namespace

// Both bounds are inclusive. When adding a code, extend this range as well as the switch in make,
// because create tests the range first and never reaches make for a code outside it.
bool TransitionFactory::isAnimatedType(unsigned type) {
    return type >= kFirstAnimatedType && type <= kLastAnimatedType;
}

// The result is either a transition or inScene itself, so a caller can't assume it is a
// ProgressTransition. Null comes back for a null inScene.
Scene* TransitionFactory::create(unsigned type, float duration, Scene* inScene) {
    if (!inScene)
        return nullptr;
    // Negating the comparison rejects a NaN duration along with zero and negative ones.
    if (!isAnimatedType(type) || !(duration > 0.0f))
        return inScene;
    ProgressTransition* transition = make(type, duration, inScene);
    // Catches a code that is within the range but has no case in make.
    if (!transition)
        return inScene;
    // Reached only with a real transition, so a plain inScene is never stamped with a code.
    transition->setTypeCode(static_cast<int>(type));
    return transition;
}

} // namespace vorlen::engine
