#pragma once

// A web view over the page: on initNode the host's view is set up at the layer's frame and
// loads the layer's address.
//
// Properties (after those of VLSGraphicGroup): 401 URL (string).

#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSExternalViewLayer.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSWebViewLayer : public VLSExternalViewLayer {
public:
    static constexpr std::uint32_t kPropertyURL = 401;

    explicit VLSWebViewLayer(VLSCodeDictionary* properties = nullptr);
    ~VLSWebViewLayer() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The group's initNode, setupView, then loadURL.
    bool initNode() override;
    // Host SetupWebView: UI code, hidden (the node not visible), x, y, width, height.
    void setupView() override;
    // Host LoadWebURL: UI code, URL.
    virtual void loadURL();

    const std::string& getURL() const { return m_url; }

private:
    std::string m_url;
};

} // namespace vorlen
