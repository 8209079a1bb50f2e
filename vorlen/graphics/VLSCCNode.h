#pragma once

// The engine node of a graphic group: every transform setter first lets the engine apply the
// value, then tells the owning graphic which node property changed (didChangeNodeProperty), so
// variable bindings follow what actions do to the node.
//   z-order 8, scale x 2, scale y 3, position 0 then 1, position x 0, position y 1, skew x 6,
//   skew y 7, rotation / rotation x / rotation y 4.
// Without an owner nothing is told.

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace vorlen {

class VLSGraphic;

class VLSCCNode : public engine::Node {
public:
    // A new initialised node with that owner (not retained), autoreleased.
    static VLSCCNode* create(VLSGraphic* owner);
    VLSCCNode() = default;

    VLSGraphic* getOwner() const { return m_owner; }
    void setOwner(VLSGraphic* owner) { m_owner = owner; }

    void setZOrder(int z) override;
    void setScaleX(float sx) override;
    void setScaleY(float sy) override;
    void setPosition(const engine::Vec2& position) override;
    void setPositionX(float x) override;
    void setPositionY(float y) override;
    void setSkewX(float degrees) override;
    void setSkewY(float degrees) override;
    void setRotation(float degrees) override;
    void setRotationX(float degrees) override;
    void setRotationY(float degrees) override;
    // Content size and anchor point are told to a watching parent only (no node property).
    void setContentSize(const engine::Size& size) override;
    void setAnchorPoint(const engine::Vec2& anchor) override;

    // A parent that indexes its children by place watches their layout: a watched node tells
    // its parent (when that is a VLSCCNode) of every transform or z-order change.
    virtual void childLayoutChanged() {}
    void setLayoutWatched(bool on) { m_layoutWatched = on; }
    bool isLayoutWatched() const { return m_layoutWatched; }

private:
    void notify(unsigned kind);
    void tellWatchingParent();

    VLSGraphic* m_owner = nullptr;
    bool m_layoutWatched = false;
};

} // namespace vorlen
