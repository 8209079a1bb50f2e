#pragma once

// A text editor over the page. On initNode the host's editor is set up at the layer's frame with
// the running text; when the user finishes editing, the host hands the text back by UI code,
// it becomes the running text and the layer's text binding (a variable binding of the text
// kind) writes it into its variable, telling the variable's observers.
//
// Properties (after those of VLSGraphicGroup): 401 text binding id (index in the symbol).
//
// Decision: a finished edit that leaves the field empty writes the empty text into the variable.
// A label writes nothing back when it has no text, but here the user deleted the text on
// purpose; keeping the old value would report text that is no longer in the field.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSExternalViewLayer.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSVariableBindingAction;

class VLSTextEditLayer : public VLSExternalViewLayer {
public:
    static constexpr std::uint32_t kPropertyTextBindingId = 401;

    explicit VLSTextEditLayer(VLSCodeDictionary* properties = nullptr);
    ~VLSTextEditLayer() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The group's initNode, then setupView.
    bool initNode() override;
    // Host SetupTextEdit: UI code, running text, visible (the node visible), x, y, width,
    // height.
    void setupView() override;
    // The running text becomes the text; the text binding, when there is one, updates its
    // variable with notification.
    virtual void didCompleteEdit(const std::string& text);
    virtual void setRunningText(const std::string& text) { m_runningText = text; }
    virtual const std::string& getRunningText() const { return m_runningText; }

    // The symbol's resource with the text binding id, looked up once; null without one.
    VLSVariableBindingAction* getTextBinding();
    std::uint32_t getTextBindingId() const { return m_textBindingId; }

private:
    std::uint32_t m_textBindingId = kNoIndex;
    VLSVariableBindingAction* m_textBinding = nullptr;
    bool m_textBindingResolved = false;
    std::string m_runningText;
};

} // namespace vorlen
