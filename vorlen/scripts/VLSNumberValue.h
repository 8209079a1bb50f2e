#pragma once

// A script number: a kind (0 finite, 1 positive infinity, 2 negative infinity, 3 not-a-number)
// and a magnitude, meaningful for kind 0. Operations that yield kinds 1 to 3 leave the magnitude
// as it was (0 for a value from the pool). A kind-0 number parsed from text may hold an
// infinite or NaN magnitude; it prints as "%g" prints that double.
//
// Truth: infinities are true, NaN false, a finite number true unless its magnitude lies
// strictly within the double epsilon of 0. Text: "Infinity", "-Infinity", "NaN", or "%g" of
// the magnitude, always with the decimal point "." whatever the process locale.
//
// Stored form: a string "kind:magnitude", the magnitude with six significant digits.

#include "vorlen/scripts/VLSObjectValue.h"

#include <cstdint>

namespace vorlen {

class VLSNumberValue : public VLSObjectValue {
public:
    static constexpr std::uint32_t kFinite = 0;
    static constexpr std::uint32_t kPositiveInfinity = 1;
    static constexpr std::uint32_t kNegativeInfinity = 2;
    static constexpr std::uint32_t kNaN = 3;
    // Magnitudes strictly within this distance of each other (or of 0) count as equal (as 0).
    static constexpr double kEpsilon = 2.220446049250313e-16;

    VLSNumberValue() : VLSObjectValue(Type::Number) {}

    static const std::string& className();
    const std::string& getClassName() const override;
    // A new finite 0 from the pool.
    static VLSValueRef newValue();
    // A new number from the pool holding that double: infinities and NaN get their kinds.
    static VLSValueRef newWithDouble(double value);
    static VLSValueRef newWithKind(std::uint32_t kind, double magnitude);

    // A number form without a value object: what the operators compute on, and what the syntax
    // tree passes between nodes when both sides of an operator are plain numbers.
    struct Form {
        std::uint32_t kind = kFinite;
        double magnitude = 0.0;
    };
    // The number form of any value (the fields themselves for a plain number).
    static Form formOf(const VLSObjectValue& value);
    // The arithmetic and comparison rules of +, -, *, /, %, > and < on number forms; the
    // operators below apply exactly these.
    static Form sum(Form a, Form b);
    static Form difference(Form a, Form b);
    static Form product(Form a, Form b);
    static Form quotient(Form a, Form b);
    static Form remainder(Form a, Form b);
    static bool greater(Form a, Form b);
    static bool less(Form a, Form b);
    // Truth of a number form.
    static bool truthOf(Form a);
    Form getForm() const { return {m_kind, m_magnitude}; }

    bool decode(VLSObject* object) override;
    VLSObject* encode() const override;
    VLSValueRef copy(bool deep) const override;

    void getNumberValue(VLSNumberValue* out) const override;
    bool isTrue() const override;
    void print(std::string* text) const override;
    double getDouble() const override;

    VLSValueRef newPlus(const VLSObjectValue& b) const override;
    VLSValueRef newMinus(const VLSObjectValue& b) const override;
    VLSValueRef newMult(const VLSObjectValue& b) const override;
    VLSValueRef newDiv(const VLSObjectValue& b) const override;
    VLSValueRef newMod(const VLSObjectValue& b) const override;
    VLSValueRef newCaret(const VLSObjectValue& b) const override;
    VLSValueRef newPipe(const VLSObjectValue& b) const override;
    VLSValueRef newAmp(const VLSObjectValue& b) const override;
    VLSValueRef newGt(const VLSObjectValue& b) const override;
    VLSValueRef newLt(const VLSObjectValue& b) const override;
    VLSValueRef newShiftLeft(const VLSObjectValue& b) const override;
    VLSValueRef newShiftRight(const VLSObjectValue& b) const override;
    VLSValueRef newShiftRightExt(const VLSObjectValue& b) const override;
    VLSValueRef newOr(const VLSObjectValue& b) const override;
    VLSValueRef newAnd(const VLSObjectValue& b) const override;
    VLSValueRef newEq(const VLSObjectValue& b) const override;
    VLSValueRef newIs(const VLSObjectValue& b) const override;
    VLSValueRef newNot() const override;
    VLSValueRef newPlus() const override;
    VLSValueRef newMinus() const override;
    VLSValueRef newTilde() const override;

    std::uint32_t getKind() const { return m_kind; }
    double getMagnitude() const { return m_magnitude; }
    void setKind(std::uint32_t kind) { m_kind = kind; }
    void setMagnitude(double magnitude) { m_magnitude = magnitude; }
    void set(std::uint32_t kind, double magnitude) {
        m_kind = kind;
        m_magnitude = magnitude;
    }
    // Kind and magnitude from a double: infinities and NaN get their kinds, the magnitude is
    // left as it was for them.
    void setDouble(double value);
    bool isFinite() const { return m_kind == kFinite; }

    // The signed 32-bit integer of a finite number, truncated toward zero (0 when not finite).
    // Magnitudes outside the 32-bit range wrap around modulo 2^32.
    std::int32_t toInt32() const;
    // The unsigned 32-bit integer: negative and non-finite numbers give 0, larger ones wrap.
    std::uint32_t toUint32() const;
    static std::int32_t truncateToInt32(double value);

protected:
    explicit VLSNumberValue(Type type) : VLSObjectValue(type) {}
    void recycle() override;
    // Clears the number's own fields back to a finite 0.
    void resetNumber() {
        m_kind = kFinite;
        m_magnitude = 0.0;
    }

private:
    std::uint32_t m_kind = kFinite;
    double m_magnitude = 0.0;
};

} // namespace vorlen
