#pragma once

// Several linkers of condition 1 that draw one winner between them, with odds proportional to
// their probabilities. When every linker of the group asks once per event, exactly one runs: the
// first to ask makes the draw (or the one that asks a second time since the last draw), the
// others read its result.
//
// Properties (after those of VLSResource): 201 linkers (id list string), in file order.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSResource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {

class VLSCodeDictionary;
class VLSLinkerAction;
class VLSResourceArray;

class VLSExclusiveLinkersGroup : public VLSResource {
public:
    static constexpr std::uint32_t kPropertyLinkers = 201;
    static constexpr std::int32_t kNoWinner = -1;

    explicit VLSExclusiveLinkersGroup(VLSCodeDictionary* properties = nullptr);
    ~VLSExclusiveLinkersGroup() override;

    VLS_DECLARE_CLASS_NAME()
    // The resource's codes, then 201. True.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Nothing to load.
    void preloadData() override;

    // Whether this linker is the winner of the current draw. A linker that has not asked since
    // the draw reads it; otherwise (no draw yet, or a second ask) a new draw is made with
    // lrand48() modulo the last cumulative weight. A group whose weights add up to 0 draws
    // nothing and answers false.
    virtual bool testToRunLinker(VLSLinkerAction* linker);

    // The cumulative weights: each linker's probability x 100 added in float and truncated to
    // an integer after each step. Built on first use and never again.
    const std::vector<std::int32_t>& getWeights();
    std::int32_t getWinnerId() const { return m_winnerId; }
    VLSResourceArray* getLinkers();

private:
    std::int32_t m_winnerId = kNoWinner;
    std::unique_ptr<VLSResourceArray> m_linkers;
    std::map<std::uint32_t, bool> m_tested;
    std::vector<std::int32_t> m_weights;
    bool m_weightsBuilt = false;
};

} // namespace vorlen
