#pragma once

// Root of the script values: every value a project's scripts compute, store in a variable or
// pass to a function. Nine concrete kinds (object, boolean, number, string, null, undefined,
// array, function frame, random number) share this interface for conversion to number, truth
// and text, member access, and every operator of the script language; the syntax tree calls
// these and never looks at a value's kind itself.
//
// Values have a count of their own (1 on creation) and are not value objects: when the count
// reaches 0 a value goes back to its class's pool (VLSObjectValuesPool), its members released,
// and newValue() hands it out again. Values convert to and from value objects (VLSObject) only
// to be stored (encode / decode).
//
// A plain object has named members ordered by byte-wise name; it prints "object", is true and
// converts to not-a-number. Every operator a class does not override converts the left operand
// to its number form and applies the number's operator to the unchanged right operand.
// Engine thread only.

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlen {

class VLSObject;
class VLSObjectValue;
class VLSNumberValue;

// Owning holder of a script value.
using VLSValueRef = engine::Ref<VLSObjectValue>;

class VLSObjectValue {
public:
    // The concrete kind, for the few operators whose rule depends on the right operand's kind.
    enum class Type : std::uint8_t {
        Object,
        Boolean,
        Number,
        RandomNumber,
        String,
        Null,
        Undefined,
        Array,
        Func,
    };
    // Members in byte-wise order of their names. A sorted vector rather than a map: a value
    // back from its pool keeps the storage, so steady evaluation does not allocate.
    using Members = std::vector<std::pair<std::string, VLSValueRef>>;

    VLSObjectValue() : VLSObjectValue(Type::Object) {}
    VLSObjectValue(const VLSObjectValue&) = delete;
    VLSObjectValue& operator=(const VLSObjectValue&) = delete;
    virtual ~VLSObjectValue();

    static const std::string& className();
    virtual const std::string& getClassName() const;
    // A new plain object from the pool, without members.
    static VLSValueRef newValue();

    // Stored form (see each class). Objects and arrays store an empty dictionary; decoding
    // always succeeds.
    virtual bool decode(VLSObject* object);
    // Autoreleased.
    virtual VLSObject* encode() const;

    // Sets every member on target in key order: the member itself (shared) when deep is false,
    // its copy(false) when true.
    virtual void copyMembers(VLSObjectValue* target, bool deep) const;
    // A new value of the same class with the same own fields, then the members (copyMembers).
    virtual VLSValueRef copy(bool deep) const;

    void retain() { ++m_retainCount; }
    // Subtracts 1; at 0 the value is reset and goes back to its class's pool. Shared values
    // (the null value, constants) are never recycled.
    void release() {
        if (--m_retainCount <= 0)
            releaseLast();
    }
    std::int32_t getRetainCount() const { return m_retainCount; }

    // The number form: kind and magnitude written into out.
    virtual void getNumberValue(VLSNumberValue* out) const;
    virtual bool isTrue() const;
    // Appends nothing: replaces text by the value's text form.
    virtual void print(std::string* text) const;
    std::string printed() const {
        std::string text;
        print(&text);
        return text;
    }
    virtual double getDouble() const;

    // Takes a reference to value (which may be null) and releases the member it replaces.
    virtual void setMemberForKey(VLSObjectValue* value, std::string_view key);
    // The member, without a new reference; null when there is none.
    virtual VLSObjectValue* getMemberForKey(std::string_view key) const;
    virtual void removeMemberForKey(std::string_view key);
    const Members& getMembers() const { return m_members; }

    // Binary operators: a new value owned by the caller; the operands are unchanged.
    virtual VLSValueRef newPlus(const VLSObjectValue& b) const;
    virtual VLSValueRef newMinus(const VLSObjectValue& b) const;
    virtual VLSValueRef newMult(const VLSObjectValue& b) const;
    virtual VLSValueRef newDiv(const VLSObjectValue& b) const;
    virtual VLSValueRef newMod(const VLSObjectValue& b) const;
    virtual VLSValueRef newCaret(const VLSObjectValue& b) const;
    virtual VLSValueRef newPipe(const VLSObjectValue& b) const;
    virtual VLSValueRef newAmp(const VLSObjectValue& b) const;
    virtual VLSValueRef newGt(const VLSObjectValue& b) const;
    virtual VLSValueRef newLt(const VLSObjectValue& b) const;
    virtual VLSValueRef newShiftLeft(const VLSObjectValue& b) const;
    virtual VLSValueRef newShiftRight(const VLSObjectValue& b) const;
    virtual VLSValueRef newShiftRightExt(const VLSObjectValue& b) const;
    virtual VLSValueRef newOr(const VLSObjectValue& b) const;
    virtual VLSValueRef newAnd(const VLSObjectValue& b) const;
    // Derived once here for every class: != is == inverted, !== is === inverted, >= is <
    // inverted and <= is > inverted (so NaN >= x and NaN <= x are true).
    virtual VLSValueRef newNe(const VLSObjectValue& b) const;
    virtual VLSValueRef newIsNot(const VLSObjectValue& b) const;
    virtual VLSValueRef newEq(const VLSObjectValue& b) const;
    virtual VLSValueRef newIs(const VLSObjectValue& b) const;
    virtual VLSValueRef newGe(const VLSObjectValue& b) const;
    virtual VLSValueRef newLe(const VLSObjectValue& b) const;
    // Unary operators.
    virtual VLSValueRef newNot() const;
    virtual VLSValueRef newPlus() const;
    virtual VLSValueRef newMinus() const;
    virtual VLSValueRef newTilde() const;

    Type getType() const { return m_type; }
    bool isNumber() const { return m_type == Type::Number || m_type == Type::RandomNumber; }
    bool isString() const { return m_type == Type::String; }

    // Marks the value as shared for the life of the process: release() never recycles it.
    void makePermanent() { m_permanent = true; }
    bool isPermanent() const { return m_permanent; }

protected:
    explicit VLSObjectValue(Type type) : m_type(type) {}
    // Puts the value, already without members, back to its class's pool; each concrete class
    // resets its own fields first.
    virtual void recycle();
    // Releases and removes every member.
    void clearMembers() { m_members.clear(); }
    // Ready for the pool: count back to 1.
    void resetCount() { m_retainCount = 1; }

private:
    void releaseLast();

    std::int32_t m_retainCount = 1;
    Type m_type;
    bool m_permanent = false;
    Members m_members;
};

} // namespace vorlen
