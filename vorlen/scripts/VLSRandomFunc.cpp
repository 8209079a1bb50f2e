/*
 * Evaluates a script's random call: it reads the frame's arguments as plain doubles, lets
 * VLSRandomNumberValue draw, and wraps the draw in an ordinary number that completes normally.
 */
#include "vorlen/scripts/VLSRandomFunc.h"

#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSOperand.h"
#include "vorlen/scripts/VLSRandomNumberValue.h"
#include "vorlen/scripts/VLSScriptStack.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSRandomFunc)

void VLSRandomFunc::commitOperand(VLSFuncValue* frame, VLSOperand& out) {
    out.setResult(commit(frame));
}

VLSCommitResult VLSRandomFunc::commit(VLSFuncValue* frame) {
    VLSScriptFrameScope scope(getScriptStack(), frame);
    double type = 0, min = 0, max = 0;
    bool range = false;
    if (frame) {
        VLSObjectValue* arguments = frame->getLocals().getValueForName("0");
        // Goes through the number form, so a string or boolean argument works too; the magnitude
        // alone is read and the kind is dropped.
        auto magnitude = [](VLSObjectValue* value) {
            VLSNumberValue number;
            value->getNumberValue(&number);
            return number.getMagnitude();
        };
        if (VLSObjectValue* t = arguments->getMemberForKey("0"))
            type = magnitude(t);
        VLSObjectValue* low = arguments->getMemberForKey("1");
        VLSObjectValue* high = arguments->getMemberForKey("2");
        // One bound alone is ignored: random(0, 5) draws without a range, just like random(0).
        if (low && high) {
            range = true;
            min = magnitude(low);
            max = magnitude(high);
        }
    }
    // The type is cut to an integer first, so 1.9 draws as type 1.
    const double drawn = VLSRandomNumberValue::getRandomValue(VLSNumberValue::truncateToInt32(type),
                                                              range, min, max);
    return {VLSNumberValue::newWithDouble(drawn), VLSCommitResult::kNormal,
            VLSCommitResult::kNoLabel};
}

} // namespace vorlen
