#pragma once

// A function frame (activation record): the function's body node identifier, the frame's
// locals (a variable block), and the frame that was on top of the script stack when this one was
// pushed. A frame that owns its members is an object built by a constructor call and keeps its
// members itself; one that does not forwards every member access to its previous frame (nothing
// happens without one). A frame prints nothing, is true, converts to not-a-number and === only
// to itself.
//
// Stored form (the frame record): an array of three: owns-members (boolean), the body
// identifier (1-based, 0 for none), and the locals as triples (class code, stored value, name)
// in name order.

#include "vorlen/scripts/VLSObjectValue.h"
#include "vorlen/scripts/VLSVariableBlock.h"

#include <cstdint>

namespace vorlen {

class VLSFuncValue : public VLSObjectValue {
public:
    static constexpr std::uint32_t kNoFunction = 0xFFFFFFFFu;

    VLSFuncValue() : VLSObjectValue(Type::Func) {}

    static const std::string& className();
    const std::string& getClassName() const override;
    // A new frame from the pool: no body, not owning members, no previous frame, empty locals.
    static VLSValueRef newValue();
    // The same, typed.
    static engine::Ref<VLSFuncValue> newFrame();

    bool decode(VLSObject* object) override;
    VLSObject* encode() const override;
    // A new frame with the same body identifier and owns-members flag, then the members; never
    // the locals or the previous frame.
    VLSValueRef copy(bool deep) const override;
    void print(std::string* text) const override;
    void setMemberForKey(VLSObjectValue* value, std::string_view key) override;
    VLSObjectValue* getMemberForKey(std::string_view key) const override;
    void removeMemberForKey(std::string_view key) override;
    VLSValueRef newIs(const VLSObjectValue& b) const override;

    std::uint32_t getFuncId() const { return m_funcId; }
    void setFuncId(std::uint32_t id) { m_funcId = id; }
    bool getOwnsMembers() const { return m_ownsMembers; }
    void setOwnsMembers(bool owns) { m_ownsMembers = owns; }
    VLSFuncValue* getPreviousFrame() const { return m_previousFrame; }
    void setPreviousFrame(VLSFuncValue* frame) { m_previousFrame = frame; }
    VLSVariableBlock& getLocals() { return m_locals; }
    const VLSVariableBlock& getLocals() const { return m_locals; }

protected:
    void recycle() override;

private:
    // The frame whose own members this frame's member access reaches: itself when it owns
    // members, else the first owning frame down the previous links; null when there is none.
    VLSFuncValue* memberOwner() const;
    std::uint32_t m_funcId = kNoFunction;
    bool m_ownsMembers = false;
    // Not owned: the script stack sets it while both frames are on it.
    VLSFuncValue* m_previousFrame = nullptr;
    VLSVariableBlock m_locals;
};

} // namespace vorlen
