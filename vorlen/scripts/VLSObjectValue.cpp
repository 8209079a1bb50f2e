/*
 * Provides the plain script object and the default behaviour that other value types inherit.
 * Members live in one list sorted by name, which lookup, insertion and removal all rely on.
 * Operators that a class does not override convert the left operand to a number and let
 * VLSNumberValue compute the result, while the negated comparisons are built from their opposites.
 * When the last reference goes, the value is emptied and returned to the pool of its class through
 * the virtual recycle().
 */
#include "vorlen/scripts/VLSObjectValue.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSObjectValuesPool.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlen {

const std::string& VLSObjectValue::className() {
    // Allocated once and never deleted, so the reference stays valid even while other static
    // objects are being destroyed at exit.
    static const std::string* name = new std::string("VLSObjectValue");
    return *name;
}

const std::string& VLSObjectValue::getClassName() const {
    return className();
}

VLSObjectValue::~VLSObjectValue() = default;

VLSValueRef VLSObjectValue::newValue() {
    return VLSValueRef::adopt(VLSObjectValuesPool<VLSObjectValue>::shared().take());
}

void VLSObjectValue::releaseLast() {
    // A permanent value gets its count put back to 1 and keeps its members, so it can reach this
    // point any number of times.
    if (m_permanent) {
        m_retainCount = 1;
        return;
    }
    clearMembers();
    resetCount();
    // Must come last: once in the pool the object may be handed out again, so nothing here may
    // touch it afterwards.
    recycle();
}

void VLSObjectValue::recycle() {
    VLSObjectValuesPool<VLSObjectValue>::shared().put(this);
}

bool VLSObjectValue::decode(VLSObject* /*object*/) {
    return true;
}

VLSObject* VLSObjectValue::encode() const {
    // An empty dictionary: the file writer stores it as "{}".
    return VLSCodeDictionary::dictionary();
}

// A shallow copy shares the member objects themselves. A deep one copies each member, but with
// copy(false), so it goes one level down: for {a: {b: x}} the copy has its own a, while x is still
// shared.
void VLSObjectValue::copyMembers(VLSObjectValue* target, bool deep) const {
    for (const auto& [key, member] : m_members) {
        if (deep && member) {
            VLSValueRef copied = member->copy(false);
            target->setMemberForKey(copied.get(), key);
        } else {
            target->setMemberForKey(member.get(), key);
        }
    }
}

VLSValueRef VLSObjectValue::copy(bool deep) const {
    VLSValueRef result = newValue();
    copyMembers(result.get(), deep);
    return result;
}

void VLSObjectValue::getNumberValue(VLSNumberValue* out) const {
    // Sets the kind alone; the magnitude in out stays as the caller had it.
    out->setKind(VLSNumberValue::kNaN);
}

bool VLSObjectValue::isTrue() const {
    return true;
}

void VLSObjectValue::print(std::string* text) const {
    *text = "object";
}

double VLSObjectValue::getDouble() const {
    return std::numeric_limits<double>::quiet_NaN();
}

namespace {

constexpr std::size_t kLinearSearchMax = 8;

// Gives the entry with this key or, if there is none, the position where it belongs, so callers
// must compare the key before using the entry. A template, so that it serves const and non-const
// member lists alike.
template <typename Vector>
auto findKey(Vector& members, std::string_view key) {
    return std::lower_bound(members.begin(), members.end(), key,
                            [](const auto& entry, std::string_view k) { return entry.first < k; });
}

} // namespace

void VLSObjectValue::setMemberForKey(VLSObjectValue* value, std::string_view key) {
    // Inserting at the position found keeps the list sorted. The order is by characters, not by
    // number, so "10" comes before "2".
    auto it = findKey(m_members, key);
    if (it != m_members.end() && it->first == key)
        it->second.reset(value);
    else
        m_members.emplace(it, std::string(key), VLSValueRef(value));
}

VLSObjectValue* VLSObjectValue::getMemberForKey(std::string_view key) const {
    // Few members (an argument array, a small object): a scan that compares lengths first is
    // quicker than the binary search.
    if (m_members.size() <= kLinearSearchMax) {
        for (const auto& [name, member] : m_members)
            if (name.size() == key.size() && std::string_view(name) == key)
                return member.get();
        // Null means that no such member exists; unlike setMemberForKey(), a lookup adds nothing.
        return nullptr;
    }
    auto it = findKey(m_members, key);
    return it != m_members.end() && it->first == key ? it->second.get() : nullptr;
}

void VLSObjectValue::removeMemberForKey(std::string_view key) {
    auto it = findKey(m_members, key);
    if (it != m_members.end() && it->first == key)
        m_members.erase(it);
}

// Operators a class does not override: the left operand's number form decides.
#define VLS_NUMBER_ROUTE(op)                                                                       \
    VLSValueRef VLSObjectValue::op(const VLSObjectValue& b) const {                                \
        VLSNumberValue a;                                                                          \
        getNumberValue(&a);                                                                        \
        return a.op(b);                                                                            \
    }
// For null - 5 the local number is 0 and its own newMinus() gives -5. VLSNumberValue must override
// every operator listed here, otherwise the call would come back to this same function without
// end. The results are new values, so none of them refers to the local number after the return.
VLS_NUMBER_ROUTE(newPlus)
VLS_NUMBER_ROUTE(newMinus)
VLS_NUMBER_ROUTE(newMult)
VLS_NUMBER_ROUTE(newDiv)
VLS_NUMBER_ROUTE(newMod)
VLS_NUMBER_ROUTE(newCaret)
VLS_NUMBER_ROUTE(newPipe)
VLS_NUMBER_ROUTE(newAmp)
VLS_NUMBER_ROUTE(newGt)
VLS_NUMBER_ROUTE(newLt)
VLS_NUMBER_ROUTE(newShiftLeft)
VLS_NUMBER_ROUTE(newShiftRight)
VLS_NUMBER_ROUTE(newShiftRightExt)
VLS_NUMBER_ROUTE(newOr)
VLS_NUMBER_ROUTE(newAnd)
VLS_NUMBER_ROUTE(newEq)
VLS_NUMBER_ROUTE(newIs)
#undef VLS_NUMBER_ROUTE

namespace {

VLSValueRef inverted(const VLSValueRef& result) {
    return VLSBooleanValue::newWithFlag(!result->isTrue());
}

} // namespace

// Calls newEq() virtually, so a class that overrides equality gets a matching != without further
// code. The three methods below work the same way.
VLSValueRef VLSObjectValue::newNe(const VLSObjectValue& b) const {
    return inverted(newEq(b));
}

VLSValueRef VLSObjectValue::newIsNot(const VLSObjectValue& b) const {
    return inverted(newIs(b));
}

// a >= b is computed as not (a < b): for 3 >= 3, 3 < 3 is false and the result is true.
VLSValueRef VLSObjectValue::newGe(const VLSObjectValue& b) const {
    return inverted(newLt(b));
}

VLSValueRef VLSObjectValue::newLe(const VLSObjectValue& b) const {
    return inverted(newGt(b));
}

VLSValueRef VLSObjectValue::newNot() const {
    VLSNumberValue a;
    getNumberValue(&a);
    return a.newNot();
}

// Unary plus serves as conversion to a number: +null gives 0, and a plain object gives NaN.
VLSValueRef VLSObjectValue::newPlus() const {
    VLSNumberValue a;
    getNumberValue(&a);
    return a.newPlus();
}

VLSValueRef VLSObjectValue::newMinus() const {
    VLSNumberValue a;
    getNumberValue(&a);
    return a.newMinus();
}

VLSValueRef VLSObjectValue::newTilde() const {
    VLSNumberValue a;
    getNumberValue(&a);
    return a.newTilde();
}

} // namespace vorlen
