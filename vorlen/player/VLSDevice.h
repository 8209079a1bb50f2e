#pragma once

// One device a project was designed for: a name, a screen size in pixels and whether it takes
// part in the choice of the device that fits the running screen best.
//
// Properties: 101 name (string), 102 candidate (boolean), 103 size ("width,height" string).

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSCodeDictionary;

class VLSDevice {
public:
    static constexpr std::uint32_t kPropertyName = 101;
    static constexpr std::uint32_t kPropertyCandidate = 102;
    static constexpr std::uint32_t kPropertySize = 103;

    // An unnamed device of size 0 x 0, not a candidate, initialised from the properties.
    explicit VLSDevice(VLSCodeDictionary* properties);
    VLSDevice(std::string name, const engine::Size& size);
    VLSDevice(const VLSDevice& other);
    VLSDevice& operator=(const VLSDevice& other) = default;

    virtual const std::string& getClassName() const;
    virtual ~VLSDevice();
    // Reads 101, 102 and 103, each only when present. A value of the wrong kind, or a size that
    // is not finite or is negative, is passed over (getIgnored() names the first); a size text
    // without two numbers reads as 0 x 0. False (reason in getError()) only for a null
    // dictionary.
    virtual bool initWithProperties(VLSCodeDictionary* properties);

    static const std::string& className();

    const std::string& getName() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const engine::Size& getSize() const { return m_size; }
    void setSize(const engine::Size& size) { m_size = size; }
    bool isCandidate() const { return m_candidate; }
    void setCandidate(bool candidate) { m_candidate = candidate; }

    // Why the last initWithProperties was refused; empty after one that succeeded.
    const std::string& getError() const { return m_error; }
    // The first value the last initWithProperties passed over; empty when it read them all.
    const std::string& getIgnored() const { return m_ignored; }

private:
    std::string m_name;
    engine::Size m_size;
    bool m_candidate = false;
    std::string m_error;
    std::string m_ignored;
};

} // namespace vorlen
