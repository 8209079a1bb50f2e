#include "vorlen/player/VLSDevice.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

#include <cmath>
#include <vector>

namespace vorlen {

VLSDevice::VLSDevice(VLSCodeDictionary* properties) {
    initWithProperties(properties);
}

VLSDevice::VLSDevice(std::string name, const engine::Size& size)
    : m_name(std::move(name)), m_size(size) {}

VLSDevice::VLSDevice(const VLSDevice& other) = default;

VLSDevice::~VLSDevice() = default;

VLS_DEFINE_CLASS_NAME(VLSDevice)

bool VLSDevice::initWithProperties(VLSCodeDictionary* properties) {
    m_error.clear();
    if (!properties) {
        m_error = "no device dictionary";
        return false;
    }
    if (VLSObject* value = properties->getObjectForKey(kPropertyName)) {
        auto* text = dynamic_cast<VLSString*>(value);
        if (!text) {
            m_error = "name (101) is not a string";
            return false;
        }
        m_name = text->getString();
    }
    if (VLSObject* value = properties->getObjectForKey(kPropertyCandidate)) {
        auto* number = dynamic_cast<VLSNumber*>(value);
        if (!number) {
            m_error = "candidate flag (102) is not a boolean";
            return false;
        }
        m_candidate = number->getBoolean();
    }
    if (VLSObject* value = properties->getObjectForKey(kPropertySize)) {
        auto* text = dynamic_cast<VLSString*>(value);
        if (!text) {
            m_error = "size (103) is not a \"width,height\" string";
            return false;
        }
        // Two numbers are needed: the list reader gives 0 for what is missing, which would
        // silently make a device of no size.
        std::vector<double> numbers;
        text->getDoubles(numbers);
        const VLSSize size = text->getSizeValue();
        if (numbers.size() < 2 || !std::isfinite(size.width) || !std::isfinite(size.height) ||
            size.width < 0.0f || size.height < 0.0f) {
            m_error = "size (103) \"" + text->getString() + "\" is not \"width,height\"";
            return false;
        }
        m_size = engine::Size(size.width, size.height);
    }
    return true;
}

} // namespace vorlen
