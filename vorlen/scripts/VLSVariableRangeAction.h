#pragma once

// Triggers action groups when a number enters a new range. Property 401: a flat array
// alternating a threshold (number) and the resource-id list text of the actions of that range.
// The range of x is the first i >= 1 whose threshold - 0.0001 exceeds x, minus one, or the last
// range when there is none (threshold 0 is never consulted). When the range differs from the
// current one (0 at start) it becomes current and its actions are triggered in order.

#include "vorlen/scripts/VLSVariableObserver.h"

#include <memory>
#include <vector>

namespace vorlen {

class VLSResourceArray;

class VLSVariableRangeAction : public VLSVariableObserver {
public:
    static constexpr std::uint32_t kPropertyRanges = 401;
    static constexpr double kThresholdTolerance = 0.0001;

    explicit VLSVariableRangeAction(VLSCodeDictionary* properties = nullptr);
    ~VLSVariableRangeAction() override;
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    void didChangeVariable(VLSObjectValue* value) override;

    // The range a number falls in.
    std::int32_t rangeForValue(double x) const;
    std::int32_t getCurrentRange() const { return m_currentRange; }
    std::size_t getRangeCount() const { return m_ranges.size(); }

private:
    struct Range {
        double threshold;
        std::unique_ptr<VLSResourceArray> actions;
    };
    std::int32_t m_currentRange = 0;
    std::vector<Range> m_ranges;
};

} // namespace vorlen
