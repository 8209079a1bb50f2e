#include "vorlen/actions/VLSRotationAction.h"

#include "engine/scene/Node.h"
#include "vorlen/actions/VLSCCRotateBy.h"
#include "vorlen/actions/VLSCCRotateTo.h"

namespace vorlen {

VLSRotationAction::VLSRotationAction(VLSCodeDictionary* properties)
    : VLSIntervalGraphicAction(nullptr) {
    if (properties)
        VLSRotationAction::initWithProperties(properties);
}

const std::string& VLSRotationAction::className() {
    static const std::string* name = new std::string("VLSRotationAction");
    return *name;
}

const std::string& VLSRotationAction::getClassName() const {
    return className();
}

unsigned VLSRotationAction::getActionType() const {
    return kActionTypeRotation;
}

bool VLSRotationAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSIntervalGraphicAction::initWithProperties(properties);
    m_value = readFloat(properties, kPropertyValue, m_value);
    return true;
}

engine::FiniteTimeAction* VLSRotationAction::makeGraphicCCAction(bool /*universal*/,
                                                                 float /*scale*/) {
    if (m_relative)
        return VLSCCRotateBy::create(m_duration, m_value);
    return VLSCCRotateTo::create(m_duration, m_value);
}

void VLSRotationAction::saveNodeState() {
    if (engine::Node* node = getTargetNode())
        m_savedValue = node->getRotation();
}

void VLSRotationAction::restoreNodeState() {
    if (engine::Node* node = getTargetNode())
        node->setRotation(m_savedValue);
}

} // namespace vorlen
