/*
 * Implements script frames that are taken from a shared pool, go back to it when recycled, and
 * pass member access on to the nearest frame that owns members. Reads, writes and removals find
 * that frame through memberOwner, so on a chain without an owner a read gives null and a write or
 * removal does nothing. Neither the stored record nor a copy carries the previous frame, since
 * that link only has a meaning on the script stack.
 */
#include "vorlen/scripts/VLSFuncValue.h"

#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSObjectValuesPool.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSFuncValue)

VLSValueRef VLSFuncValue::newValue() {
    return VLSValueRef::adopt(VLSObjectValuesPool<VLSFuncValue>::shared().take());
}

engine::Ref<VLSFuncValue> VLSFuncValue::newFrame() {
    return engine::Ref<VLSFuncValue>::adopt(VLSObjectValuesPool<VLSFuncValue>::shared().take());
}

// newFrame sets no field itself, so the starting values must be back before put. A stale previous
// frame would send member access to a frame that may be gone.
void VLSFuncValue::recycle() {
    m_funcId = kNoFunction;
    m_ownsMembers = false;
    m_previousFrame = nullptr;
    m_locals.removeAllValues();
    VLSObjectValuesPool<VLSFuncValue>::shared().put(this);
}

// Entries are read by position and a short record is accepted: one with a single entry sets the
// flag alone. A record that is no array changes nothing and still counts as decoded.
bool VLSFuncValue::decode(VLSObject* object) {
    auto* record = dynamic_cast<VLSArray*>(object);
    if (!record)
        return true;
    if (record->count() > 0)
        if (auto* owns = dynamic_cast<VLSNumber*>(record->getObjectAtIndex(0)))
            m_ownsMembers = owns->getBoolean();
    if (record->count() > 1)
        if (auto* id = dynamic_cast<VLSNumber*>(record->getObjectAtIndex(1)))
            m_funcId = VLSNumber::indexWithNumber(id);
    if (record->count() > 2)
        m_locals.setValuesWithArray(dynamic_cast<VLSArray*>(record->getObjectAtIndex(2)));
    return true;
}

VLSObject* VLSFuncValue::encode() const {
    VLSArray* record = VLSArray::array();
    record->addObject(VLSNumber::numberWithBoolean(m_ownsMembers));
    record->addObject(VLSNumber::numberWithIndex(m_funcId));
    record->addObject(m_locals.valuesArray());
    return record;
}

VLSValueRef VLSFuncValue::copy(bool deep) const {
    engine::Ref<VLSFuncValue> result = newFrame();
    result->m_funcId = m_funcId;
    result->m_ownsMembers = m_ownsMembers;
    copyMembers(result.get(), deep);
    return result;
}

void VLSFuncValue::print(std::string* text) const {
    text->clear();
}

VLSFuncValue* VLSFuncValue::memberOwner() const {
    // The walk is bounded: a frame pushed twice in one chain could make the links go round.
    const VLSFuncValue* frame = this;
    for (std::size_t hops = 0; frame && !frame->m_ownsMembers; ++hops) {
        // Past the bound the chain is treated as having no owner.
        if (hops > kVLSScriptCallDepthMax + kVLSScriptStackCapacity)
            return nullptr;
        frame = frame->m_previousFrame;
    }
    return const_cast<VLSFuncValue*>(frame);
}

// The call names the base class because a virtual one would land here again: the owner finds
// itself as owner, without end. The read and the removal below do the same.
void VLSFuncValue::setMemberForKey(VLSObjectValue* value, std::string_view key) {
    if (VLSFuncValue* owner = memberOwner())
        owner->VLSObjectValue::setMemberForKey(value, key);
}

VLSObjectValue* VLSFuncValue::getMemberForKey(std::string_view key) const {
    VLSFuncValue* owner = memberOwner();
    return owner ? owner->VLSObjectValue::getMemberForKey(key) : nullptr;
}

void VLSFuncValue::removeMemberForKey(std::string_view key) {
    if (VLSFuncValue* owner = memberOwner())
        owner->VLSObjectValue::removeMemberForKey(key);
}

VLSValueRef VLSFuncValue::newIs(const VLSObjectValue& b) const {
    return VLSBooleanValue::newWithFlag(&b == this);
}

} // namespace vorlen
