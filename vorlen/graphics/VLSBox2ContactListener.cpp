#include "vorlen/graphics/VLSBox2ContactListener.h"

#include "vorlen/actions/VLSHitTestAction.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSPhysicsLayer.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace vorlen {

void VLSBox2ContactListener::addHitTest(VLSHitTestAction* action) {
    if (action)
        m_hitTests.push_back(action);
}

void VLSBox2ContactListener::BeginContact(b2Contact* contact) {
    VLSPhysicsLayer* a = VLSPhysicsLayer::layerOfBody(contact->GetFixtureA()->GetBody());
    VLSPhysicsLayer* b = VLSPhysicsLayer::layerOfBody(contact->GetFixtureB()->GetBody());
    if (!a || !b)
        return;
    // By index: a triggered linker may register nothing new, but stay safe if it does.
    for (std::size_t i = 0; i < m_hitTests.size(); ++i) {
        VLSHitTestAction* test = m_hitTests[i];
        VLSGraphicGroup* source = test->getHitSource();
        VLSGraphic* target = test->getTargetGraphic();
        if ((source == a && target == b) || (source == b && target == a))
            test->didBeginContact();
    }
}

void VLSBox2ContactListener::EndContact(b2Contact* /*contact*/) {}

} // namespace vorlen
