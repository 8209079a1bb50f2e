#pragma once

// A number drawn when it is decoded: the stored form "type" or "type:min:max" names how to draw
// (getRandomValue), and the value then holds the drawn number as a finite number. A copy is a
// plain number holding what was drawn. Draws come from the process's 48-bit generator.

#include "vorlen/scripts/VLSNumberValue.h"

namespace vorlen {

class VLSRandomNumberValue : public VLSNumberValue {
public:
    VLSRandomNumberValue() : VLSNumberValue(Type::RandomNumber) {}

    static const std::string& className();
    const std::string& getClassName() const override;
    // A new random number from the pool: a finite 0, type 0, no range.
    static VLSValueRef newValue();

    bool decode(VLSObject* object) override;
    VLSObject* encode() const override;

    // Draws r (0 .. 2^31 - 1). Type 1: r mod 2. Type 2: with a range min + (r mod 101) ×
    // (max − min) / 100, without r / 100. Any other type: with a range min + r mod w, w the width
    // max + 1 − min truncated toward zero (a whole number from min to max), without r itself.
    static double getRandomValue(int type, bool hasRange, double min, double max);

    std::int32_t getRandomType() const { return m_randomType; }
    bool getHasRange() const { return m_hasRange; }
    double getRangeMin() const { return m_rangeMin; }
    double getRangeMax() const { return m_rangeMax; }

protected:
    void recycle() override;

private:
    std::int32_t m_randomType = 0;
    bool m_hasRange = false;
    double m_rangeMin = 0.0;
    double m_rangeMax = 0.0;
};

} // namespace vorlen
