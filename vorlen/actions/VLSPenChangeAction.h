#pragma once

// An instant call that sets the pen of its target drawing layer: colour, then width (a width
// outside the layer's range is clamped by the layer). Points added afterwards take the new pen;
// strokes already on the board keep theirs.
//
// Properties (after those of VLSInstantCallAction): 401 pen width (float; default 10), 402 pen
// colour (colour string; default opaque black).

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSGeometry.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSPenChangeAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyPenWidth = 401;
    static constexpr std::uint32_t kPropertyPenColor = 402;

    explicit VLSPenChangeAction(VLSCodeDictionary* properties = nullptr);
    ~VLSPenChangeAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // Nothing when the target is not a drawing layer.
    void actionCall() override;

    float getPenWidth() const { return m_penWidth; }
    void setPenWidth(float width) { m_penWidth = width; }
    const VLSColor4B& getPenColor() const { return m_penColor; }
    void setPenColor(const VLSColor4B& color) { m_penColor = color; }

private:
    float m_penWidth = 10.0f;
    VLSColor4B m_penColor{0, 0, 0, 255};
};

} // namespace vorlen
