#pragma once

// What a node that shows one frame of a frame animation at a time offers to the animate action:
// the frame it shows and a way to show another. Sprites implement it; frames are engine objects
// (the sprite frame values of the sprite layer).

namespace vorlen::engine {

class Object;

class FrameDisplay {
public:
    virtual ~FrameDisplay() = default;
    virtual Object* getDisplayedFrame() const = 0;
    virtual void setDisplayedFrame(Object* frame) = 0;
};

} // namespace vorlen::engine
