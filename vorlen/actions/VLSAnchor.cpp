/*
 * Reads one bezier path point from a property dictionary; a point or share the dictionary lacks
 * keeps its current value, so the defaults survive a partial dictionary.
 */
#include "vorlen/actions/VLSAnchor.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSGeometry.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

namespace vorlen {

namespace {

// Writes out only when the code yields a string, component by component from VLSPoint to the
// engine's vector.
void readPoint(VLSCodeDictionary* properties, std::uint32_t code, engine::Vec2& out) {
    if (auto* s = properties->stringFor(code)) {
        const VLSPoint p = s->getPointValue();
        out = {p.x, p.y};
    }
}

} // namespace

bool VLSAnchor::initWithProperties(VLSCodeDictionary* properties) {
    if (!properties)
        return false;
    readPoint(properties, kPropertyPosition, m_position);
    readPoint(properties, kPropertyBackHandle, m_backHandle);
    readPoint(properties, kPropertyFrontHandle, m_frontHandle);
    if (auto* n = properties->numberFor(kPropertyShare))
        m_share = n->getFloat();
    return true;
}

} // namespace vorlen
