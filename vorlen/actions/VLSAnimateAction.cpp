/*
 * Builds the engine action that steps a graphic group through its sprite sheet, and remembers a
 * frame index so that the group can be put back. The target group is asked for again in each
 * method and not kept here, so without one, building gives null and saving and restoring do
 * nothing.
 */
#include "vorlen/actions/VLSAnimateAction.h"

#include "vorlen/actions/VLSCCAnimateChildren.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/resources/VLSSpriteSheetHolder.h"

namespace vorlen {

VLSAnimateAction::VLSAnimateAction(VLSCodeDictionary* properties)
    : VLSIntervalGraphicAction(nullptr) {
    // The base constructor gets null because this class's members are initialised after it;
    // reading here lets the values read replace the defaults.
    if (properties)
        VLSAnimateAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSAnimateAction)

unsigned VLSAnimateAction::getActionType() const {
    return kActionTypeAnimate;
}

bool VLSAnimateAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSIntervalGraphicAction::initWithProperties(properties);
    m_fitToDuration = readBoolean(properties, kPropertyFitToDuration, m_fitToDuration);
    m_frameInterval = readFloat(properties, kPropertyFrameInterval, m_frameInterval);
    return true;
}

engine::FiniteTimeAction* VLSAnimateAction::makeGraphicCCAction(bool /*universal*/,
                                                                float /*scale*/) {
    VLSGraphicGroup* group = getTargetGroup();
    if (!group)
        return nullptr;
    VLSSpriteSheetHolder* sheet = group->getFirstSpriteSheetHolder();
    if (!sheet)
        return nullptr;
    const auto frameCount = static_cast<std::uint32_t>(sheet->getFrames(true).size());
    if (m_fitToDuration)
        return VLSCCAnimateChildren::actionWithDuration(m_duration, frameCount, group);
    // With the default interval of 0.1 and a duration of 1 second there are about ten steps, so a
    // sheet of 4 frames goes round two and a half times.
    return VLSCCAnimateChildren::actionWithDuration(m_duration, frameCount, group, m_frameInterval);
}

void VLSAnimateAction::saveNodeState() {
    if (VLSGraphicGroup* group = getTargetGroup())
        m_savedFrameIndex = group->getCurrentFrameIndex();
}

void VLSAnimateAction::restoreNodeState() {
    if (VLSGraphicGroup* group = getTargetGroup()) {
        // Without an earlier save the index is 0, the first frame.
        group->setCurrentFrameIndex(m_savedFrameIndex);
        group->updateChildSpriteFrames();
    }
}

} // namespace vorlen
