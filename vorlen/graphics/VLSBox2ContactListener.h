#pragma once

// Tells hit tests between two physics layers of a page that their layers touched: when two
// bodies begin to touch, every registered hit test whose source and target are the two layers
// (in either order) triggers its hit linkers. The page's world reports to it during its step;
// the hit tests are told once the step is over (firePendingContacts).

#include <box2d/b2_world_callbacks.h>
#include <vector>

class b2Contact;

namespace vorlen {

class VLSHitTestAction;

class VLSBox2ContactListener : public b2ContactListener {
public:
    VLSBox2ContactListener() = default;
    ~VLSBox2ContactListener() override = default;

    // Appends a hit test (not retained: the page's symbol owns it and outlives the world).
    void addHitTest(VLSHitTestAction* action);
    const std::vector<VLSHitTestAction*>& getHitTests() const { return m_hitTests; }

    // The layers carried by the two fixtures' bodies; nothing when either carries none. Every
    // hit test naming the two is noted for firePendingContacts.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // Tells every noted hit test, in the order of the contacts, and forgets them.
    void firePendingContacts();

private:
    std::vector<VLSHitTestAction*> m_hitTests;
    // Room for every hit test is kept, so that noting one never allocates.
    std::vector<VLSHitTestAction*> m_pending;
};

} // namespace vorlen
