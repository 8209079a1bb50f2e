#pragma once

// What the file-valued transform actions (moves, rotations, scales, skews and fades; interval
// and instant) share, written once: their value, read from code 501 after the base action's
// codes, and its accessors. Each action keeps only what is its own: the engine action it makes
// of the value or how it applies it, and the node state it saves.
//
// Base is VLSIntervalGraphicAction or VLSInstantGraphicAction; Value is a point (position or
// delta, scale factors, skew angles), a float (an angle) or an unsigned integer (an opacity).
//
// Properties (after those of Base): 501 the value (point string, float or unsigned integer).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSGraphicAction.h"

#include <cstdint>
#include <type_traits>

namespace vorlen {

class VLSCodeDictionary;

template <typename Base, typename Value>
class VLSTransformValue : public Base {
    static_assert(std::is_base_of_v<VLSGraphicAction, Base>, "a graphic action");
    static_assert(std::is_same_v<Value, engine::Vec2> || std::is_same_v<Value, float> ||
                      std::is_same_v<Value, std::uint32_t>,
                  "a point, an angle or an opacity");

public:
    static constexpr std::uint32_t kPropertyValue = 501;

    // Base's codes, then 501. True.
    bool initWithProperties(VLSCodeDictionary* properties) override {
        Base::initWithProperties(properties);
        m_value = readValue(properties);
        return true;
    }

    const Value& getValue() const { return m_value; }
    void setValue(const Value& value) { m_value = value; }

protected:
    explicit VLSTransformValue(const Value& initial = Value()) : Base(nullptr), m_value(initial) {}

    Value m_value;

private:
    // Code 501 read as the value's type; the value held when it is missing.
    Value readValue(VLSCodeDictionary* properties) const {
        if constexpr (std::is_same_v<Value, engine::Vec2>)
            return Base::readPoint(properties, kPropertyValue, m_value);
        else if constexpr (std::is_same_v<Value, float>)
            return Base::readFloat(properties, kPropertyValue, m_value);
        else
            return Base::readUnsigned(properties, kPropertyValue, m_value);
    }
};

} // namespace vorlen
