/*
 * Turns a changing number into triggers that fire on entering a range. Initialization builds a
 * list of thresholds, each with its own group of actions, and the position in that list is the
 * range number. Each change maps the new value to a position, compares it with the remembered one
 * and runs the group only when they differ.
 */
#include "vorlen/scripts/VLSVariableRangeAction.h"

#include "vorlen/actions/VLSAction.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSNumberValue.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSVariableRangeAction)

VLSVariableRangeAction::VLSVariableRangeAction(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableRangeAction::initWithProperties(properties);
}

VLSVariableRangeAction::~VLSVariableRangeAction() = default;

bool VLSVariableRangeAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSVariableObserver::initWithProperties(properties);
    if (!properties)
        return true;
    VLSArray* ranges = properties->arrayFor(kPropertyRanges);
    if (!ranges)
        return true;
    // A global observer's actions are the manager's; otherwise the parent symbol's (found by
    // the array on first use).
    VLSResourceContainer* container = getParentSymbol() ? nullptr : getResourceManager();
    m_ranges.clear();
    // Elements are taken in pairs, so an unpaired last one is ignored: five elements give two
    // ranges.
    for (std::size_t i = 0; i + 1 < ranges->count(); i += 2) {
        auto* threshold = dynamic_cast<VLSNumber*>(ranges->getObjectAtIndex(i));
        auto* actions = dynamic_cast<VLSString*>(ranges->getObjectAtIndex(i + 1));
        // An element of the wrong kind still yields a range, with threshold 0 or an empty group,
        // so later ranges keep their numbers.
        Range range{threshold ? threshold->getDouble() : 0.0,
                    std::make_unique<VLSResourceArray>(container, this, 4)};
        if (actions)
            actions->getResourceArray(range.actions.get());
        m_ranges.push_back(std::move(range));
    }
    return true;
}

std::int32_t VLSVariableRangeAction::rangeForValue(double x) const {
    // With thresholds 0, 10 and 20, x = 5 gives range 0, 9.99995 already gives 1 because 9.9999
    // does not exceed it, and 25 gives 2. NaN fails each comparison and lands in the last range.
    for (std::size_t i = 1; i < m_ranges.size(); ++i)
        if (m_ranges[i].threshold - kThresholdTolerance > x)
            return static_cast<std::int32_t>(i) - 1;
    return m_ranges.empty() ? 0 : static_cast<std::int32_t>(m_ranges.size()) - 1;
}

void VLSVariableRangeAction::didChangeVariable(VLSObjectValue* value) {
    if (!value || m_ranges.empty())
        return;
    VLSNumberValue form;
    value->getNumberValue(&form);
    const std::int32_t range = rangeForValue(form.getMagnitude());
    if (range == m_currentRange)
        return;
    // Stored before the actions run, so an action that writes the variable again is compared with
    // the new range and does not trigger the same group twice.
    m_currentRange = range;
    VLSResourceArray* actions = m_ranges[static_cast<std::size_t>(range)].actions.get();
    for (unsigned i = 0; i < actions->count(); ++i)
        if (auto* action = dynamic_cast<VLSAction*>(actions->getResourceAtIndex(i)))
            action->trigger();
}

} // namespace vorlen
