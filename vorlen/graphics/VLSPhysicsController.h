#pragma once

// The physics of one page: the world with its ground body, the contact listener, the mouse
// joint that drags a physics layer, and the page's two hooks around the symbol's touch
// dispatch. The page owns one and forwards its world, ground body and mouse joint to it.
//
// Every tick (step): bodies of static or animated layers take their nodes' state, the world
// steps, and the nodes of the other layers take their bodies' state. Nothing allocates there.

#include "engine/base/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

class b2Body;
class b2Joint;
class b2World;
struct b2Vec2;

namespace vorlen {

class VLSBox2ContactListener;
class VLSGraphic;
class VLSPage;
class VLSPhysicsLayer;
class VLSTouch;

class VLSPhysicsController {
public:
    // The page is not retained: it owns the controller.
    explicit VLSPhysicsController(VLSPage* page);
    // Bodies and joints go with the world; layers forget their bodies first.
    ~VLSPhysicsController();
    VLSPhysicsController(const VLSPhysicsController&) = delete;
    VLSPhysicsController& operator=(const VLSPhysicsController&) = delete;

    // The world, created on first use: gravity (0, 0) when the page's gravity follows the
    // accelerometer, else the page's direction times its scale; no sleeping, continuous
    // physics, the ground body and the contact listener.
    b2World* getWorld();
    bool hasWorld() const { return m_world != nullptr; }
    b2Body* getGroundBody() const { return m_groundBody; }
    b2Joint* getMouseJoint() const { return m_mouseJoint; }
    void setMouseJoint(b2Joint* joint) { m_mouseJoint = joint; }
    VLSBox2ContactListener* getContactListener() const { return m_contactListener.get(); }

    // The world's gravity (metres per second squared), creating the world. A component that is
    // not a number becomes 0 and a longer vector is cut to the longest gravity, each with one
    // log line.
    void setGravity(float x, float y);
    // Node state into the bodies that follow their nodes, one world step of dt (a dt that is
    // not a number or negative steps 0, a longer one the longest step), body state into the
    // nodes of the other layers, then the hit tests of contacts that began. Nothing without a
    // world.
    void step(float dt);

    // A mouse joint from the ground body to the layer's body toward the target (points), when
    // the graphic is a physics layer with a body. An earlier joint is destroyed first.
    void startDragging(VLSGraphic* graphic, const engine::Vec2& target);
    // Destroys the mouse joint, when there is one.
    void stopDragging();

    // The page's touch dispatch, before the symbol's: a phase other than moved destroys the
    // mouse joint; a followed physics layer's node position is remembered.
    void willDispatchTouch(const VLSTouch& touch, VLSGraphic* followed);
    // After the symbol's: on a moved touch of a dragged physics layer the joint's target
    // follows the point (page space, points); the node of a dynamic layer goes back to where
    // it was, so that only the body, pulled by the joint, moves it (a static layer's node
    // follows the finger and takes its body along on the next tick).
    void didDispatchTouch(const VLSTouch& touch, const engine::Vec2& point);

    // The physics layer a graphic is, or null.
    static VLSPhysicsLayer* physicsLayerOf(VLSGraphic* graphic);

private:
    class DestructionListener;
    // The page's file, for log lines.
    std::string pageFile() const;

    VLSPage* m_page;
    std::unique_ptr<b2World> m_world;
    std::unique_ptr<VLSBox2ContactListener> m_contactListener;
    std::unique_ptr<DestructionListener> m_destructionListener;
    b2Body* m_groundBody = nullptr;
    b2Joint* m_mouseJoint = nullptr;
    // The layer the page's touch dispatch drags, and its node position before the dispatch.
    VLSPhysicsLayer* m_touchLayer = nullptr;
    engine::Vec2 m_touchLayerPosition;
};

} // namespace vorlen
