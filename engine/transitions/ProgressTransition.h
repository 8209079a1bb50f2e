#pragma once

// Base of the engine's transition pictures. A transition only describes how the two scenes look
// at its current progress; it never changes the scenes' own properties, so the pages' nodes,
// their bindings and any action running on the scenes are left alone. A renderer composes the
// outgoing and the incoming scene from what these getters answer.
//
// Progress: linear, 0 from the moment the transition comes on stage, then elapsed / duration from
// its own progress action (which starts with the transition's timer, so in a director run it
// equals TransitionScene::getProgress frame by frame), 1 once the transition has completed.
// updateProgress shows any progress at once (a still picture, a test), on stage or not, until
// the next step of the progress action. Every getter of a subclass answers for
// the current progress with the transition's ease, if any, already applied.
//
// Looks: each scene gets an offset (points, added to its position), a scale and a rotation
// (degrees, clockwise) about the window centre, an opacity (0..1) and whether it is shown at all.
// Families that cut a scene into tiles, strips or sectors, or fold it, add their own getters.

#include "engine/base/Geometry.h"
#include "engine/transitions/TransitionScene.h"

namespace vorlen::engine {

// The window edge a scene comes in from.
enum class SceneEdge { Bottom, Left, Right, Top };

// Where a scene lies when it is a whole window beyond `edge`: (0, -h), (-w, 0), (w, 0), (0, h).
Vec2 offsetBeyondEdge(SceneEdge edge, const Size& window);

class ProgressTransition : public TransitionScene {
public:
    struct SceneLook {
        Vec2 offset;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float rotation = 0.0f;
        float opacity = 1.0f;
        bool visible = true;

        bool operator==(const SceneLook& o) const = default;
    };

    // The transition type code that selected this transition (see TransitionFactory), or -1.
    int getTypeCode() const { return m_typeCode; }
    void setTypeCode(int code) { m_typeCode = code; }

    // Linear progress 0..1 (see above).
    float getProgress() const;
    // Shows progress p (held to 0..1); called by the transition's progress action each frame.
    virtual void updateProgress(float p);

    virtual SceneLook getInLook() const { return {}; }
    virtual SceneLook getOutLook() const { return {}; }

    // The window size the transition was made for (its own content size).
    Size getWindowSize() const { return getContentSize(); }

    void onEnter() override;

protected:
    float m_progress = 0.0f;
    int m_typeCode = -1;
};

} // namespace vorlen::engine
