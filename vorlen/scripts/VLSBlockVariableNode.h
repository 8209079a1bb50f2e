#pragma once

// A named variable of a variable block. Properties: 401 the scope (1-based index; none, the
// default, means the project's global variables; 0 after conversion the variables of the symbol
// that owns the node; any other k the locals of the innermost call under way of the function
// whose body node has identifier k), 402 the variable name.
//
// For the global and symbol scopes the block and the slot index are cached once found, so a read
// is an indexed access after the first; for function scopes the stack is walked each time. An
// unknown name reads as the shared null (and is looked up again next time); writing it creates
// it. A function scope with no call under way reads as undefined and writes nothing.

#include "vorlen/scripts/VLSVariableBlock.h"
#include "vorlen/scripts/VLSVariableNode.h"

#include <cstdint>
#include <set>
#include <string>

namespace vorlen {

class VLSVariableBlock;

class VLSBlockVariableNode : public VLSVariableNode {
public:
    static constexpr std::uint32_t kPropertyScope = 401;
    static constexpr std::uint32_t kPropertyVariableName = 402;
    static constexpr std::uint32_t kScopeGlobal = 0xFFFFFFFFu;
    static constexpr std::uint32_t kScopeSymbol = 0;

    explicit VLSBlockVariableNode(VLSCodeDictionary* properties = nullptr);
    // Unregisters its observers from the block unless its container is being torn down.
    ~VLSBlockVariableNode() override;
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    void prepareDestruct() override;
    VLSCommitResult commit() override;
    void commitOperand(VLSOperand& out) override;
    void writeValue(VLSObjectValue* value, VLSVariableObserver* initiator, bool notify) override;
    void writeNumber(VLSNumberValue::Form number, VLSVariableObserver* initiator,
                     bool notify) override;
    void addObserver(VLSVariableObserver* observer) override;
    void removeObserver(VLSVariableObserver* observer) override;

    // The block the scope designates; null when there is none (no project frame, no symbol
    // frame, no call of that function under way).
    VLSVariableBlock* getVariableBlock();

    // The variable's value, without a new reference; null when there is no block. Reading has no
    // effect: the same as commit() without the record.
    VLSObjectValue* read();
    // read() where the project's or the symbol's variable was found before: an indexed access.
    VLSObjectValue* readCached() {
        if (hasCachedSlot())
            return m_cachedBlock->getValueAtIndex(m_cachedIndex);
        return read();
    }
    // writeNumber(number, none, notify) where it takes the number into the value the variable
    // holds; false, with nothing written, where it would not.
    bool writeNumberInPlace(VLSNumberValue::Form number, bool notify) {
        return hasCachedSlot() && m_cachedBlock->setNumberInPlace(m_cachedIndex, number, notify);
    }
    // The block and slot index read() found, when they are still the variable's.
    bool cachedSlot(VLSVariableBlock*& block, std::uint32_t& index) const {
        if (!hasCachedSlot())
            return false;
        block = m_cachedBlock;
        index = m_cachedIndex;
        return true;
    }
    // Whether the scope is the project's or the symbol's (the block is found once).
    bool hasCachedScope() const { return isCachedScope(); }

    std::uint32_t getScope() const { return m_scope; }
    void setScope(std::uint32_t scope);
    const std::string& getVariableName() const { return m_variableName; }
    void setVariableName(std::string name);

private:
    bool isCachedScope() const { return m_scope == kScopeGlobal || m_scope == kScopeSymbol; }
    // The block and the slot index found before are still those of the variable.
    bool hasCachedSlot() const {
        return m_cachedBlock && m_cachedIndex != 0 && isCachedScope() &&
               m_cachedGeneration == m_cachedBlock->getGeneration();
    }

    std::uint32_t m_scope = kScopeGlobal;
    std::string m_variableName;
    std::uint32_t m_cachedIndex = 0;
    std::uint32_t m_cachedGeneration = 0;
    VLSVariableBlock* m_cachedBlock = nullptr;
    // For a function scope: the slot index the name had in the last frame read, checked by name.
    std::uint32_t m_localIndex = 0;
    std::set<VLSVariableObserver*> m_observers;
    bool m_tearingDown = false;
};

} // namespace vorlen
