#pragma once

// Named variable slots: the project's global variables, a symbol's variables, the locals of one
// function call. Each slot holds a value (never absent: a new slot holds a new null) and the
// observers told when it is written. Slot 0 always exists and is reserved: index 0 means "no such
// variable". Real variables get indices from 1 in order of creation; an index never changes while
// the block lives, and indices start again from 1 after removeAllValues.
//
// Write rule: writing the very value object a slot holds does nothing; otherwise the block takes
// a reference to the new value, releases the old one and, when asked to notify, tells each
// observer of the slot in the order they were added, skipping the initiator. Notification is
// synchronous and nested (an observer that writes another variable notifies that one's observers
// first); nesting deeper than kVLSNotificationDepthMax is cut off with one log line, so observers
// that feed each other cannot exhaust the stack.

#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSObjectValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlen {

class VLSArray;
class VLSVariableObserver;

class VLSVariableBlock {
public:
    using ValueMap = std::map<std::string, VLSObjectValue*, std::less<>>;
    static constexpr std::uint32_t kNoVariable = 0;

    // Slot 0 only.
    VLSVariableBlock();
    // Room for the map plus 4 slots, then setValues(values, copy).
    VLSVariableBlock(const ValueMap& values, bool copy);
    VLSVariableBlock(const VLSVariableBlock&) = delete;
    VLSVariableBlock& operator=(const VLSVariableBlock&) = delete;
    ~VLSVariableBlock();

    // The index of the name, 0 when unknown.
    std::uint32_t getIndexForName(std::string_view name) const;
    // Whether the slot at index (not 0) is the variable of that name: how a user checks an
    // index it remembered from another block of the same layout (the frames of one function).
    bool isNameAtIndex(std::string_view name, std::uint32_t index) const {
        return index != kNoVariable && index < m_slots.size() && m_slots[index].name == name;
    }
    // The index of the name; an unknown name gets the next slot, holding a new null value.
    std::uint32_t getIndexForNameWithCreation(std::string_view name);
    // The value, without a new reference; the shared null value when the name is unknown. index
    // (when given) receives the slot index, 0 when unknown.
    VLSObjectValue* getValueForName(std::string_view name, std::uint32_t* index = nullptr) const;
    // The value of a slot, without a new reference; the shared null value for slot 0 and for an
    // index outside the block.
    VLSObjectValue* getValueAtIndex(std::uint32_t index) const {
        return index == kNoVariable || index >= m_slots.size() ? nullValue()
                                                               : m_slots[index].value.get();
    }

    // The write rule above. An index outside the block (or 0) writes nothing and gives 0.
    std::uint32_t setValueAtIndex(VLSObjectValue* value, std::uint32_t index,
                                  VLSVariableObserver* initiator, bool notify);
    // Writes a number into the value the slot holds when nobody can tell it from a new value: a
    // plain number without members, held by this slot alone, with no observer to tell (or no
    // notification asked). False, and nothing written, otherwise.
    bool setNumberInPlace(std::uint32_t index, VLSNumberValue::Form number, bool notify) {
        VLSNumberValue* held = numberInPlace(index, notify);
        if (!held)
            return false;
        held->set(number.kind, number.magnitude);
        return true;
    }
    // Whether the slot has observers.
    bool isObserved(std::uint32_t index) const {
        return index < m_slots.size() && m_slots[index].observers &&
               !m_slots[index].observers->empty();
    }
    // The number setNumberInPlace writes into; null where it writes nothing.
    VLSNumberValue* numberInPlace(std::uint32_t index, bool notify) {
        if (index == kNoVariable || index >= m_slots.size())
            return nullptr;
        Slot& slot = m_slots[index];
        VLSObjectValue* held = slot.value.get();
        if (held->getType() != VLSObjectValue::Type::Number || held->getRetainCount() != 1 ||
            held->isPermanent() || !held->getMembers().empty())
            return nullptr;
        if (notify && slot.observers && !slot.observers->empty())
            return nullptr;
        return static_cast<VLSNumberValue*>(held);
    }
    // Creates the variable when needed; gives its index.
    std::uint32_t setValueForName(VLSObjectValue* value, std::string_view name,
                                  VLSVariableObserver* initiator, bool notify);
    // setValueForName(v, name, none, true) for each entry in name order, v the map's value or,
    // when copy is true, its copy(false).
    void setValues(const ValueMap& values, bool copy);

    // Stored form: triples (class code, stored value, name) in one flat array. Decoding asks the
    // class factory for a value of each code and skips triples it cannot read (a code that is
    // not a value class, elements of the wrong kind), with one log line each.
    void setValuesWithArray(const VLSArray* array);
    // All variables in name order; autoreleased.
    VLSArray* valuesArray() const;
    // The given names in the given order (an unknown name stores null); autoreleased.
    VLSArray* valuesArrayWithNames(const std::vector<std::string>& names) const;

    // Creates the variable when needed and appends the observer (the same observer may be added
    // twice and is then told twice).
    void addObserverForName(VLSVariableObserver* observer, std::string_view name);
    // Removes every occurrence of the observer from that variable's list.
    void removeObserverForName(VLSVariableObserver* observer, std::string_view name);
    void removeAllObservers();
    // Releases every value, drops every observer list and every name; only slot 0 stays.
    void removeAllValues();

    // Number of variables (slot 0 not counted).
    std::size_t count() const { return m_slots.size() - 1; }
    // Names with their slot indices, in byte-wise name order.
    using Names = std::vector<std::pair<std::string, std::uint32_t>>;
    const Names& getNames() const { return m_names; }
    // Counts removeAllValues calls: an index cached by a user stays valid while this is unchanged
    // (after a reset the same index may name another variable).
    std::uint32_t getGeneration() const { return m_generation; }
    // Observers of a slot, in the order added (empty for none).
    std::vector<VLSVariableObserver*> observersAtIndex(std::uint32_t index) const;

private:
    struct Slot {
        VLSValueRef value;
        std::unique_ptr<std::vector<VLSVariableObserver*>> observers;
        std::string name;
    };
    void appendSlot(std::string_view name);
    static VLSObjectValue* nullValue();
    void notify(std::uint32_t index, VLSObjectValue* value, VLSVariableObserver* initiator);

    // A sorted vector rather than a map: a frame's block emptied for the pool keeps its storage,
    // so calls do not allocate in steady state.
    Names m_names;
    std::vector<Slot> m_slots;
    std::uint32_t m_generation = 0;
};

} // namespace vorlen
