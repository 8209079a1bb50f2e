#pragma once

// A graphic group whose node clips its subtree to a rect (a VLSCCClipedNode).
//
// Properties (after those of VLSGraphicGroup): 401 clip rect (node space; default
// (0, 0, size)), 402 clip in parent space.

#include "engine/base/Geometry.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphicGroup.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSCodeDictionary;
class VLSResource;

class VLSClipLayer : public VLSGraphicGroup {
public:
    static constexpr std::uint32_t kPropertyClipRect = 401;
    static constexpr std::uint32_t kPropertyClipInParentSpace = 402;

    explicit VLSClipLayer(VLSCodeDictionary* properties = nullptr);
    ~VLSClipLayer() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The group's replica plus clip rect and clip-in-parent-space flag.
    VLSResource* replicate(VLSResource* target) override;
    // A VLSCCClipedNode with the clip rect and this layer as owner, then the group's node tree.
    engine::Node* createNode() override;
    // The group's initNode, then the clip rect and the flag are copied into the node.
    bool initNode() override;

    const engine::Rect& getClipRect() const { return m_clipRect; }
    void setClipRect(const engine::Rect& rect) { m_clipRect = rect; }
    bool getClipInParentSpace() const { return m_clipInParentSpace; }
    void setClipInParentSpace(bool on) { m_clipInParentSpace = on; }

private:
    engine::Rect m_clipRect;
    bool m_clipInParentSpace = false;
};

} // namespace vorlen
