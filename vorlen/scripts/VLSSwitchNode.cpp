/*
 * Finds the first case value equal to the discriminant, then runs bodies from there, default
 * included, until one does not complete normally.
 */
#include "vorlen/scripts/VLSSwitchNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSSwitchNode)

VLSCommitResult VLSSwitchNode::commit() {
    resolveAllChildren();
    const unsigned n = getChildCount();
    // Starting at n makes the body loop below run zero times, so without a match control goes
    // straight to the default.
    unsigned start = n; // no match
    {
        VLSCommitResult discriminant = evaluateChild(0);
        for (unsigned i = 1; i + 1 < n; i += 2) {
            VLSCommitResult caseValue = evaluateChild(i);
            if (discriminant.value->newEq(*caseValue.value)->isTrue()) {
                start = i;
                break;
            }
        }
    }
    // A body ends the switch when it does not complete normally.
    auto ends = [this](VLSCommitResult& result) {
        if (result.code == VLSCommitResult::kNormal)
            return false;
        if (result.code == VLSCommitResult::kBreak && result.label == getIndex()) {
            result.code = VLSCommitResult::kNormal;
            result.label = VLSCommitResult::kNoLabel;
        }
        return true;
    };
    for (unsigned i = start; i + 1 < n; i += 2) {
        VLSCommitResult body = evaluateChild(i + 1);
        if (ends(body))
            return body;
    }
    // With 4 children, child 3 is the default; with 5, children 3 and 4 are the last pair.
    if (n % 2 == 1 || n == 0)
        return undefinedResult();
    VLSCommitResult fallback = evaluateChild(n - 1);
    // Called for its effect on the result: this switch's own break becomes normal.
    ends(fallback);
    return fallback;
}

} // namespace vorlen
