/*
 * Draws one winning linker for a group and answers each linker that asks whether it won.
 * getLinkers builds the member list on demand, getWeights turns the members' probabilities into
 * running totals, and testToRunLinker picks a number below the last total and finds the member it
 * falls to. The winner and the set of linkers that have asked last from one draw to the next, so
 * the order of the asks decides when a new draw happens.
 */
#include "vorlen/actions/VLSExclusiveLinkersGroup.h"

#include "engine/system/Random48.h"
#include "vorlen/actions/VLSLinkerAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

VLSExclusiveLinkersGroup::VLSExclusiveLinkersGroup(VLSCodeDictionary* properties)
    : VLSResource(nullptr) {
    if (properties)
        VLSExclusiveLinkersGroup::initWithProperties(properties);
}

VLSExclusiveLinkersGroup::~VLSExclusiveLinkersGroup() = default;

VLS_DEFINE_CLASS_NAME(VLSExclusiveLinkersGroup)

bool VLSExclusiveLinkersGroup::initWithProperties(VLSCodeDictionary* properties) {
    VLSResource::initWithProperties(properties);
    if (!properties)
        return true;
    if (auto* ids = properties->stringFor(kPropertyLinkers))
        ids->getResourceArray(getLinkers());
    return true;
}

void VLSExclusiveLinkersGroup::preloadData() {}

VLSResourceArray* VLSExclusiveLinkersGroup::getLinkers() {
    if (!m_linkers) {
        // The table of the group's symbol, or the manager's for a project-level group.
        VLSResourceContainer* container = nullptr;
        // The container is chosen once, at the first call, and stays with the array even if the
        // group's parent changes later.
        if (VLSSymbol* symbol = getParentSymbol())
            container = containerForSymbol(symbol);
        else if (isGlobal())
            container = getResourceManager();
        m_linkers = std::make_unique<VLSResourceArray>(container, this, 0);
    }
    return m_linkers.get();
}

const std::vector<std::int32_t>& VLSExclusiveLinkersGroup::getWeights() {
    if (m_weightsBuilt)
        return m_weights;
    // Set before the loop so that an empty group also counts as built. Probabilities changed after
    // this point no longer affect the draw.
    m_weightsBuilt = true;
    VLSResourceArray* linkers = getLinkers();
    float running = 0.0f;
    for (unsigned i = 0; i < linkers->count(); ++i) {
        auto* linker = dynamic_cast<VLSLinkerAction*>(linkers->getResourceAtIndex(i));
        // A member that is not a linker weighs nothing and can never win.
        const float probability = linker ? linker->getProbability() : 0.0f;
        // Probabilities 0.5, 0.25 and 0.25 give 50, 75 and 100. The fraction is dropped at each
        // step, so a member of 0.005 adds nothing to the total.
        running = static_cast<float>(static_cast<std::int32_t>(
            running + probability * static_cast<float>(kVLSLinkerPercentRange)));
        m_weights.push_back(static_cast<std::int32_t>(running));
    }
    return m_weights;
}

bool VLSExclusiveLinkersGroup::testToRunLinker(VLSLinkerAction* linker) {
    if (!linker)
        return false;
    const std::vector<std::int32_t>& weights = getWeights();
    const std::uint32_t id = linker->getIndex();
    // With linkers A and B, A's ask draws and B's ask reads that result; when A asks again it is
    // already in m_tested, which starts the next draw.
    if (m_winnerId != kNoWinner && m_tested.find(id) == m_tested.end()) {
        m_tested[id] = true;
        return m_winnerId == static_cast<std::int32_t>(id);
    }
    m_tested.clear();
    // Decision: a group without weight (no linkers, or probabilities adding up to less than
    // 0.01) has nothing to draw from; it draws nothing instead of dividing by zero, and the
    // previous winner, if any, stays.
    const std::int32_t total = weights.empty() ? 0 : weights.back();
    if (total > 0) {
        const long r = engine::Random48::shared().lrand48() % total;
        VLSResourceArray* linkers = getLinkers();
        for (std::size_t i = 0; i < weights.size(); ++i) {
            // The first total above r wins: with 50, 75, 100 and r = 60 it is the second member. A
            // member without weight repeats the total before it, so the strict comparison passes
            // it over.
            if (r < weights[i]) {
                VLSResource* winner = linkers->getResourceAtIndex(static_cast<unsigned>(i));
                m_winnerId = winner ? static_cast<std::int32_t>(winner->getIndex()) : kNoWinner;
                break;
            }
        }
    }
    // The linker that caused the draw has now used its ask, so its next one draws again.
    m_tested[id] = true;
    return m_winnerId != kNoWinner && m_winnerId == static_cast<std::int32_t>(id);
}

} // namespace vorlen
