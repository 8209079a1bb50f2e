#include "vorlen/player/VLSDeviceInfo.h"

#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/player/VLSDevice.h"
#include "vorlen/player/VLSPlatform.h"

#include <cmath>

namespace vorlen {

VLSDeviceInfo::VLSDeviceInfo() = default;

VLSDeviceInfo::VLSDeviceInfo(VLSCodeDictionary* properties) : VLSDeviceInfo() {
    initWithProperties(properties);
}

VLSDeviceInfo::VLSDeviceInfo(const VLSDeviceInfo& other)
    : m_mainModelIndex(other.m_mainModelIndex), m_error(other.m_error), m_ignored(other.m_ignored) {
    m_devices.reserve(other.m_devices.size());
    for (const auto& device : other.m_devices) {
        m_devices.push_back(std::make_unique<VLSDevice>(*device));
        if (device.get() == other.m_currentDevice)
            m_currentDevice = m_devices.back().get();
    }
}

VLSDeviceInfo::~VLSDeviceInfo() = default;

VLS_DEFINE_CLASS_NAME(VLSDeviceInfo)

bool VLSDeviceInfo::initWithProperties(VLSCodeDictionary* properties) {
    m_devices.clear();
    m_currentDevice = nullptr;
    m_mainModelIndex = 0;
    m_error.clear();
    m_ignored.clear();
    if (!properties) {
        m_error = "no device information dictionary";
        return false;
    }
    // A value of the wrong kind is read as absent, so its default stands.
    auto ignore = [this](std::string what) {
        if (m_ignored.empty())
            m_ignored = std::move(what);
    };
    if (VLSObject* value = properties->getObjectForKey(kPropertyMainModelIndex)) {
        if (auto* number = dynamic_cast<VLSNumber*>(value))
            m_mainModelIndex = number->getInteger();
        else
            ignore("main model index (101) is not a number");
    }
    if (VLSObject* value = properties->getObjectForKey(kPropertyDevices)) {
        auto* list = dynamic_cast<VLSArray*>(value);
        if (!list)
            ignore("devices (102) is not an array");
        const std::size_t count = list ? list->count() : 0;
        m_devices.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            auto device = std::make_unique<VLSDevice>(std::string(), engine::Size(0.0f, 0.0f));
            // Decision: an entry that is not a dictionary keeps its place as a device of the
            // defaults (no name, no size, not a candidate); dropping it would shift the
            // positions that the main model index counts, and a different device would be
            // taken for the main model.
            auto* entry = dynamic_cast<VLSCodeDictionary*>(list->getObjectAtIndex(i));
            if (!entry)
                ignore("device " + std::to_string(i) + " is not a dictionary");
            else if (device->initWithProperties(entry); !device->getIgnored().empty())
                ignore("device " + std::to_string(i) + ": " + device->getIgnored());
            m_devices.push_back(std::move(device));
        }
    }
    m_currentDevice = getMainModelDevice();
    return true;
}

bool VLSDeviceInfo::isValid() const {
    const VLSDevice* main = getMainModelDevice();
    return m_error.empty() && main && main->getSize().width > 0.0f && main->getSize().height > 0.0f;
}

VLSDevice* VLSDeviceInfo::getDeviceAtIndex(std::size_t index) const {
    return index < m_devices.size() ? m_devices[index].get() : nullptr;
}

VLSDevice* VLSDeviceInfo::getMainModelDevice() const {
    if (m_mainModelIndex < 0)
        return nullptr;
    return getDeviceAtIndex(static_cast<std::size_t>(m_mainModelIndex));
}

VLSDevice* VLSDeviceInfo::getMostFittingDevice() const {
    return getMostFittingDevice(VLSPlatform::sharedPlatform()->getPixelSize());
}

VLSDevice* VLSDeviceInfo::getMostFittingDevice(const engine::Size& screenInPixels) const {
    // Distances in single precision, starting from the largest float: a later device at the
    // same distance does not replace an earlier one. A screen of no size gives infinite or
    // undefined distances, so no device is chosen.
    float best = engine::kFloatMax;
    VLSDevice* result = nullptr;
    for (const auto& device : m_devices) {
        if (!device->isCandidate())
            continue;
        // Each term is the relative miss on one axis. For a 1000 x 500 screen, a device of 800 x
        // 500 scores 0.2 squared, about 0.04, and one of 1000 x 350 scores 0.3 squared, about
        // 0.09, so the first is chosen.
        const float dw = 1.0f - device->getSize().width / screenInPixels.width;
        const float dh = 1.0f - device->getSize().height / screenInPixels.height;
        const float distance = dw * dw + dh * dh;
        if (best > distance) {
            best = distance;
            result = device.get();
        }
    }
    return result;
}

float VLSDeviceInfo::getScreenScaleForDevice(const VLSDevice* device) const {
    const VLSDevice* main = getMainModelDevice();
    if (!device || !main || !(main->getSize().width > 0.0f) || !(main->getSize().height > 0.0f))
        return 1.0f;
    const float widthRatio = device->getSize().width / main->getSize().width;
    const float heightRatio = device->getSize().height / main->getSize().height;
    // With a main model of 1000 x 500, a device of 1200 x 550 has the ratios 1.2 and 1.1; the
    // height ratio is nearer to 1, so the scale is about 1.1.
    return std::fabs(widthRatio - 1.0f) < std::fabs(heightRatio - 1.0f) ? widthRatio : heightRatio;
}

} // namespace vorlen
