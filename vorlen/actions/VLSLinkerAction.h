#pragma once

// A linker: an instant call that connects an event (a touch phase on a graphic, a start time in
// a group, an observed notification, a tick) to another action of its container symbol. Its
// call tests a run condition and, when the condition holds, sends a link message to its target
// action.
//
// Run conditions (403): 0 (or any unknown value) always; 1 a probability, drawn alone or as a
// member of an exclusive linkers group; 2 counter modulo modulus is 0, 3 it is not (the counter
// counts every test); 4 a script expression is true.
// Link messages (402): 0 trigger (only an enabled target; with "not while running" only one
// that does not run), 1 interrupt, 2 interrupt every action group of the symbol, 3 enable,
// 4 disable, 6 pause, 7 resume; any other does nothing.
//
// Properties (after those of VLSInstantCallAction): 401 target action id (index), 402 message,
// 403 condition, 406 probability (condition 1), 407 exclusive group id (condition 1, index),
// 405 modulus and 404 first counter value (conditions 2 and 3), 408 expression node id
// (condition 4, index), 409 not while running.

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSExclusiveLinkersGroup;
class VLSResource;
class VLSSymbol;

class VLSLinkerAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyTargetActionId = 401;
    static constexpr std::uint32_t kPropertyMessage = 402;
    static constexpr std::uint32_t kPropertyCondition = 403;
    static constexpr std::uint32_t kPropertyFirstCounter = 404;
    static constexpr std::uint32_t kPropertyModulus = 405;
    static constexpr std::uint32_t kPropertyProbability = 406;
    static constexpr std::uint32_t kPropertyExclusiveGroupId = 407;
    static constexpr std::uint32_t kPropertyExpressionNodeId = 408;
    static constexpr std::uint32_t kPropertyNotWhileRunning = 409;

    // Link messages (402).
    static constexpr std::int32_t kMessageTrigger = 0;
    static constexpr std::int32_t kMessageInterrupt = 1;
    static constexpr std::int32_t kMessageInterruptAll = 2;
    static constexpr std::int32_t kMessageEnable = 3;
    static constexpr std::int32_t kMessageDisable = 4;
    static constexpr std::int32_t kMessageNone = 5;
    static constexpr std::int32_t kMessagePause = 6;
    static constexpr std::int32_t kMessageResume = 7;

    // Run conditions (403).
    static constexpr std::int32_t kConditionAlways = 0;
    static constexpr std::int32_t kConditionProbability = 1;
    static constexpr std::int32_t kConditionCounterMultiple = 2;
    static constexpr std::int32_t kConditionCounterNotMultiple = 3;
    static constexpr std::int32_t kConditionExpression = 4;

    explicit VLSLinkerAction(VLSCodeDictionary* properties = nullptr);
    ~VLSLinkerAction() override;

    VLS_DECLARE_CLASS_NAME()
    // The instant call's codes, then the linker's (see the class comment); the codes that
    // depend on the condition are read for that condition only. True.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Kind 8.
    unsigned getActionType() const override;
    // When testRunCondition() holds, sendLinkMessage(container symbol).
    void actionCall() override;

    // Virtual operations, in slot order.
    // The action with the target id in the action's container (its symbol's table, or the
    // manager's for a project-level linker). Looked up once and cached; a failed look-up is
    // tried again next time.
    virtual VLSAction* getTargetAction();
    // The container's resource with the expression node id, cached.
    virtual VLSResource* getExprNode();
    // The container's resource with the exclusive group id when it is an exclusive linkers
    // group, cached.
    virtual VLSExclusiveLinkersGroup* getExclusiveGroup();
    // See the class comment. Counts the counter of conditions 2 and 3.
    virtual bool testRunCondition();
    // Sets the target's sending linker to this linker (whatever the message), then applies the
    // message. Message 2 works on symbol (nothing when null); every other needs the target.
    virtual void sendLinkMessage(VLSSymbol* symbol);

    // Evaluates a condition expression node with the container symbol's instance pushed; true
    // when it could be evaluated, with its truth in result; condition 4 is false otherwise.
    virtual bool evaluateCondition(VLSResource* node, bool& result);

    std::uint32_t getTargetActionId() const { return m_targetActionId; }
    void setTargetActionId(std::uint32_t id) {
        m_targetActionId = id;
        m_targetCache = nullptr;
    }
    std::int32_t getMessage() const { return m_message; }
    void setMessage(std::int32_t message) { m_message = message; }
    std::int32_t getCondition() const { return m_condition; }
    void setCondition(std::int32_t condition) { m_condition = condition; }
    bool isNotWhileRunning() const { return m_notWhileRunning; }
    void setNotWhileRunning(bool on) { m_notWhileRunning = on; }
    // Condition 1.
    float getProbability() const { return m_probability; }
    void setProbability(float probability) { m_probability = probability; }
    std::uint32_t getExclusiveGroupId() const { return m_exclusiveGroupId; }
    void setExclusiveGroupId(std::uint32_t id) {
        m_exclusiveGroupId = id;
        m_exclusiveGroupCache = nullptr;
    }
    // Conditions 2 and 3.
    std::int32_t getModulus() const { return m_modulus; }
    void setModulus(std::int32_t modulus) { m_modulus = modulus; }
    std::int32_t getCounter() const { return m_counter; }
    void setCounter(std::int32_t counter) { m_counter = counter; }
    // Condition 4.
    std::uint32_t getExpressionNodeId() const { return m_expressionNodeId; }
    void setExpressionNodeId(std::uint32_t id) {
        m_expressionNodeId = id;
        m_expressionNodeCache = nullptr;
    }

protected:
    // The container's resource with that id: the parent symbol's table, or the manager's for a
    // project-level linker; null without either.
    VLSResource* containerResource(std::uint32_t id) const;
    // Applies a message to a target (see the class comment), without touching its sending
    // linker; message 0 starts it with trigger().
    void applyMessage(VLSAction* target, VLSSymbol* symbol);

    std::uint32_t m_targetActionId = kNoIndex;
    std::int32_t m_message = kMessageTrigger;
    std::int32_t m_condition = kConditionAlways;
    bool m_notWhileRunning = false;
    VLSAction* m_targetCache = nullptr;
    // The condition's value and state, one field per meaning.
    float m_probability = 0.0f;
    std::int32_t m_modulus = 0;
    std::uint32_t m_expressionNodeId = kNoIndex;
    std::uint32_t m_exclusiveGroupId = kNoIndex;
    std::int32_t m_counter = 0;
    VLSResource* m_expressionNodeCache = nullptr;
    VLSExclusiveLinkersGroup* m_exclusiveGroupCache = nullptr;
};

} // namespace vorlen
