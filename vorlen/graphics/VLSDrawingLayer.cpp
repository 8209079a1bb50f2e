/*
 * Turns stroke, pen and clear requests into calls on a canvas node, checking begin and drag points
 * and pen widths first. A stroke runs through beginDrawing, drag and endDrawing, and beginDrawing
 * rearms the flag that limits acceptPoint to one log line per stroke. Background colour and
 * initial pen width are stored here and passed on when the canvas is made, while the current pen
 * lives in the canvas alone. Canvas calls go through getCCDrawingLayer; when it gives null,
 * strokes and pen changes do nothing.
 */
#include "vorlen/graphics/VLSDrawingLayer.h"

#include "engine/system/Log.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSCCDrawingLayer.h"
#include "vorlen/graphics/VLSCCNode.h"
#include "vorlen/graphics/VLSResourceGraph.h"
#include "vorlen/graphics/VLSSymbol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vorlen {

namespace {

float toUnit(std::uint8_t byte) {
    return static_cast<float>(byte) / 255.0f;
}

// For example 0.5 gives 127.5 and is stored as 127, while 1.2 gives 306 and is held at 255.
std::uint8_t toByte(float unit) {
    // Truncated, as the pen colour is answered; out-of-range values stay inside a byte.
    return static_cast<std::uint8_t>(std::clamp(unit * 255.0f, 0.0f, 255.0f));
}

// "%g" of a float, for log lines.
std::string number(float value) {
    // %g writes six significant digits at most, as in -1.17549e-38, so 32 bytes hold any float.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

VLSDrawingLayer::VLSDrawingLayer(VLSCodeDictionary* properties) : VLSGraphicGroup(nullptr) {
    if (properties)
        VLSDrawingLayer::initWithProperties(properties);
}

VLSDrawingLayer::~VLSDrawingLayer() = default;

VLS_DEFINE_CLASS_NAME(VLSDrawingLayer)

bool VLSDrawingLayer::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSGraphicGroup::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    // A missing property leaves its member as it was, so on a new layer the defaults stand: opaque
    // white, width 0, no following.
    if (auto* s = properties->stringFor(kPropertyBackgroundColor))
        m_backgroundColor = s->getColorValue();
    if (auto* n = properties->numberFor(kPropertyInitialPenWidth))
        m_initialPenWidth = n->getInteger();
    if (auto* n = properties->numberFor(kPropertyFollowHeldGraphic))
        m_followHeldGraphic = n->getBoolean();
    return true;
}

VLSResource* VLSDrawingLayer::replicate(VLSResource* target) {
    VLSResource* copy = VLSGraphicGroup::replicate(target ? target : newReplicaTarget());
    // Only the settings are copied here; strokes and the current pen belong to the canvas and are
    // left behind.
    if (auto* layer = dynamic_cast<VLSDrawingLayer*>(copy)) {
        layer->m_backgroundColor = m_backgroundColor;
        layer->m_initialPenWidth = m_initialPenWidth;
        layer->m_followHeldGraphic = m_followHeldGraphic;
    }
    return copy;
}

engine::Node* VLSDrawingLayer::createNode() {
    if (!m_node) {
        // Decision: the board is the layer's own size in points. Scaling it by the stored scale
        // as well would scale it twice (the node itself is scaled), so a scaled layer's board
        // would spill beyond its touch body.
        const engine::Color4F background(toUnit(m_backgroundColor.r), toUnit(m_backgroundColor.g),
                                         toUnit(m_backgroundColor.b), toUnit(m_backgroundColor.a));
        m_node.reset(VLSCCDrawingLayer::create(background, m_size, m_initialPenWidth, this));
        // The plain node made below fills m_node, so the canvas is not tried again while that node
        // stays. The cast in getCCDrawingLayer then gives null, which turns strokes and pen
        // changes into no-ops.
        if (!m_node) {
            VLSSymbol* symbol = getParentSymbol();
            // Resources are logged counting from 1: index 4 appears as resource 5, and 0 means the
            // layer has no index.
            engine::log("%s: resource %ld (%s): a board of %g x %g points cannot be made; the "
                        "layer takes no strokes",
                        symbol ? VLSResourceGraph::fileOf(symbol).c_str() : "project",
                        getIndex() == kNoIndex ? 0L : static_cast<long>(getIndex()) + 1,
                        getClassName().c_str(), static_cast<double>(m_size.width),
                        static_cast<double>(m_size.height));
            // A plain node still shows the layer's children.
            m_node.reset(VLSCCNode::create(this));
        }
    }
    return VLSGraphicGroup::createNode();
}

bool VLSDrawingLayer::initNode() {
    const bool done = VLSGraphicGroup::initNode();
    // The board is cleared whatever the group's init returned; that result is still the one passed
    // on.
    resetBoard();
    return done;
}

VLSCCDrawingLayer* VLSDrawingLayer::getCCDrawingLayer() {
    // The cast gives null when a plain node took the canvas's place, so callers must check the
    // result.
    return dynamic_cast<VLSCCDrawingLayer*>(getNode());
}

void VLSDrawingLayer::logProblem(const std::string& problem) {
    VLSSymbol* symbol = getParentSymbol();
    engine::log("%s: resource %ld (%s): %s",
                symbol ? VLSResourceGraph::fileOf(symbol).c_str() : "project",
                getIndex() == kNoIndex ? 0L : static_cast<long>(getIndex()) + 1,
                getClassName().c_str(), problem.c_str());
}

bool VLSDrawingLayer::acceptPoint(engine::Vec2& point) {
    // Tested before the clamp because std::clamp lets NaN through. Infinite values are dropped
    // here too, not pulled to the edge.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        if (!m_strokeLogged)
            logProblem("a stroke point is not a number; it is dropped");
        m_strokeLogged = true;
        return false;
    }
    // The reach is a multiple of the board's size on each side: were it 2, a board 300 wide would
    // take x from -600 to 900. std::clamp needs its low bound not above its high one, which holds
    // while size and reach are not negative.
    const float reachX = m_size.width * kVLSDrawingPointReach;
    const float reachY = m_size.height * kVLSDrawingPointReach;
    const engine::Vec2 clamped(std::clamp(point.x, -reachX, m_size.width + reachX),
                               std::clamp(point.y, -reachY, m_size.height + reachY));
    if (!(clamped == point)) {
        if (!m_strokeLogged)
            logProblem("a stroke point at " + number(point.x) + "," + number(point.y) +
                       " lies far outside the board; it is clamped to " + number(clamped.x) + "," +
                       number(clamped.y));
        // Dropped and clamped points share this flag, so a stroke with both kinds logs only the
        // first.
        m_strokeLogged = true;
        point = clamped;
    }
    return true;
}

void VLSDrawingLayer::beginDrawing(const engine::Vec2& point) {
    // Must come before acceptPoint, or a problem in the previous stroke would silence the log for
    // this stroke's first point.
    m_strokeLogged = false;
    engine::Vec2 p = point;
    if (!acceptPoint(p))
        return;
    if (VLSCCDrawingLayer* canvas = getCCDrawingLayer())
        canvas->startLine(p);
}

void VLSDrawingLayer::drag(const engine::Vec2& point) {
    // acceptPoint may change the point in place, so it works on a copy of the caller's.
    engine::Vec2 p = point;
    if (!acceptPoint(p))
        return;
    if (VLSCCDrawingLayer* canvas = getCCDrawingLayer())
        canvas->movePoint(p);
}

void VLSDrawingLayer::endDrawing(const engine::Vec2& point) {
    if (VLSCCDrawingLayer* canvas = getCCDrawingLayer())
        canvas->endLine(point);
}

void VLSDrawingLayer::undoDrawing() {}

void VLSDrawingLayer::redoDrawing() {}

void VLSDrawingLayer::resetBoard() {
    if (VLSCCDrawingLayer* canvas = getCCDrawingLayer())
        canvas->resetTexture();
}

int VLSDrawingLayer::getPenWidth() {
    VLSCCDrawingLayer* canvas = getCCDrawingLayer();
    return canvas ? static_cast<int>(canvas->getPenWidth()) : 0;
}

void VLSDrawingLayer::setPenWidth(float width) {
    VLSCCDrawingLayer* canvas = getCCDrawingLayer();
    // Without a canvas the width is dropped, not kept for later.
    if (!canvas)
        return;
    // NaN has to be caught first: the clamp below would return it unchanged and it would reach the
    // canvas. Infinite widths go on and are clamped to the nearer limit.
    if (std::isnan(width)) {
        logProblem("a pen width that is not a number is ignored");
        return;
    }
    const float clamped = std::clamp(width, kVLSPenWidthMin, kVLSPenWidthMax);
    if (clamped != width)
        logProblem("pen width " + number(width) + " is outside " + number(kVLSPenWidthMin) +
                   " to " + number(kVLSPenWidthMax) + "; " + number(clamped) + " is used");
    canvas->setPenWidth(clamped);
}

VLSColor4B VLSDrawingLayer::getPenColor() {
    VLSCCDrawingLayer* canvas = getCCDrawingLayer();
    if (!canvas)
        return {};
    const engine::Color4F& c = canvas->getPenColor();
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

void VLSDrawingLayer::setPenColor(const VLSColor4B& color) {
    if (VLSCCDrawingLayer* canvas = getCCDrawingLayer())
        canvas->setPenColor({toUnit(color.r), toUnit(color.g), toUnit(color.b), toUnit(color.a)});
}

} // namespace vorlen
