#include "vorlen/player/VLSDevice.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

#include <cmath>

namespace vorlen {

VLSDevice::VLSDevice(VLSCodeDictionary* properties) {
    // The result is dropped here, so getError() is the only sign of a refusal. During construction
    // the call runs this class's version, even for a subclass.
    initWithProperties(properties);
}

VLSDevice::VLSDevice(std::string name, const engine::Size& size)
    : m_name(std::move(name)), m_size(size) {}

VLSDevice::VLSDevice(const VLSDevice& other) = default;

VLSDevice::~VLSDevice() = default;

VLS_DEFINE_CLASS_NAME(VLSDevice)

bool VLSDevice::initWithProperties(VLSCodeDictionary* properties) {
    m_error.clear();
    m_ignored.clear();
    if (!properties) {
        m_error = "no device dictionary";
        return false;
    }
    // A value of the wrong kind is read as absent: the device keeps what it had.
    auto ignore = [this](std::string what) {
        if (m_ignored.empty())
            m_ignored = std::move(what);
    };
    if (VLSObject* value = properties->getObjectForKey(kPropertyName)) {
        if (auto* text = dynamic_cast<VLSString*>(value))
            m_name = text->getString();
        else
            ignore("name (101) is not a string");
    }
    if (VLSObject* value = properties->getObjectForKey(kPropertyCandidate)) {
        if (auto* number = dynamic_cast<VLSNumber*>(value))
            m_candidate = number->getBoolean();
        else
            ignore("candidate flag (102) is not a boolean");
    }
    if (VLSObject* value = properties->getObjectForKey(kPropertySize)) {
        if (auto* text = dynamic_cast<VLSString*>(value)) {
            // The list reader gives 0 x 0 for a text without two numbers.
            const VLSSize size = text->getSizeValue();
            // Decision: a size that is not finite or is negative would give infinite or
            // mirrored scales to every page; it is ignored like a value of the wrong kind.
            if (std::isfinite(size.width) && std::isfinite(size.height) && size.width >= 0.0f &&
                size.height >= 0.0f)
                m_size = engine::Size(size.width, size.height);
            else
                ignore("size (103) \"" + text->getString() + "\" is not a usable size");
        } else {
            ignore("size (103) is not a \"width,height\" string");
        }
    }
    return true;
}

} // namespace vorlen
