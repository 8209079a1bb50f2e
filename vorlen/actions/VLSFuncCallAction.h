#pragma once

// An instant call that runs a script function: a new frame with the body's identifier, the body
// run in it (no arguments), the result dropped.
//
// Properties (after those of VLSInstantCallAction): 401 the function body identifier (1-based,
// none by default), 402 global (boolean, default false): the body is one of the project's own
// resources rather than one of the container symbol's.

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSFuncBodyNode;

class VLSFuncCallAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyBodyId = 401;
    static constexpr std::uint32_t kPropertyGlobal = 402;

    explicit VLSFuncCallAction(VLSCodeDictionary* properties = nullptr);
    ~VLSFuncCallAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // Runs the body in a new frame; nothing when the body does not resolve.
    void actionCall() override;

    // The body: the resource manager's resource when global is set, the container symbol's
    // otherwise; null when the identifier names no function body.
    VLSFuncBodyNode* getBodyNode();

    std::uint32_t getBodyId() const { return m_bodyId; }
    void setBodyId(std::uint32_t id) { m_bodyId = id; }
    bool getGlobalBody() const { return m_globalBody; }
    void setGlobalBody(bool on) { m_globalBody = on; }

private:
    std::uint32_t m_bodyId = kNoIndex;
    bool m_globalBody = false;
};

} // namespace vorlen
