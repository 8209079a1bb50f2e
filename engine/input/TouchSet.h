#pragma once

// The touches of one touch event, ordered by touch id (which is also their address order). Each
// touch appears once.

#include <cstddef>
#include <vector>

namespace vorlen::engine {

class Touch;

class TouchSet {
public:
    std::size_t size() const { return m_touches.size(); }
    bool empty() const { return m_touches.empty(); }
    bool contains(const Touch* touch) const;
    // The first touch (lowest id), or null when empty.
    Touch* anyTouch() const { return m_touches.empty() ? nullptr : m_touches.front(); }
    Touch* at(std::size_t index) const { return m_touches[index]; }

    std::vector<Touch*>::const_iterator begin() const { return m_touches.begin(); }
    std::vector<Touch*>::const_iterator end() const { return m_touches.end(); }

    // Adds a touch at its place in id order; answers false when it is already in the set.
    bool insert(Touch* touch);
    void clear() { m_touches.clear(); }

private:
    std::vector<Touch*> m_touches;
};

} // namespace vorlen::engine
