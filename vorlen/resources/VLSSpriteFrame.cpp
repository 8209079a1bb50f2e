/*
 * Ties a frame named in the project to the engine's frame object. The constructor copies the
 * identifying fields, leaving defaults for absent codes, and the engine frame is set later,
 * replaced or cleared through the one setter.
 */
#include "vorlen/resources/VLSSpriteFrame.h"

#include "engine/scene/SpriteFrame.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

namespace vorlen {

VLSSpriteFrame::VLSSpriteFrame(VLSCodeDictionary* properties, VLSSpriteSheetHolder* sheet)
    : m_sheet(sheet) {
    if (!properties)
        return;
    if (auto* number = properties->numberFor(kPropertyNumber))
        m_number = number->getUnsignedInteger();
    if (auto* name = properties->stringFor(kPropertyName))
        m_name = name->getString();
    if (auto* key = properties->stringFor(kPropertyFrameKey))
        m_frameKey = key->getString();
}

VLSSpriteFrame::~VLSSpriteFrame() = default;

void VLSSpriteFrame::setCCSpriteFrame(engine::SpriteFrame* frame) {
    m_frame.reset(frame);
}

} // namespace vorlen
