#pragma once

// An instant fade whose opacity comes from a script expression at every run: the result is a
// percentage, opacity := result × 255 ÷ 100 converted to an unsigned integer (0 without the
// expression). Decision: results outside 0..100 % are held to 0..255 (a negative or non-number
// result gives 0) instead of handing the graphic an opacity it cannot show.
//
// Properties (after those of VLSInstantFadeAction): 601 opacity expression id (index).

#include "vorlen/actions/VLSInstantFadeAction.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSResource;

class VLSVariableInstantFadeAction : public VLSInstantFadeAction {
public:
    static constexpr std::uint32_t kPropertyExpressionId = 601;

    explicit VLSVariableInstantFadeAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // value := getCurrentTargetFade(), then the instant fade.
    void instantAction() override;

    VLSResource* getExpressionNode() const;
    std::uint32_t getCurrentTargetFade();

    std::uint32_t getExpressionId() const { return m_expressionId; }

protected:
    std::uint32_t m_expressionId = kNoIndex;
};

} // namespace vorlen
