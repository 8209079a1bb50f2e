#include "vorlen/graphics/VLSBox2ContactListener.h"

#include "vorlen/actions/VLSHitTestAction.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSPhysicsLayer.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace vorlen {

void VLSBox2ContactListener::addHitTest(VLSHitTestAction* action) {
    if (!action)
        return;
    m_hitTests.push_back(action);
    m_pending.reserve(m_hitTests.size());
}

void VLSBox2ContactListener::BeginContact(b2Contact* contact) {
    VLSPhysicsLayer* a = VLSPhysicsLayer::layerOfBody(contact->GetFixtureA()->GetBody());
    VLSPhysicsLayer* b = VLSPhysicsLayer::layerOfBody(contact->GetFixtureB()->GetBody());
    if (!a || !b)
        return;
    // Decision: linkers triggered inside the world's step could make or destroy bodies while
    // Box2D refuses to (a replicated layer would get no body); they run after the step.
    for (VLSHitTestAction* test : m_hitTests) {
        VLSGraphicGroup* source = test->getHitSource();
        VLSGraphic* target = test->getTargetGraphic();
        if (((source == a && target == b) || (source == b && target == a)) &&
            m_pending.size() < m_pending.capacity())
            m_pending.push_back(test);
    }
}

void VLSBox2ContactListener::firePendingContacts() {
    // By index: a triggered linker may register a new hit test.
    for (std::size_t i = 0; i < m_pending.size(); ++i)
        m_pending[i]->didBeginContact();
    m_pending.clear();
}

void VLSBox2ContactListener::EndContact(b2Contact* /*contact*/) {}

} // namespace vorlen
