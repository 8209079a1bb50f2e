#pragma once

// An instant call that hands an address to the host, which opens it in a web view.
//
// Properties (after those of VLSInstantCallAction): 401 address.

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>
#include <string>
#include <utility>

namespace vorlen {

class VLSOpenURLAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyAddress = 401;

    explicit VLSOpenURLAction(VLSCodeDictionary* properties = nullptr);
    ~VLSOpenURLAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // The shared utility object's openURL(address). An empty address opens nothing.
    void actionCall() override;

    const std::string& getAddress() const { return m_address; }
    void setAddress(std::string address) { m_address = std::move(address); }

private:
    std::string m_address;
};

} // namespace vorlen
