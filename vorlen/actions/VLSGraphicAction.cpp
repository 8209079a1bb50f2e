/*
 * Supplies the neutral defaults and shared helpers that concrete graphic actions build on. The
 * hooks for notifications, preview state and stand-alone engine actions do nothing or return null
 * until a subclass overrides them. Settings arrive through initWithProperties, which subclasses
 * can extend with the read functions; each of those hands back the caller's fallback when the
 * dictionary or the code is missing. At run time a subclass goes from the target graphic to its
 * node or group, and gets null when there is no such target.
 */
#include "vorlen/actions/VLSGraphicAction.h"

#include "engine/scene/Node.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSGeometry.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/scripts/VLSExpression.h"

namespace vorlen {

// The base is given null so that the codes are read once, by the qualified call in the body.
// During construction a virtual call would not reach a subclass, so a subclass has to read its own
// codes in its own constructor.
VLSGraphicAction::VLSGraphicAction(VLSCodeDictionary* properties) : VLSAction(nullptr) {
    if (properties)
        VLSGraphicAction::initWithProperties(properties);
}

bool VLSGraphicAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSAction::initWithProperties(properties);
    // The present value is passed as the fallback, so a dictionary without this code leaves the
    // flag as it was.
    m_relative = readBoolean(properties, kPropertyRelative, m_relative);
    return true;
}

void VLSGraphicAction::notify(const char* /*message*/) {}

engine::FiniteTimeAction* VLSGraphicAction::universalCCAction(float /*scale*/) {
    return nullptr;
}

void VLSGraphicAction::saveNodeState() {}

void VLSGraphicAction::restoreNodeState() {}

bool VLSGraphicAction::isGraphicAction(const VLSAction* action) {
    if (!action)
        return false;
    // The reported kind decides, not the class: a graphic action that reports another kind gives
    // false.
    switch (action->getActionType()) {
    case kActionTypeMove:
    case kActionTypeScale:
    case kActionTypeRotation:
    case kActionTypeFade:
    case kActionTypeVisibility:
        return true;
    default:
        return false;
    }
}

std::uint32_t VLSGraphicAction::opacityOfPercentage(float percentage) {
    // Decision: the opacity is held to 0..255 instead of keeping the low 8 bits of the
    // unsigned conversion: 120 % would wrap to an opacity of 50, nearly transparent, and a
    // negative percentage converted to an unsigned integer is undefined.
    const float opacity = percentage * 255.0f / 100.0f;
    // Written as a negation so that a NaN, for which this comparison is false, also ends here and
    // does not reach the integer conversion.
    if (!(opacity > 0.0f))
        return 0;
    if (opacity >= 255.0f)
        return 255;
    // Only values between 0 and 255 get here; 50 % gives 127.5 and becomes 127.
    return static_cast<std::uint32_t>(opacity);
}

VLSGraphicGroup* VLSGraphicAction::getTargetGroup() {
    return dynamic_cast<VLSGraphicGroup*>(getTargetGraphic());
}

engine::Node* VLSGraphicAction::getTargetNode() {
    VLSGraphic* target = getTargetGraphic();
    return target ? target->getNode() : nullptr;
}

VLSResource* VLSGraphicAction::getContainerResource(std::uint32_t id) const {
    if (id == kNoIndex)
        return nullptr;
    VLSResourceContainer* container = getActionContainer();
    return container ? container->getResource(id) : nullptr;
}

bool VLSGraphicAction::evaluateExpression(VLSResource* expression, double& value) {
    return VLSExpression::evaluateNumber(expression, getParentSymbol(), value);
}

bool VLSGraphicAction::readBoolean(VLSCodeDictionary* properties, std::uint32_t code,
                                   bool fallback) {
    VLSNumber* n = properties ? properties->numberFor(code) : nullptr;
    return n ? n->getBoolean() : fallback;
}

float VLSGraphicAction::readFloat(VLSCodeDictionary* properties, std::uint32_t code,
                                  float fallback) {
    VLSNumber* n = properties ? properties->numberFor(code) : nullptr;
    return n ? n->getFloat() : fallback;
}

std::int32_t VLSGraphicAction::readInteger(VLSCodeDictionary* properties, std::uint32_t code,
                                           std::int32_t fallback) {
    VLSNumber* n = properties ? properties->numberFor(code) : nullptr;
    return n ? n->getInteger() : fallback;
}

std::uint32_t VLSGraphicAction::readUnsigned(VLSCodeDictionary* properties, std::uint32_t code,
                                             std::uint32_t fallback) {
    VLSNumber* n = properties ? properties->numberFor(code) : nullptr;
    return n ? n->getUnsignedInteger() : fallback;
}

std::uint32_t VLSGraphicAction::readIndex(VLSCodeDictionary* properties, std::uint32_t code,
                                          std::uint32_t fallback) {
    VLSNumber* n = properties ? properties->numberFor(code) : nullptr;
    // 3 in the file gives 2, and 0 gives kNoIndex, for which getContainerResource returns null.
    return n ? VLSNumber::indexWithNumber(n) : fallback;
}

engine::Vec2 VLSGraphicAction::readPoint(VLSCodeDictionary* properties, std::uint32_t code,
                                         const engine::Vec2& fallback) {
    VLSString* s = properties ? properties->stringFor(code) : nullptr;
    // The fallback stands in for a missing string only; text that is present goes to getPointValue
    // whatever it holds.
    if (!s)
        return fallback;
    const VLSPoint p = s->getPointValue();
    return {p.x, p.y};
}

engine::Rect VLSGraphicAction::readRect(VLSCodeDictionary* properties, std::uint32_t code,
                                        const engine::Rect& fallback) {
    VLSString* s = properties ? properties->stringFor(code) : nullptr;
    if (!s)
        return fallback;
    const VLSRect r = s->getRectValue();
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

} // namespace vorlen
