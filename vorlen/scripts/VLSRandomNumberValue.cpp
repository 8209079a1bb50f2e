/*
 * Draws random numbers, both for values loaded from storage and for direct callers of
 * getRandomValue(). decode() reads a type and an optional range, draws once and keeps the result
 * as the value's own number, so later reads see the same number. encode() writes the type and
 * range back, not the number drawn, so decoding the stored text draws again.
 */
#include "vorlen/scripts/VLSRandomNumberValue.h"

#include "engine/system/NumberFormat.h"
#include "engine/system/NumberParser.h"
#include "engine/system/Random48.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/scripts/VLSObjectValuesPool.h"

#include <cmath>
#include <cstring>

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSRandomNumberValue)

VLSValueRef VLSRandomNumberValue::newValue() {
    return VLSValueRef::adopt(VLSObjectValuesPool<VLSRandomNumberValue>::shared().take());
}

void VLSRandomNumberValue::recycle() {
    // Every field returns to its initial state before the value enters the pool, because
    // newValue() hands it out without resetting anything.
    resetNumber();
    m_randomType = 0;
    m_hasRange = false;
    m_rangeMin = 0.0;
    m_rangeMax = 0.0;
    VLSObjectValuesPool<VLSRandomNumberValue>::shared().put(this);
}

double VLSRandomNumberValue::getRandomValue(int type, bool hasRange, double min, double max) {
    const long r = engine::Random48::shared().lrand48();
    switch (type) {
    case 1:
        return static_cast<double>(r % 2);
    case 2:
        // With min 10 and max 20, a remainder of 50 gives 10 + 50 × 10 / 100 = 15; remainders 0
        // and 100 give the two bounds.
        if (hasRange)
            return min + static_cast<double>(r % 101) * (max - min) / 100.0;
        return static_cast<double>(r) / 100.0;
    default: {
        if (!hasRange)
            return static_cast<double>(r);
        // For min 1 and max 6 the width is 6, so the remainder runs from 0 to 5 and the result
        // from 1 to 6.
        const std::int32_t width = VLSNumberValue::truncateToInt32(max + 1.0 - min);
        // Decision: a range whose width truncates to 0 (max + 1 - min below 1) has no draw; it
        // gives min instead of dividing by zero.
        if (width == 0)
            return min;
        return min + static_cast<double>(r % static_cast<long>(width));
    }
    }
}

bool VLSRandomNumberValue::decode(VLSObject* object) {
    auto* text = dynamic_cast<VLSString*>(object);
    // A null object or one that is not a string leaves the value as it was, without a draw.
    if (!text)
        return true;
    // "type" or "type:min:max", elements read with the "C" decimal point.
    double parts[3] = {0, 0, 0};
    unsigned count = 0;
    const char* p = text->c_str();
    while (count < 3) {
        const char* end = nullptr;
        parts[count++] = engine::NumberParser::parseDouble(p, &end);
        const char* colon = std::strchr(end, ':');
        if (!colon)
            break;
        p = colon + 1;
    }
    m_randomType = VLSNumberValue::truncateToInt32(parts[0]);
    // Only three elements make a range: "2:5" stores 5 as the minimum but draws without a range,
    // and encode() then writes just "2".
    m_hasRange = count == 3;
    if (count >= 2)
        m_rangeMin = parts[1];
    if (count >= 3)
        m_rangeMax = parts[2];
    set(kFinite, getRandomValue(m_randomType, m_hasRange, m_rangeMin, m_rangeMax));
    return true;
}

VLSObject* VLSRandomNumberValue::encode() const {
    std::string text = engine::NumberFormat::decimal(static_cast<int>(m_randomType));
    if (m_hasRange)
        text += ":" + engine::NumberFormat::stream(m_rangeMin) + ":" +
                engine::NumberFormat::stream(m_rangeMax);
    return VLSString::stringWithString(text);
}

} // namespace vorlen
