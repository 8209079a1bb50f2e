#pragma once

// A page: a symbol that fills the screen and is shown as one engine scene. Adds the world node
// that holds the page's world graphics (the children before the world boundary graphic), the
// optional scene graphic (the first child, taken out of the children), the physics world, and
// the action groups of the page gestures: swipe left, swipe right, shake and empty tap.

#include "engine/base/Geometry.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSSymbol.h"

#include <cstdint>
#include <memory>
#include <string>

class b2Body;
class b2Joint;
class b2World;

namespace vorlen {

class VLSBox2ContactListener;
class VLSCCPageLayer;
class VLSPhysicsController;

class VLSPage : public VLSSymbol {
public:
    static constexpr std::uint32_t kPropertyHasSceneGraphic = 412;
    static constexpr std::uint32_t kPropertyWorldBoundary = 414;
    static constexpr std::uint32_t kPropertyPhysics = 501;
    static constexpr std::uint32_t kPropertyGravityFollowsAccelerometer = 502;
    static constexpr std::uint32_t kPropertyGravityScale = 503;
    static constexpr std::uint32_t kPropertyGravityDirection = 504;
    static constexpr std::uint32_t kPropertySwipeLeftActions = 505;
    static constexpr std::uint32_t kPropertySwipeRightActions = 506;
    static constexpr std::uint32_t kPropertyShakeActions = 507;
    static constexpr std::uint32_t kPropertyEmptyTapActions = 508;
    static constexpr std::uint32_t kPropertyPageFlags = 509;

    // Page flags.
    static constexpr std::uint32_t kFlagPhysics = 1u << 0;
    static constexpr std::uint32_t kFlagGravityFollowsAccelerometer = 1u << 1;
    static constexpr std::uint32_t kFlagSceneGraphic = 1u << 2;

    static constexpr float kDefaultGravityScale = 9.8f;
    // World steps: velocity and position iterations.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 1;

    explicit VLSPage(VLSCodeDictionary* properties = nullptr);
    ~VLSPage() override;

    VLS_DECLARE_CLASS_NAME()

    // The symbol's codes, then the page's. Page flags come from 509, or from 501, 502 and 412
    // when 509 is absent; gravity scale and direction are read only with the physics flag.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Layer, world node, scene graphic on the world node; children before the world boundary
    // in the world node, those after it on the layer, each with its index as z-order.
    engine::Node* createNode() override;
    // The symbol's, then the accelerometer switch (gravity flag or shake actions), the scene
    // graphic's stored values, and the world node keeps its anchor for positioning.
    bool initNode() override;
    void _triggerPrologueActionGroups() override;
    // Page gestures around the symbol's dispatch: the mouse joint of a dragged physics layer,
    // the touch variables, swipes and empty taps on an ended touch no graphic holds.
    bool dispatchTouch(const VLSTouch& touch, const engine::Vec2& point) override;
    // Frequent calls, then the physics step while physics runs.
    void updateTick(float dt, engine::Action* tickingAction) override;
    // The scene graphic (none without page flag bit 2).
    VLSGraphic* getSceneGraphic() override;
    void startTouchFollowing(VLSGraphic* graphic) override;
    // To the world node when the group's on-symbol-layer flag is set, otherwise to the layer.
    void addRuntimeChild(VLSGraphicGroup* group, int z) override;
    // A VLSCCPageLayer of the layer colour, autoreleased.
    VLSCCSymbolLayer* createCCLayer() override;
    // Frequent calls exist, or the physics flag is set.
    bool shouldRunUpdater() override;

    // The page layer's page-turn animation with the manager's page-turn image.
    virtual void runPageTurnBackAction(float duration, bool forward);
    // Without waiting, the symbol's triggerPrologueActionGroups(delay). With waiting, only
    // assigns the delayed prologue; the page layer runs it when its transition has finished.
    virtual void triggerPrologueActionGroups(float delay, bool waitForTransition);
    using VLSSymbol::triggerPrologueActionGroups;
    // The physics world, created on first use with the page's gravity (see
    // VLSPhysicsController).
    virtual b2World* getWorld();
    bool hasWorld() const;
    // The page's physics: world, ground body, mouse joint, contact listener and the touch
    // hooks of dragging.
    VLSPhysicsController* getPhysics() const { return m_physics.get(); }

    // Gesture arrays, created on demand with the page as container and owner.
    VLSResourceArray* getSwipeLeftActions(bool create);
    VLSResourceArray* getSwipeRightActions(bool create);
    VLSResourceArray* getShakeActions(bool create);
    VLSResourceArray* getEmptyTabActions(bool create);
    bool hasSwipeActions() const { return m_hasSwipeActions; }

    // Plain fields.
    std::uint32_t getPageFlags() const { return m_pageFlags; }
    bool isPhysicsRunning() const { return m_physicsRunning; }
    void setPhysicsRunning(bool running) { m_physicsRunning = running; }
    float getGravityScale() const { return m_gravityScale; }
    const engine::Vec2& getGravityDirection() const { return m_gravityDirection; }
    std::uint32_t getWorldBoundaryId() const { return m_worldBoundaryId; }
    engine::Node* getWorldNode() const { return m_worldNode; }
    VLSCCPageLayer* getPageLayer() const;
    b2Body* getGroundBody() const;
    b2Joint* getMouseJoint() const;
    void setMouseJoint(b2Joint* joint);
    VLSBox2ContactListener* getContactListener() const;

protected:
    // Swipe directions found at the end of a touch.
    enum class Swipe { None, Left, Right };
    // The swipe an ended touch makes, measured against the touch delegate's touch stack.
    Swipe detectSwipe(const VLSTouch& ended);
    // Writes the point into the project's touch x and y variables, when it has both.
    void writeTouchVariables(const engine::Vec2& point);

private:
    static std::unique_ptr<VLSResourceArray>& arrayOnDemand(std::unique_ptr<VLSResourceArray>& slot,
                                                            VLSPage* page, bool create);

    bool m_physicsRunning = false;
    float m_gravityScale = kDefaultGravityScale;
    std::uint32_t m_worldBoundaryId = kNoIndex;
    engine::Vec2 m_gravityDirection{0.0f, 1.0f};
    std::uint32_t m_pageFlags = 0;
    bool m_hasSwipeActions = false;
    std::unique_ptr<VLSResourceArray> m_swipeLeftActions;
    std::unique_ptr<VLSResourceArray> m_swipeRightActions;
    std::unique_ptr<VLSResourceArray> m_shakeActions;
    std::unique_ptr<VLSResourceArray> m_emptyTapActions;
    VLSGraphic* m_sceneGraphic = nullptr;
    engine::Ref<engine::Node> m_worldNode;
    std::unique_ptr<VLSPhysicsController> m_physics;
};

} // namespace vorlen
