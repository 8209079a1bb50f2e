#pragma once

// The devices a project was designed for (property 104 of the project file): the list of
// devices, which of them the project was designed on (the main model) and the current device,
// which the resource manager sets to the one that fits the running screen best.
//
// Properties: 101 main model index (0-based integer), 102 array of device dictionaries.
//
// Valid device information names a main model device with a positive width and height: every
// scale from model pixels to the screen divides by that size. Without it, pages keep scale 1
// and image holders use their file names without a device suffix.

#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {

class VLSCodeDictionary;
class VLSDevice;

class VLSDeviceInfo {
public:
    static constexpr std::uint32_t kPropertyMainModelIndex = 101;
    static constexpr std::uint32_t kPropertyDevices = 102;

    // No devices, main model index 0, no current device.
    VLSDeviceInfo();
    // The same, then initWithProperties(properties).
    explicit VLSDeviceInfo(VLSCodeDictionary* properties);
    // Copies every device; the copy's current device is its own device at the position the
    // original's current device has (none when the original's is not one of its devices).
    VLSDeviceInfo(const VLSDeviceInfo& other);
    VLSDeviceInfo& operator=(const VLSDeviceInfo&) = delete;

    virtual const std::string& getClassName() const;
    virtual ~VLSDeviceInfo();

    static const std::string& className();

    // Replaces the devices with those of the properties: reads 101; for each entry of 102, in
    // order, a device (empty name, size 0 x 0) initialised from it (an entry that is not a
    // dictionary stays such a device); then the current device becomes the main model device
    // (none when the index is outside the list). A value of the wrong kind is passed over and
    // its default stands; getIgnored() names the first. False (reason in getError()) only for
    // a null dictionary.
    bool initWithProperties(VLSCodeDictionary* properties);

    // Why the last initWithProperties was refused; empty after one that succeeded.
    const std::string& getError() const { return m_error; }
    // The first value the last initWithProperties passed over; empty when it read them all.
    const std::string& getIgnored() const { return m_ignored; }
    // True when a main model device with a positive size exists.
    bool isValid() const;

    std::int32_t getMainModelIndex() const { return m_mainModelIndex; }
    std::size_t getDeviceCount() const { return m_devices.size(); }
    // The device at that position, null outside the list.
    VLSDevice* getDeviceAtIndex(std::size_t index) const;
    // The device at the main model index; null when the index is outside the list.
    VLSDevice* getMainModelDevice() const;

    VLSDevice* getCurrentDevice() const { return m_currentDevice; }
    // Not owned; normally one of this info's devices.
    void setCurrentDevice(VLSDevice* device) { m_currentDevice = device; }

    // The candidate device closest to the screen size in pixels of the shared platform.
    VLSDevice* getMostFittingDevice() const;
    // The same for a given screen size in pixels: the candidate D with the smallest
    // (1 - D.width / S.width)^2 + (1 - D.height / S.height)^2; the first of equals wins; null
    // when no device is a candidate or no distance is below the largest float (a screen
    // without a size).
    VLSDevice* getMostFittingDevice(const engine::Size& screenInPixels) const;

    // Of device width / main model width and device height / main model height, the ratio
    // closer to 1 (the height ratio on a tie). 1 for a null device or without a valid main
    // model device.
    float getScreenScaleForDevice(const VLSDevice* device) const;

private:
    std::int32_t m_mainModelIndex = 0;
    VLSDevice* m_currentDevice = nullptr;
    std::vector<std::unique_ptr<VLSDevice>> m_devices;
    std::string m_error;
    std::string m_ignored;
};

} // namespace vorlen
