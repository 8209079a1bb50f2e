#pragma once

// A layer that fills its content rectangle with one colour (alpha included) and then draws its
// children. Like scenes, layers are positioned by their lower-left corner. The colour's red,
// green and blue are the node's colour, its alpha the node's opacity.
//
// The touch switch is stored state only: the layer has no touch handlers, so switching touches on
// never makes it take or consume touches meant for other delegates. With the accelerometer
// switch on, the layer is registered with the director's accelerometer while it is on stage
// (from onEnter, or from the switch while running, until onExit or the switch goes off) and
// receives every sample through didAccelerate.

#include "engine/input/Accelerometer.h"
#include "engine/scene/Node.h"

namespace vorlen::engine {

class LayerColor : public Node, public AccelerometerDelegate {
public:
    // An autoreleased layer of that colour, the size of the window.
    static LayerColor* create(const Color4B& color);
    // ... or of a given size.
    static LayerColor* create(const Color4B& color, const Size& size);
    virtual bool initWithColor(const Color4B& color, const Size& size);
    bool init() override;

    Color4B getColor4B() const;

    // Off at creation.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Off at creation.
    virtual void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return m_accelerometerEnabled; }
    // Called with every accelerometer sample while the switch is on and the layer is on stage.
    // The plain layer does nothing.
    void didAccelerate(const Acceleration& acceleration) override;

    void onEnter() override;
    void onExit() override;
    // Fills the content rectangle with the colour (alpha included), then the children draw.
    void draw(Renderer* renderer, const Affine& nodeToWorld) override;

private:
    bool m_touchEnabled = false;
    bool m_accelerometerEnabled = false;
};

} // namespace vorlen::engine
