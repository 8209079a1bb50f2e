#pragma once

// A graphic group that stands for a native view of the host laid over the page: a video player,
// a web view, a text editor or an advertisement view. It takes a UI code from the UI event
// manager (by which host and player name the view), computes the view's frame from its own
// bounds, and tells the host to create, hide, fade and remove the view. Touches on the view come
// back by UI code and trigger the layer's linkers of that event.
//
// Decisions:
//  - A frame value that is not a number counts as 0 and one beyond kVLSViewFrameMax is clamped
//    to it, so the host is never handed a frame it cannot lay out.
//  - The UI code is given back to the manager when the layer is destroyed, and the layer
//    leaves its symbol's external views then (or when its symbol tears its resources down), so
//    neither keeps a pointer to a layer that is gone. A view still on screen is removed from the
//    host then as well: a view whose layer is gone could never be removed otherwise.

#include "engine/base/Geometry.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphicGroup.h"

#include <cstdint>

namespace vorlen {

class VLSCodeDictionary;

class VLSExternalViewLayer : public VLSGraphicGroup {
public:
    explicit VLSExternalViewLayer(VLSCodeDictionary* properties = nullptr);
    ~VLSExternalViewLayer() override;

    VLS_DECLARE_CLASS_NAME()
    // A new UI code (this layer registered under it), then the group's codes, then the layer
    // joins its symbol's external views.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    using VLSGraphicGroup::updateAccOpacity;
    // The group's, then the view follows: setViewOpacity(running opacity) and
    // setViewHidden(not node visible).
    void updateAccOpacity(bool notify) override;
    // The group's, then the view follows: setViewHidden(not node visible). (A visibility action
    // shows and hides without working the opacity out again.)
    void show() override;
    void hide() override;
    // The linkers of that event (0 began, 1 ended) when the code is this layer's.
    void touchUI(unsigned uiCode, int event) override;
    // The group's, and the layer leaves its symbol's external views.
    void prepareDestruct() override;

    // Creates the host's view; nothing in the base.
    virtual void setupView();
    // Host RemoveView with the UI code.
    virtual void removeView();
    // Host setViewHidden with the UI code and the flag.
    virtual void setViewHidden(bool hidden);
    // Host setViewAlpha with the UI code and opacity / 255.
    virtual void setViewOpacity(std::uint32_t opacity);
    // The group's external bounds, clamped (see the header comment).
    virtual engine::Rect getUIFrame();

    std::uint32_t getUICode() const { return m_uiCode; }
    // True from setupView until removeView.
    bool isViewShown() const { return m_viewShown; }

    // A frame with every value a finite number within kVLSViewFrameMax.
    static engine::Rect clampFrame(const engine::Rect& frame);

protected:
    void leaveSymbol();

    std::uint32_t m_uiCode;
    bool m_viewShown = false;
    bool m_leftSymbol = false;
};

} // namespace vorlen
