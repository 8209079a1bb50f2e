#pragma once

// A layer that fills its content rectangle with one colour (alpha included) and then draws its
// children. Like scenes, layers are positioned by their lower-left corner. The colour's red,
// green and blue are the node's colour, its alpha the node's opacity.
//
// Touch and accelerometer switches are stored state: the layer itself has no touch handlers, so
// switching touches on never makes it take touches meant for other delegates; input helpers
// read isAccelerometerEnabled() to decide whom to give samples.

#include "engine/Node.h"

namespace vorlen::engine {

class LayerColor : public Node {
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
    // Called with every accelerometer sample while the accelerometer switch is on (x, y, z in
    // units of g, timestamp in seconds of the engine clock). The plain layer does nothing.
    virtual void didAccelerate(double x, double y, double z, double timestamp);

private:
    bool m_touchEnabled = false;
    bool m_accelerometerEnabled = false;
};

} // namespace vorlen::engine
