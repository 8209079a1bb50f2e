#pragma once

// A graphic group on a page that owns one body of the page's physics world. A dynamic layer
// shows where its body is; a static layer, or one with move, scale or rotation actions running,
// takes its body along with its node. Lengths in the world are points / 32, angles the node's
// rotation in radians with the sign reversed.
//
// Properties (after those of VLSGraphicGroup): 401 static (boolean), 402 friction, 403
// density, 404 restitution (floats). The body's shape and rect are the group's (307, 308).

#include "engine/base/Geometry.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphicGroup.h"

#include <cstdint>
#include <string>

class b2Body;

namespace vorlen {

class VLSPage;

class VLSPhysicsLayer : public VLSGraphicGroup {
public:
    static constexpr std::uint32_t kPropertyStatic = 401;
    static constexpr std::uint32_t kPropertyFriction = 402;
    static constexpr std::uint32_t kPropertyDensity = 403;
    static constexpr std::uint32_t kPropertyRestitution = 404;

    explicit VLSPhysicsLayer(VLSCodeDictionary* properties = nullptr);
    // Destroys the body while its world still exists.
    ~VLSPhysicsLayer() override;

    VLS_DECLARE_CLASS_NAME()
    // The group's codes, then 401 to 404. A friction, density or restitution that is not a
    // number or is negative becomes 0, with one log line.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The group's replica, with static, friction, density and restitution.
    VLSResource* replicate(VLSResource* target) override;
    // The group's node tree, then, once and only inside a page, the body in the page's world:
    // dynamic without sleeping, or static with sleeping; at the stored position / 32 and angle
    // -rotation in radians; one box or circle fixture from the body rect, the stored scale and
    // the anchor. Extents below the smallest one are raised to it, with one log line.
    engine::Node* createNode() override;
    // A move, scale or rotation action makes the layer animated (its body follows the node)
    // and stops a dynamic body; then the group's.
    void runAction(VLSAction* action) override;
    // The body takes the node's state first; a move, scale or rotation action ends one
    // animation and stops a dynamic body; then the group's.
    void stopAction(VLSAction* action) override;
    // Destroys the body (the world stays).
    void prepareDestruct() override;

    // Static or animated: the body's transform := node position / 32, -rotation in radians.
    virtual void updatePhysicsBodyByNode();
    // Neither static nor animated: the node's position := body position x 32, rotation :=
    // -angle in degrees. A body whose state is not a number is put back at the node, at rest,
    // with one log line; the node keeps its state.
    virtual void updateNodeByPhysics();

    // The layer a body carries, or null.
    static VLSPhysicsLayer* layerOfBody(const b2Body* body);

    b2Body* getBody() const { return m_body; }
    // The world went away with its bodies: the layer has none from now on.
    void forgetBody() { m_body = nullptr; }
    bool isStatic() const { return m_static; }
    void setStatic(bool on) { m_static = on; }
    float getFriction() const { return m_friction; }
    void setFriction(float friction) { m_friction = friction; }
    float getDensity() const { return m_density; }
    void setDensity(float density) { m_density = density; }
    float getRestitution() const { return m_restitution; }
    void setRestitution(float restitution) { m_restitution = restitution; }
    std::int32_t getAnimated() const { return m_animated; }
    // The body follows the node while static or animated.
    bool followsNode() const { return m_static || m_animated > 0; }

private:
    static bool isTransformKind(unsigned kind);
    // The page's file and the layer's name, for log lines.
    std::string describe() const;
    void createBody(VLSPage* page);
    void stopBody();
    // A fixture value read from a file: a non-negative number, else 0 with one log line.
    float fixtureValue(VLSCodeDictionary* properties, std::uint32_t code, const char* what);

    bool m_static = false;
    float m_friction = 0.0f;
    float m_density = 0.0f;
    float m_restitution = 0.0f;
    std::int32_t m_animated = 0;
    b2Body* m_body = nullptr;
    // One log line per layer for a body that went out of numbers.
    bool m_reportedBadBody = false;
};

} // namespace vorlen
