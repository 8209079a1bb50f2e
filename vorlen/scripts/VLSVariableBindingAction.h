#pragma once

// Ties a variable to a property of a graphic, in both directions, with a scale s and an offset
// o: the variable's number v drives the property as v / s - o (opacity: v / s × 2.55 - o, from a
// percentage), and the property p writes (p + o) × s back to the variable (opacity: (p + o) /
// 2.55 × s). At the end of loading the binding registers with its variable and with its graphic
// for its type; then the variable drives the graphic when the direction flag says so, otherwise
// the variable takes the graphic's value without telling anyone.
//
// Types: 0 position x, 1 position y, 2 scale x, 3 scale y, 4 rotation, 5 opacity, 6 skew x,
// 7 skew y, 8 z order (the parent symbol re-sorts its touch listeners), 9 sound-effect volume,
// 10 music volume (both as percentages), 12 the music's play time in seconds (the variable seeks
// the music), 13 the music's progress in percent of the current music action's sound (nothing
// without a current music action), 14 the play time of a video layer (the variable seeks the
// video), 15 the running text of a text label or a text edit layer (the value's text; a label
// without text writes nothing back), 30 the row a table row sprite shows (the number's magnitude,
// truncated; nothing is written back). Other types do nothing in either direction.
//
// Properties: 201 the target graphic (1-based; the owner symbol by default), 401 the variable node
// (replaces 301), 402 the type, 403 the scale (1.0), 404 the offset (0.0), 405 the direction
// (true: the variable drives the graphic at load; false by default).

#include "vorlen/scripts/VLSVariableObserver.h"

namespace vorlen {

class VLSGraphic;
class VLSVariableNode;

class VLSVariableBindingAction : public VLSVariableObserver {
public:
    static constexpr std::uint32_t kPropertyTargetGraphicId = 201;
    static constexpr std::uint32_t kPropertyBindingVariableNodeId = 401;
    static constexpr std::uint32_t kPropertyBindingType = 402;
    static constexpr std::uint32_t kPropertyScale = 403;
    static constexpr std::uint32_t kPropertyOffset = 404;
    static constexpr std::uint32_t kPropertyVariableDrivesGraphic = 405;

    enum Type : std::uint32_t {
        kPositionX = 0,
        kPositionY = 1,
        kScaleX = 2,
        kScaleY = 3,
        kRotation = 4,
        kOpacity = 5,
        kSkewX = 6,
        kSkewY = 7,
        kZOrder = 8,
        kEffectsVolume = 9,
        kMusicVolume = 10,
        kMusicTime = 12,
        kMusicProgress = 13,
        kVideoTime = 14,
        kText = 15,
        kTableRow = 30,
        kGroupIndex = 100,
    };

    explicit VLSVariableBindingAction(VLSCodeDictionary* properties = nullptr);
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    void didFinishLoadingPhase() override;
    // Variable to graphic.
    void didChangeVariable(VLSObjectValue* value) override;

    // 1 (general).
    virtual unsigned getActionType() const;
    // Graphic to variable: the property's value written through the variable node, with this
    // binding as the initiator.
    virtual void updateVariable(bool notify);
    // The target graphic, resolved on first use; the owner symbol by default.
    virtual VLSGraphic* getTargetGraphic();

    // The property value a variable value gives (v / s - o, opacity scaled from a percentage);
    // what graphics use when a bound variable drives them at their start.
    float graphicValueForVariable(double v) const;

    std::uint32_t getBindingType() const { return m_bindingType; }
    float getScale() const { return m_scale; }
    float getOffset() const { return m_offset; }
    bool getVariableDrivesGraphic() const { return m_variableDrivesGraphic; }

private:
    // The length of the current music action's sound (seconds); 0 without one.
    double currentMusicDuration() const;
    void applyToGraphic(VLSGraphic* graphic, VLSObjectValue* value);
    // True when the variable's number drives the property to exactly that value.
    bool variableGives(VLSVariableNode* variable, float property);

    std::uint32_t m_targetGraphicId = kNoIndex;
    std::uint32_t m_bindingType = 0;
    float m_scale = 1.0f;
    float m_offset = 0.0f;
    bool m_variableDrivesGraphic = false;
    VLSGraphic* m_targetGraphic = nullptr;
    bool m_applying = false;
};

} // namespace vorlen
