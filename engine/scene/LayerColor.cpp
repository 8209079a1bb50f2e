/*
 * Fills a rectangle with one colour and ties accelerometer delivery to the layer's time on stage.
 * The colour lives in the inherited colour and opacity fields, so the node's own setters change
 * what is drawn. Registration needs both the switch and a running layer: the switch covers changes
 * made on stage, the enter and exit notices the rest.
 */
#include "engine/scene/LayerColor.h"

#include "engine/base/Autoreleased.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace vorlen::engine {

LayerColor* LayerColor::create(const Color4B& color) {
    return create(color, Director::shared().getWinSize());
}

LayerColor* LayerColor::create(const Color4B& color, const Size& size) {
    return makeAutoreleased<LayerColor>(
        [&](LayerColor& layer) { return layer.initWithColor(color, size); });
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0), Director::shared().getWinSize());
}

bool LayerColor::initWithColor(const Color4B& color, const Size& size) {
    if (!Node::init())
        return false;
    // The position then places the corner, while the centre anchor set next remains the pivot for
    // scale and rotation.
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
    if (enabled == m_accelerometerEnabled)
        return;
    m_accelerometerEnabled = enabled;
    // Off stage only the flag changes; onEnter registers the layer later if it is still set.
    if (!isRunning())
        return;
    Accelerometer& accelerometer = Director::shared().getAccelerometer();
    if (enabled)
        accelerometer.addDelegate(this);
    else
        accelerometer.removeDelegate(this);
}

void LayerColor::didAccelerate(const Acceleration&) {}

void LayerColor::onEnter() {
    Node::onEnter();
    if (m_accelerometerEnabled)
        Director::shared().getAccelerometer().addDelegate(this);
}

void LayerColor::onExit() {
    if (m_accelerometerEnabled)
        Director::shared().getAccelerometer().removeDelegate(this);
    Node::onExit();
}

void LayerColor::draw(Renderer* renderer, const Affine& nodeToWorld) {
    if (!renderer)
        return;
    // The colour is scaled by its alpha: pure red with opacity 51 gives a = 0.2 and is drawn as
    // (0.2, 0, 0, 0.2).
    const float a = m_opacity / 255.0f;
    const Color4F premultiplied(m_color.r / 255.0f * a, m_color.g / 255.0f * a,
                                m_color.b / 255.0f * a, a);
    renderer->drawSolidRect(Rect(0.0f, 0.0f, m_contentSize.width, m_contentSize.height),
                            nodeToWorld, premultiplied);
}

} // namespace vorlen::engine
