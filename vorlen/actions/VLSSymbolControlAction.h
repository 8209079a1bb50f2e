#pragma once

// An instant call that controls its container symbol: pause, resume or interrupt every action
// group, start the prologue, or reset the symbol to its stored values. Operation 0 picks by the
// action's own id: the symbol's built-in control actions (ids 1 to 3, made by the symbol on
// first use) reset (id 1), start (id 2) or do nothing (id 3).
//
// Properties (after those of VLSInstantCallAction): 401 operation.

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSActionGroup;
class VLSSymbol;

class VLSSymbolControlAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyOperation = 401;

    // Operations (401).
    static constexpr std::int32_t kOperationById = 0;
    static constexpr std::int32_t kOperationPause = 1;
    static constexpr std::int32_t kOperationResume = 2;
    static constexpr std::int32_t kOperationInterrupt = 3;
    static constexpr std::int32_t kOperationStart = 4;
    static constexpr std::int32_t kOperationReset = 5;

    // Ids whose operation 0 means reset and start.
    static constexpr std::uint32_t kResetId = 1;
    static constexpr std::uint32_t kStartId = 2;

    explicit VLSSymbolControlAction(VLSCodeDictionary* properties = nullptr);
    ~VLSSymbolControlAction() override;

    // The built-in control action of a symbol: container symbol and its manager, id, operation
    // 0, no target. Made with one reference for the caller.
    static VLSSymbolControlAction* createForSymbol(VLSSymbol* symbol, std::uint32_t id);

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The operation on the container symbol; nothing without one or for an unknown operation.
    void actionCall() override;

    // Virtual operations, in slot order: operations 5, 4, 3, 1 and 2. Each does nothing
    // without a container symbol.
    // Interrupts every action group of the symbol but the one of the sending linker (all of
    // them without one), then puts the symbol back to its stored values (initNode).
    virtual void resetTarget();
    // The symbol's prologue, at once.
    virtual void triggerPrologues();
    // Every action group of the symbol, none excepted.
    virtual void interruptAllActions();
    virtual void pauseAllActions();
    virtual void resumeAllActions();

    std::int32_t getOperation() const { return m_operation; }
    void setOperation(std::int32_t operation) { m_operation = operation; }

private:
    // The action group of the linker whose link message triggered this action (its sending
    // linker); null without one.
    VLSActionGroup* getSendingLinkerGroup() const;

    std::int32_t m_operation = kOperationById;
};

} // namespace vorlen
