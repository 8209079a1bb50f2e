#include "vorlen/graphics/VLSPhysicsLayer.h"

#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <cmath>

namespace vorlen {

namespace {

constexpr float kMetre = kVLSPhysicsPointsPerMetre;

bool finite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// An extent of the body in points: the size times the scale's length (a negative scale
// mirrors the layer, the body stays the same), at least the smallest one.
float extent(float size, float scale, bool& raised) {
    const float points = size * std::fabs(scale);
    if (std::isfinite(points) && points >= kVLSPhysicsMinExtent)
        return points;
    raised = true;
    return kVLSPhysicsMinExtent;
}

// A finite scale factor, 1 for one that is not a number.
float finiteOrOne(float value) {
    return std::isfinite(value) ? value : 1.0f;
}

} // namespace

VLSPhysicsLayer::VLSPhysicsLayer(VLSCodeDictionary* properties) : VLSGraphicGroup(nullptr) {
    if (properties)
        VLSPhysicsLayer::initWithProperties(properties);
}

VLSPhysicsLayer::~VLSPhysicsLayer() {
    prepareDestruct();
}

VLS_DEFINE_CLASS_NAME(VLSPhysicsLayer)

std::string VLSPhysicsLayer::describe() const {
    std::string where = "physics layer " + getName();
    VLSSymbol* symbol = getParentSymbol();
    VLSResourceManager* manager = getResourceManager();
    if (symbol && manager)
        where =
            VLSResourceManager::getVLTFNameForSymbol(manager->getProjectId(), symbol->getName()) +
            ": " + where;
    return where;
}

float VLSPhysicsLayer::fixtureValue(VLSCodeDictionary* properties, std::uint32_t code,
                                    const char* what) {
    VLSNumber* number = properties->numberFor(code);
    if (!number)
        return 0.0f;
    const float value = number->getFloat();
    if (std::isfinite(value) && value >= 0.0f)
        return value;
    engine::log("%s: %s %g is not a number of 0 or more; 0 is used", describe().c_str(), what,
                static_cast<double>(value));
    return 0.0f;
}

bool VLSPhysicsLayer::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSGraphicGroup::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (VLSNumber* number = properties->numberFor(kPropertyStatic))
        m_static = number->getBoolean();
    if (properties->numberFor(kPropertyFriction))
        m_friction = fixtureValue(properties, kPropertyFriction, "friction");
    if (properties->numberFor(kPropertyDensity))
        m_density = fixtureValue(properties, kPropertyDensity, "density");
    if (properties->numberFor(kPropertyRestitution))
        m_restitution = fixtureValue(properties, kPropertyRestitution, "restitution");
    return true;
}

VLSResource* VLSPhysicsLayer::replicate(VLSResource* target) {
    VLSResource* copy = VLSGraphicGroup::replicate(target ? target : newReplicaTarget());
    if (auto* layer = dynamic_cast<VLSPhysicsLayer*>(copy)) {
        layer->m_static = m_static;
        layer->m_friction = m_friction;
        layer->m_density = m_density;
        layer->m_restitution = m_restitution;
    }
    return copy;
}

engine::Node* VLSPhysicsLayer::createNode() {
    engine::Node* node = VLSGraphicGroup::createNode();
    if (!m_body) {
        if (auto* page = dynamic_cast<VLSPage*>(getParentSymbol()))
            createBody(page);
    }
    return node;
}

void VLSPhysicsLayer::createBody(VLSPage* page) {
    b2World* world = page->getWorld();
    if (!world)
        return;
    b2BodyDef def;
    def.type = m_static ? b2_staticBody : b2_dynamicBody;
    def.allowSleep = m_static;
    def.awake = true;
    def.enabled = true;
    def.fixedRotation = false;
    def.bullet = false;
    def.linearDamping = 0.0f;
    def.angularDamping = 0.0f;
    def.gravityScale = 1.0f;
    const b2Vec2 position(m_position.x / kMetre, m_position.y / kMetre);
    const float angle = -m_rotation * kVLSPhysicsRadiansPerDegree;
    // Decision: a stored position or rotation that is not a number would put NaN into the
    // world and from there into every node it touches; the body starts at the origin instead.
    const bool badPlace = !finite(position) || !std::isfinite(angle);
    if (badPlace)
        engine::log("%s: position or rotation is not a number; the body starts at "
                    "(0, 0) without rotation",
                    describe().c_str());
    def.position = badPlace ? b2Vec2(0.0f, 0.0f) : position;
    def.angle = badPlace ? 0.0f : angle;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    m_body = world->CreateBody(&def);
    // The world makes no body while it steps.
    if (!m_body) {
        engine::log("%s: the world is stepping; no body is made", describe().c_str());
        return;
    }

    // The shape in body coordinates: the body rect around the anchor, scaled.
    const float sx = finiteOrOne(m_scale.x);
    const float sy = finiteOrOne(m_scale.y);
    const engine::Vec2 anchor(m_anchorPoint.x * m_size.width, m_anchorPoint.y * m_size.height);
    const engine::Rect& b = m_bodyRect;
    b2Vec2 centre((b.origin.x + b.size.width / 2 - anchor.x) * sx / kMetre,
                  (b.origin.y + b.size.height / 2 - anchor.y) * sy / kMetre);
    if (!finite(centre))
        centre.SetZero();
    // Decision: a body rect or scale of zero or less gives a shape without area, whose mass
    // Box2D computes as NaN; each extent is raised to the smallest one.
    bool raised = false;
    const float width = extent(b.size.width, sx, raised);
    const float height = extent(b.size.height, sy, raised);
    if (raised)
        engine::log("%s: body size %g x %g at scale %g x %g is below %g points; "
                    "raised to it",
                    describe().c_str(), static_cast<double>(b.size.width),
                    static_cast<double>(b.size.height), static_cast<double>(m_scale.x),
                    static_cast<double>(m_scale.y), static_cast<double>(kVLSPhysicsMinExtent));
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fixture;
    if (m_bodyShape == kBodyShapeRect) {
        box.SetAsBox(width * 0.5f / kMetre, height * 0.5f / kMetre, centre, 0.0f);
        fixture.shape = &box;
    } else {
        circle.m_radius = width * 0.5f / kMetre;
        circle.m_p = centre;
        fixture.shape = &circle;
    }
    fixture.friction = m_friction;
    fixture.density = m_density;
    fixture.restitution = m_restitution;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    m_body->CreateFixture(&fixture);
    // Decision: this Box2D gives a dynamic body whose fixture has density 0 (the default) no
    // mass, and such a body never moves: it falls, bounces and is dragged like one of 1 kg.
    if (!m_static && !(m_body->GetMass() > 0.0f)) {
        b2MassData mass;
        fixture.shape->ComputeMass(&mass, 1.0f);
        const float perKilogram = mass.mass > 0.0f ? 1.0f / mass.mass : 0.0f;
        mass.I *= perKilogram;
        mass.mass = 1.0f;
        m_body->SetMassData(&mass);
    }
}

bool VLSPhysicsLayer::isTransformKind(unsigned kind) {
    return kind == VLSAction::kActionTypeMove || kind == VLSAction::kActionTypeScale ||
           kind == VLSAction::kActionTypeRotation;
}

void VLSPhysicsLayer::stopBody() {
    if (m_body && !m_static)
        m_body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
}

void VLSPhysicsLayer::runAction(VLSAction* action) {
    if (action && isTransformKind(action->getActionType())) {
        ++m_animated;
        stopBody();
    }
    VLSGraphicGroup::runAction(action);
}

void VLSPhysicsLayer::stopAction(VLSAction* action) {
    updatePhysicsBodyByNode();
    // Decision: a stop without a matching run (an action stopped twice) would drive animated
    // below 0 and leave the body following nothing; the count stays at 0 or more.
    if (action && isTransformKind(action->getActionType()) && m_animated > 0) {
        --m_animated;
        stopBody();
    }
    VLSGraphicGroup::stopAction(action);
}

void VLSPhysicsLayer::prepareDestruct() {
    if (m_body) {
        b2Body* body = m_body;
        m_body = nullptr;
        body->GetUserData().pointer = 0;
        body->GetWorld()->DestroyBody(body);
    }
    VLSGraphicGroup::prepareDestruct();
}

void VLSPhysicsLayer::updatePhysicsBodyByNode() {
    if (!m_body || !followsNode())
        return;
    engine::Node* node = getNodeIfAny();
    if (!node)
        return;
    const engine::Vec2& p = node->getPosition();
    const b2Vec2 position(p.x / kMetre, p.y / kMetre);
    const float angle = -node->getRotation() * kVLSPhysicsRadiansPerDegree;
    if (!finite(position) || !std::isfinite(angle))
        return;
    m_body->SetTransform(position, angle);
}

void VLSPhysicsLayer::updateNodeByPhysics() {
    if (!m_body || followsNode())
        return;
    engine::Node* node = getNodeIfAny();
    if (!node)
        return;
    const b2Vec2& position = m_body->GetPosition();
    const float angle = m_body->GetAngle();
    if (!finite(position) || !std::isfinite(angle)) {
        // The renderer never sees a position that is not a number: the body starts again
        // where the node is, at rest.
        if (!m_reportedBadBody) {
            engine::log("%s: the body's position is not a number; it is put back "
                        "at its node, at rest",
                        describe().c_str());
            m_reportedBadBody = true;
        }
        const engine::Vec2& p = node->getPosition();
        m_body->SetTransform(b2Vec2(p.x / kMetre, p.y / kMetre),
                             -node->getRotation() * kVLSPhysicsRadiansPerDegree);
        m_body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_body->SetAngularVelocity(0.0f);
        return;
    }
    node->setPosition(engine::Vec2(position.x * kMetre, position.y * kMetre));
    node->setRotation(-angle * kVLSPhysicsDegreesPerRadian);
}

VLSPhysicsLayer* VLSPhysicsLayer::layerOfBody(const b2Body* body) {
    if (!body)
        return nullptr;
    return reinterpret_cast<VLSPhysicsLayer*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

} // namespace vorlen
