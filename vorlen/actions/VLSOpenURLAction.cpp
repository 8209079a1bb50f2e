#include "vorlen/actions/VLSOpenURLAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/player/VLSUtil.h"

namespace vorlen {

VLSOpenURLAction::VLSOpenURLAction(VLSCodeDictionary* properties) : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSOpenURLAction::initWithProperties(properties);
}

VLSOpenURLAction::~VLSOpenURLAction() = default;

VLS_DEFINE_CLASS_NAME(VLSOpenURLAction)

bool VLSOpenURLAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (auto* text = properties->stringFor(kPropertyAddress))
        m_address = text->getString();
    return true;
}

unsigned VLSOpenURLAction::getActionType() const {
    return kActionTypeGeneral;
}

void VLSOpenURLAction::actionCall() {
    // Decision: an empty address (the default) names nothing to open, so the host is not
    // asked to show an empty web view.
    if (m_address.empty())
        return;
    VLSUtil::sharedUtil()->openURL(m_address);
}

} // namespace vorlen
