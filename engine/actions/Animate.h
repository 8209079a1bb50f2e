#pragma once

// Steps a node through the frames of an animation. With n frames played L times (the
// animation's loops), progress t shows frame ⌊t·n·L⌋ mod n (the last frame at t = 1); with one
// loop that is frame ⌊t·n⌋. The node must offer FrameDisplay (a sprite); on any other
// node the action only runs its time. When the animation's restore flag is set, stopping the run
// shows again the frame the node showed at the start. The duration is the animation's
// (frames × delay per unit × loops) and may be replaced with setDuration. No reverse.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace vorlen::engine {

class Animation;
class FrameDisplay;
class Object;

class Animate : public ActionInterval {
public:
    // Null when there is no animation.
    static Animate* create(Animation* animation);
    ~Animate() override;
    virtual bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return m_animation.get(); }
    // Index of the frame last shown in this run; -1 before the first.
    int getCurrentFrameIndex() const { return m_currentFrame; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Ref<Animation> m_animation;
    FrameDisplay* m_display = nullptr;
    Ref<Object> m_originalFrame;
    int m_currentFrame = -1;
};

} // namespace vorlen::engine
