/*
 * Stores script variables in numbered slots and finds them by name through a sorted name list.
 * Writes by name create the variable if needed and end in setValueAtIndex, which replaces the
 * value and, on request, tells the slot's observers. Slot indexes stay fixed while variables are
 * added, since new slots go to the end, but removeAllValues makes them invalid. Variables are
 * saved and loaded as flat triples of class code, encoded value and name.
 */
#include "vorlen/scripts/VLSVariableBlock.h"

#include "engine/system/Log.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/scripts/VLSNullValue.h"
#include "vorlen/scripts/VLSVariableObserver.h"

#include <algorithm>

namespace vorlen {

namespace {

// Nesting of notifications across all blocks (observers of one block write others).
unsigned g_notificationDepth = 0;

} // namespace

// Slot 0 has no entry in the name list, so named variables begin at index 1.
VLSVariableBlock::VLSVariableBlock() {
    appendSlot({});
}

VLSVariableBlock::VLSVariableBlock(const ValueMap& values, bool copy) {
    m_slots.reserve(values.size() + 4);
    appendSlot({});
    setValues(values, copy);
}

VLSVariableBlock::~VLSVariableBlock() = default;

// The slot starts with a null value and no observer list; the list is allocated when the first
// observer arrives.
void VLSVariableBlock::appendSlot(std::string_view name) {
    m_slots.push_back(Slot{VLSNullValue::newValue(), nullptr, std::string(name)});
}

VLSObjectValue* VLSVariableBlock::nullValue() {
    return VLSNullValue::nullValue();
}

namespace {

// Binary search, so the names must stay sorted. It returns the first entry not less than the name,
// which may be a different one: searching "b" in "a", "c" yields "c". Callers must compare the
// name, and can insert at that position.
template <typename Names>
auto findName(Names& names, std::string_view name) {
    return std::lower_bound(names.begin(), names.end(), name,
                            [](const auto& entry, std::string_view n) { return entry.first < n; });
}

} // namespace

std::uint32_t VLSVariableBlock::getIndexForName(std::string_view name) const {
    auto it = findName(m_names, name);
    return it != m_names.end() && it->first == name ? it->second : kNoVariable;
}

std::uint32_t VLSVariableBlock::getIndexForNameWithCreation(std::string_view name) {
    auto it = findName(m_names, name);
    if (it != m_names.end() && it->first == name)
        return it->second;
    const auto index = static_cast<std::uint32_t>(m_slots.size());
    appendSlot(name);
    // Inserting at the search position keeps the list sorted; the position is still valid because
    // appendSlot changes m_slots alone.
    m_names.emplace(it, std::string(name), index);
    return index;
}

// A lookup does not create the variable: an unknown name gives the shared null and sets the index
// to kNoVariable. The pointer returned is borrowed from the slot.
VLSObjectValue* VLSVariableBlock::getValueForName(std::string_view name,
                                                  std::uint32_t* index) const {
    const std::uint32_t found = getIndexForName(name);
    if (index)
        *index = found;
    return found == kNoVariable ? VLSNullValue::nullValue() : m_slots[found].value.get();
}

std::uint32_t VLSVariableBlock::setValueAtIndex(VLSObjectValue* value, std::uint32_t index,
                                                VLSVariableObserver* initiator, bool notify) {
    if (index == kNoVariable || index >= m_slots.size())
        return kNoVariable;
    Slot& slot = m_slots[index];
    // Compares objects, not contents: storing the same object again tells nobody, while a distinct
    // object with an equal value does notify.
    if (slot.value.get() == value)
        return index;
    // A slot never holds nothing: null stands for a missing value.
    slot.value.reset(value ? value : VLSNullValue::nullValue());
    // Observers may add variables and so move the slots, which would leave the slot reference
    // dangling; it must not be used after this call.
    if (notify && slot.observers && !slot.observers->empty())
        this->notify(index, slot.value.get(), initiator);
    return index;
}

std::uint32_t VLSVariableBlock::setValueForName(VLSObjectValue* value, std::string_view name,
                                                VLSVariableObserver* initiator, bool notify) {
    return setValueAtIndex(value, getIndexForNameWithCreation(name), initiator, notify);
}

void VLSVariableBlock::notify(std::uint32_t index, VLSObjectValue* value,
                              VLSVariableObserver* initiator) {
    // Two variables whose observers write each other could recurse without end. Past the limit the
    // new value is already stored, and just the notification is dropped.
    if (g_notificationDepth >= kVLSNotificationDepthMax) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            engine::log("variables: notifications nested deeper than %u are dropped",
                        kVLSNotificationDepthMax);
        }
        return;
    }
    ++g_notificationDepth;
    // The value stays alive while observers run, even when one of them replaces it.
    VLSValueRef held(value);
    // Observers may add variables (the slot list moves) or change this slot's observers: the
    // list is read afresh for each observer.
    for (std::size_t i = 0; index < m_slots.size(); ++i) {
        const auto& observers = m_slots[index].observers;
        if (!observers || i >= observers->size())
            break;
        VLSVariableObserver* observer = (*observers)[i];
        if (observer != initiator)
            observer->didChangeVariable(held.get());
    }
    --g_notificationDepth;
}

void VLSVariableBlock::setValues(const ValueMap& values, bool copy) {
    for (const auto& [name, value] : values) {
        // A null pointer cannot be copied and goes to the other branch, where it is stored as a
        // null value.
        if (copy && value) {
            VLSValueRef copied = value->copy(false);
            setValueForName(copied.get(), name, nullptr, true);
        } else {
            setValueForName(value, name, nullptr, true);
        }
    }
}

void VLSVariableBlock::setValuesWithArray(const VLSArray* array) {
    if (!array)
        return;
    // Steps by whole triples and ignores an incomplete tail: of 7 items, those at 0 to 5 make two
    // variables and item 6 is not read.
    for (std::size_t i = 0; i + 2 < array->count(); i += 3) {
        auto* code = dynamic_cast<VLSNumber*>(array->getObjectAtIndex(i));
        auto* name = dynamic_cast<VLSString*>(array->getObjectAtIndex(i + 2));
        if (!code || !name) {
            engine::log("variables: stored variable %zu is not (class code, value, name)", i / 3);
            continue;
        }
        VLSValueRef value =
            VLSValueRef::adopt(VLSClassFactory::allocValueForClassCode(code->getUnsignedInteger()));
        if (!value) {
            // Decision: a code that is not a value class gives no value; the variable is kept
            // as null so its name still exists.
            engine::log("variables: %s has unknown value class %u, read as null", name->c_str(),
                        code->getUnsignedInteger());
            setValueForName(VLSNullValue::nullValue(), name->getString(), nullptr, true);
            continue;
        }
        // Decoding comes before storing, so that observers receive the finished value.
        value->decode(array->getObjectAtIndex(i + 1));
        setValueForName(value.get(), name->getString(), nullptr, true);
    }
}

namespace {

// The order must match what setValuesWithArray reads.
void appendTriple(VLSArray* array, const std::string& name, const VLSObjectValue* value) {
    array->addObject(VLSNumber::numberWithUnsignedInteger(
        VLSClassFactory::classCodeForClassName(value->getClassName())));
    array->addObject(value->encode());
    array->addObject(VLSString::stringWithString(name));
}

} // namespace

// Triples come out in name order, and slot 0, having no name, is left out.
VLSArray* VLSVariableBlock::valuesArray() const {
    VLSArray* array = VLSArray::array();
    for (const auto& [name, index] : m_names)
        appendTriple(array, name, m_slots[index].value.get());
    return array;
}

// Keeps the caller's order and repeats. A name the block does not know is written as null and is
// not created.
VLSArray* VLSVariableBlock::valuesArrayWithNames(const std::vector<std::string>& names) const {
    VLSArray* array = VLSArray::array();
    for (const std::string& name : names)
        appendTriple(array, name, getValueForName(name));
    return array;
}

// Creates the variable if needed, so an observer can register before the first write. The list
// holds plain pointers, so an observer must be removed before it is destroyed; one added twice is
// called twice.
void VLSVariableBlock::addObserverForName(VLSVariableObserver* observer, std::string_view name) {
    Slot& slot = m_slots[getIndexForNameWithCreation(name)];
    if (!slot.observers)
        slot.observers = std::make_unique<std::vector<VLSVariableObserver*>>();
    slot.observers->push_back(observer);
}

void VLSVariableBlock::removeObserverForName(VLSVariableObserver* observer, std::string_view name) {
    const std::uint32_t index = getIndexForName(name);
    if (index == kNoVariable || !m_slots[index].observers)
        return;
    auto& list = *m_slots[index].observers;
    // Takes out every registration of this observer under the name, not just the first.
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

void VLSVariableBlock::removeAllObservers() {
    for (Slot& slot : m_slots)
        slot.observers.reset();
}

// Indexes obtained earlier are stale from here on, since new names reuse the same numbers; the
// generation count changes with each clearing. Observer lists go together with their slots.
void VLSVariableBlock::removeAllValues() {
    ++m_generation;
    m_names.clear();
    // Storage is kept (frames go back to their pool with it). Slot 0 is never written and never
    // observed: it stays.
    m_slots.resize(1);
}

// Returns a copy, which later changes to the slot's list do not affect.
std::vector<VLSVariableObserver*> VLSVariableBlock::observersAtIndex(std::uint32_t index) const {
    if (index >= m_slots.size() || !m_slots[index].observers)
        return {};
    return *m_slots[index].observers;
}

} // namespace vorlen
