/*
 * Sets up a layer filled with one colour, splitting the RGBA value into the node's colour and
 * opacity and joining them again on reading. Both factories and init() end in initWithColor(),
 * which holds the whole set-up.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"

#include <new>

namespace vorlen::engine {

LayerColor* LayerColor::create(const Color4B& color) {
    return create(color, Director::shared().getWinSize());
}

LayerColor* LayerColor::create(const Color4B& color, const Size& size) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, size)) {
        layer->autorelease();
        return layer;
    }
    if (layer)
        layer->release();
    return nullptr;
}

// Alpha 0 makes the default layer fully transparent until its opacity is raised.
bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0), Director::shared().getWinSize());
}

bool LayerColor::initWithColor(const Color4B& color, const Size& size) {
    // The base set-up comes first, so it cannot overwrite the values set below.
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    m_color = Color3B(color.r, color.g, color.b);
    m_opacity = color.a;
    return true;
}

Color4B LayerColor::getColor4B() const {
    return {m_color.r, m_color.g, m_color.b, m_opacity};
}

void LayerColor::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
}

void LayerColor::setAccelerometerEnabled(bool enabled) {
    m_accelerometerEnabled = enabled;
}

void LayerColor::didAccelerate(double, double, double, double) {}

} // namespace vorlen::engine
