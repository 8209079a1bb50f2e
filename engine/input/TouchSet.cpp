/*
 * Keeps touch pointers in a vector sorted by id, without nulls or duplicates.
 */
#include "engine/input/TouchSet.h"

#include "engine/input/Touch.h"

#include <algorithm>

namespace vorlen::engine {

namespace {

bool byId(const Touch* a, const Touch* b) {
    return a->getId() < b->getId();
}

} // namespace

bool TouchSet::contains(const Touch* touch) const {
    return std::find(m_touches.begin(), m_touches.end(), touch) != m_touches.end();
}

bool TouchSet::insert(Touch* touch) {
    if (!touch || contains(touch))
        return false;
    // With ids 1 and 4 in the set, a touch with id 2 goes between them.
    m_touches.insert(std::upper_bound(m_touches.begin(), m_touches.end(), touch, byId), touch);
    return true;
}

} // namespace vorlen::engine
