#pragma once

// An advertisement view over the page: on initNode the host communicator sets the view up with
// the ad unit and kind at the layer's frame.
//
// Properties (after those of VLSGraphicGroup): 401 ad unit (string), 402 second text (string,
// stored only), 403 ad kind (integer).

#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSExternalViewLayer.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSAdmobLayer : public VLSExternalViewLayer {
public:
    static constexpr std::uint32_t kPropertyAdUnit = 401;
    static constexpr std::uint32_t kPropertySecondText = 402;
    static constexpr std::uint32_t kPropertyAdKind = 403;

    explicit VLSAdmobLayer(VLSCodeDictionary* properties = nullptr);
    ~VLSAdmobLayer() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The group's initNode, then setupView.
    bool initNode() override;
    // Host communicator setupAdView: UI code, ad unit, ad kind, hidden (the node not visible),
    // x, y, width, height.
    void setupView() override;

    const std::string& getAdUnit() const { return m_adUnit; }
    const std::string& getSecondText() const { return m_secondText; }
    std::int32_t getAdKind() const { return m_adKind; }

private:
    std::string m_adUnit;
    std::string m_secondText;
    std::int32_t m_adKind = 0;
};

} // namespace vorlen
