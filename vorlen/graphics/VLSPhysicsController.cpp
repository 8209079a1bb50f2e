/*
 * Runs one page's Box2D world and keeps its bodies and the scene nodes in agreement. The world is
 * made lazily by the first caller that needs it, and stepping does nothing until then. A tick
 * copies nodes into bodies, steps, copies bodies into nodes and then fires the contacts collected
 * meanwhile, with each layer deciding which of the two copies applies to it. Dragging hangs on a
 * single mouse joint pointer, which a new touch phase, a new drag or the death of the dragged body
 * clears. The two touch hooks must enclose the symbol's dispatch, since the second uses what the
 * first stored.
 */
#include "vorlen/graphics/VLSPhysicsController.h"

#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSBox2ContactListener.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/graphics/VLSPhysicsLayer.h"
#include "vorlen/graphics/VLSTouch.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>
#include <cmath>

namespace vorlen {

// Forgets the mouse joint when the world destroys it with its body (a layer that goes away
// while it is dragged).
class VLSPhysicsController::DestructionListener : public b2DestructionListener {
public:
    explicit DestructionListener(VLSPhysicsController* owner) : m_owner(owner) {}
    // Box2D calls this for a joint that dies along with one of its bodies, but not for one passed
    // to DestroyJoint, so stopDragging clears the pointer itself.
    void SayGoodbye(b2Joint* joint) override {
        if (m_owner->m_mouseJoint == joint)
            m_owner->m_mouseJoint = nullptr;
    }
    // Both overloads are pure virtual in Box2D, so this one has to exist even though fixtures need
    // no bookkeeping.
    void SayGoodbye(b2Fixture* /*fixture*/) override {}

private:
    VLSPhysicsController* m_owner;
};

VLSPhysicsController::VLSPhysicsController(VLSPage* page)
    : m_page(page), m_contactListener(std::make_unique<VLSBox2ContactListener>()),
      m_destructionListener(std::make_unique<DestructionListener>(this)) {}

VLSPhysicsController::~VLSPhysicsController() {
    if (!m_world)
        return;
    // Layers may outlive the page's world, and their prepareDestruct would call DestroyBody on a
    // freed body if they kept the pointer. The ground body has no layer, hence the null test.
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        if (VLSPhysicsLayer* layer = VLSPhysicsLayer::layerOfBody(body))
            layer->forgetBody();
        body->GetUserData().pointer = 0;
    }
    m_mouseJoint = nullptr;
    m_groundBody = nullptr;
    // Reset by hand because the listeners are declared after the world and would otherwise be
    // destroyed before it, while it still points to them.
    m_world.reset();
}

std::string VLSPhysicsController::pageFile() const {
    VLSResourceManager* manager = m_page->getResourceManager();
    return manager ? VLSResourceManager::getVLTFNameForSymbol(manager->getProjectId(),
                                                              m_page->getName())
                   : "page " + m_page->getName();
}

VLSPhysicsLayer* VLSPhysicsController::physicsLayerOf(VLSGraphic* graphic) {
    return dynamic_cast<VLSPhysicsLayer*>(graphic);
}

b2World* VLSPhysicsController::getWorld() {
    if (m_world)
        return m_world.get();
    // Stored before gravity is set: setGravity calls getWorld again and must find the world there,
    // or the two would recurse without end.
    m_world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    if (m_page->getPageFlags() & VLSPage::kFlagGravityFollowsAccelerometer) {
        m_world->SetGravity(b2Vec2(0.0f, 0.0f));
    } else {
        const engine::Vec2& direction = m_page->getGravityDirection();
        const float scale = m_page->getGravityScale();
        setGravity(direction.x * scale, direction.y * scale);
    }
    // Box2D does not wake sleeping bodies when gravity changes; with sleeping off, a resting body
    // reacts to a new gravity on the next step.
    m_world->SetAllowSleeping(false);
    m_world->SetContinuousPhysics(true);
    m_world->SetContactListener(m_contactListener.get());
    m_world->SetDestructionListener(m_destructionListener.get());

    // The ground: a fixed body far away that only anchors mouse joints.
    b2BodyDef ground;
    ground.type = b2_staticBody;
    ground.position.Set(-1000.0f, -1000.0f);
    ground.angle = 0.0f;
    ground.allowSleep = true;
    ground.awake = true;
    ground.enabled = true;
    ground.gravityScale = 1.0f;
    m_groundBody = m_world->CreateBody(&ground);
    b2PolygonShape box;
    // A box without area is enough here, since a static body gets no mass computed from its
    // fixtures.
    box.SetAsBox(0.0f, 0.0f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.2f;
    fixture.restitution = 0.0f;
    fixture.density = 1.0f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    m_groundBody->CreateFixture(&fixture);
    return m_world.get();
}

void VLSPhysicsController::setGravity(float x, float y) {
    b2World* world = getWorld();
    // Decision: a gravity that is not a number, or so strong that one step throws bodies out
    // of the range of floats, would fill every node with NaN; it is mended here.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        engine::log("%s: gravity (%g, %g) is not a number; 0 is used for it", pageFile().c_str(),
                    static_cast<double>(x), static_cast<double>(y));
        // Only the bad component is replaced: (3, NaN) becomes (3, 0).
        x = std::isfinite(x) ? x : 0.0f;
        y = std::isfinite(y) ? y : 0.0f;
    }
    const double length = std::hypot(static_cast<double>(x), static_cast<double>(y));
    if (length > kVLSPhysicsMaxGravity) {
        engine::log("%s: gravity of %g m/s2 is more than %g; cut to it", pageFile().c_str(), length,
                    static_cast<double>(kVLSPhysicsMaxGravity));
        // One factor for both components keeps the direction: a vector twice as long as the limit
        // gives 0.5 and both are halved.
        const double cut = kVLSPhysicsMaxGravity / length;
        x = static_cast<float>(x * cut);
        y = static_cast<float>(y * cut);
    }
    world->SetGravity(b2Vec2(x, y));
}

void VLSPhysicsController::step(float dt) {
    if (!m_world)
        return;
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0. With a
    // dt of 0 Box2D still updates contacts but moves no body.
    if (!(dt >= 0.0f))
        dt = 0.0f;
    else if (dt > kVLSPhysicsMaxStep)
        dt = kVLSPhysicsMaxStep;
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext())
        if (VLSPhysicsLayer* layer = VLSPhysicsLayer::layerOfBody(body))
            layer->updatePhysicsBodyByNode();
    m_world->Step(dt, VLSPage::kVelocityIterations, VLSPage::kPositionIterations);
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext())
        if (VLSPhysicsLayer* layer = VLSPhysicsLayer::layerOfBody(body))
            layer->updateNodeByPhysics();
    // Comes last, when Step has unlocked the world and the nodes already stand at their new
    // places.
    m_contactListener->firePendingContacts();
}

void VLSPhysicsController::startDragging(VLSGraphic* graphic, const engine::Vec2& target) {
    VLSPhysicsLayer* layer = physicsLayerOf(graphic);
    if (!layer || !layer->getBody() || !getWorld() || !m_groundBody)
        return;
    // Only one joint is remembered; without this, an earlier one would stay in the world and keep
    // pulling with nothing left to destroy it.
    stopDragging();
    b2Body* body = layer->getBody();
    b2MouseJointDef def;
    def.bodyA = m_groundBody;
    def.bodyB = body;
    def.collideConnected = false;
    def.target.Set(target.x / kVLSPhysicsPointsPerMetre, target.y / kVLSPhysicsPointsPerMetre);
    // Box2D takes the first target as the grabbed point of the body, so falling back to the body's
    // own position starts the drag without any pull.
    if (!std::isfinite(def.target.x) || !std::isfinite(def.target.y))
        def.target = body->GetPosition();
    // Force grows with mass, so a 3 kg body may be pulled three times as hard as a 1 kg one and
    // both can reach the same acceleration.
    def.maxForce = kVLSPhysicsDragForcePerMass * body->GetMass();
    b2LinearStiffness(def.stiffness, def.damping, kVLSPhysicsDragFrequency,
                      kVLSPhysicsDragDampingRatio, def.bodyA, def.bodyB);
    m_mouseJoint = m_world->CreateJoint(&def);
}

void VLSPhysicsController::stopDragging() {
    if (m_mouseJoint && m_world)
        m_world->DestroyJoint(m_mouseJoint);
    m_mouseJoint = nullptr;
}

void VLSPhysicsController::willDispatchTouch(const VLSTouch& touch, VLSGraphic* followed) {
    // Done before the symbol's dispatch, so a drag started during that dispatch is not ended by
    // the same touch.
    if (touch.getPhase() != VLSTouch::kMoved)
        stopDragging();
    m_touchLayer = physicsLayerOf(followed);
    engine::Node* node = m_touchLayer ? m_touchLayer->getNodeIfAny() : nullptr;
    // Must be read before the symbol's dispatch, which can move the node.
    m_touchLayerPosition = node ? node->getPosition() : engine::Vec2();
}

void VLSPhysicsController::didDispatchTouch(const VLSTouch& touch, const engine::Vec2& point) {
    VLSPhysicsLayer* layer = m_touchLayer;
    // Cleared on every path, so the raw layer pointer is not kept from one touch to the next.
    m_touchLayer = nullptr;
    if (touch.getPhase() != VLSTouch::kMoved || !layer || !m_mouseJoint)
        return;
    const b2Vec2 target(point.x / kVLSPhysicsPointsPerMetre, point.y / kVLSPhysicsPointsPerMetre);
    // A target that is not finite is skipped and the joint keeps pulling toward its last one.
    if (std::isfinite(target.x) && std::isfinite(target.y))
        static_cast<b2MouseJoint*>(m_mouseJoint)->SetTarget(target);
    engine::Node* node = layer->getNodeIfAny();
    if (node && !layer->isStatic())
        node->setPosition(m_touchLayerPosition);
}

} // namespace vorlen
