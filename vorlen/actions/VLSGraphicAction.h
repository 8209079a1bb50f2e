#pragma once

// Base of the actions that change one transform property of their target graphic: position,
// rotation, scale, skew, opacity, visibility or sprite-sheet frame. Relative actions change the
// node's current value by the action's value; absolute ones set or reach the value itself.
// Graphic actions ignore project notifications.
//
// Properties (after those of VLSAction): 301 relative (boolean, default true).
//
// Also home of the helpers the graphic actions share: reading their codes, the target as a
// group, and the hook that evaluates the script expressions of the script-driven variants
// (VLSScriptedTransform).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSAction.h"

#include <cstdint>

namespace vorlen {

namespace engine {
class Node;
}

class VLSGraphicGroup;
class VLSResource;

class VLSGraphicAction : public VLSAction {
public:
    static constexpr std::uint32_t kPropertyRelative = 301;

    explicit VLSGraphicAction(VLSCodeDictionary* properties = nullptr);

    // The action's codes, then 301. True.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Graphic actions are never started by a notification: nothing.
    void notify(const char* message) override;

    // A stand-alone engine action for the value (positions multiplied by scale); none here.
    virtual engine::FiniteTimeAction* universalCCAction(float scale);
    // Copy the target node's value of the action's kind into the action, and back. Nothing
    // here. Nothing in the player calls them; they are kept for the editor's preview.
    virtual void saveNodeState();
    virtual void restoreNodeState();

    // The opacity of a percentage that a script gives: × 255 ÷ 100 in float, truncated toward
    // zero. Decision: held to 0..255 (a negative or non-number result gives 0), instead of an
    // opacity beyond what a graphic can show or the wrapped low 8 bits of one.
    static std::uint32_t opacityOfPercentage(float percentage);
    // True for the kinds move, scale, rotation, fade and visibility.
    static bool isGraphicAction(const VLSAction* action);

    bool isRelative() const { return m_relative; }
    void setRelative(bool relative) { m_relative = relative; }

    // The target graphic when it is a group (symbols and pages are groups), else null.
    VLSGraphicGroup* getTargetGroup();
    // The target graphic's node (created when missing), or null without a target.
    engine::Node* getTargetNode();

    // The container's resource with that id, or null (none for kNoIndex).
    VLSResource* getContainerResource(std::uint32_t id) const;
    // Evaluates a script expression node in the parent symbol's instance and gives its number
    // value; false when it cannot be evaluated (the caller then uses its missing value). Called
    // by VLSScriptedTransform::evaluate only.
    virtual bool evaluateExpression(VLSResource* expression, double& value);

protected:
    // Readers of one code each: the value when the code is present with the expected type,
    // else the fallback given.
    static bool readBoolean(VLSCodeDictionary* properties, std::uint32_t code, bool fallback);
    static float readFloat(VLSCodeDictionary* properties, std::uint32_t code, float fallback);
    static std::int32_t readInteger(VLSCodeDictionary* properties, std::uint32_t code,
                                    std::int32_t fallback);
    static std::uint32_t readUnsigned(VLSCodeDictionary* properties, std::uint32_t code,
                                      std::uint32_t fallback);
    // A 1-based file index read as 0-based (0 in the file gives kNoIndex).
    static std::uint32_t readIndex(VLSCodeDictionary* properties, std::uint32_t code,
                                   std::uint32_t fallback);
    static engine::Vec2 readPoint(VLSCodeDictionary* properties, std::uint32_t code,
                                  const engine::Vec2& fallback);
    static engine::Rect readRect(VLSCodeDictionary* properties, std::uint32_t code,
                                 const engine::Rect& fallback);

    bool m_relative = true;
};

} // namespace vorlen
