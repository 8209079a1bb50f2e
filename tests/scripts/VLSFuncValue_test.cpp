/*
 * Checks the values that serve as call frames: storing and copying one, linking frames on a script
 * stack, and reusing a released one. A frame that does not own its members passes member access on
 * to its previous frame. Pushing sets that link and popping clears it, so the stack checks depend
 * on the exact order of pushes and pops.
 */
#include "tests/scripts/ScriptsTestSupport.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/scripts/VLSScriptStack.h"

#include <gtest/gtest.h>

namespace scripts_test {
namespace {

// The record comes back as a raw pointer that the test does not release, so the pool stays pushed
// until after its last use. The record holds the ownership flag, then the function id plus one (4
// is stored as 5), then the locals.
TEST(VLSFuncValue, FrameRecordRoundTrips) {
    VLSAutoreleasePool::pushPool();
    engine::Ref<VLSFuncValue> frame = VLSFuncValue::newFrame();
    frame->setFuncId(4);
    frame->setOwnsMembers(true);
    frame->getLocals().setValueForName(num(3).get(), "count", nullptr, true);
    frame->getLocals().setValueForName(str("x").get(), "name", nullptr, true);
    VLSArray* record = static_cast<VLSArray*>(frame->encode());
    ASSERT_EQ(record->count(), 3u);
    EXPECT_TRUE(static_cast<VLSNumber*>(record->getObjectAtIndex(0))->getBoolean());
    EXPECT_EQ(static_cast<VLSNumber*>(record->getObjectAtIndex(1))->getUnsignedInteger(), 5u)
        << "the body identifier is stored 1-based";

    engine::Ref<VLSFuncValue> back = VLSFuncValue::newFrame();
    back->decode(record);
    EXPECT_EQ(back->getFuncId(), 4u);
    EXPECT_TRUE(back->getOwnsMembers());
    EXPECT_EQ(back->getLocals().getValueForName("count")->printed(), "3");
    EXPECT_EQ(back->getLocals().getValueForName("name")->printed(), "x");

    VLSValueRef copied = frame->copy(false);
    auto* copy = static_cast<VLSFuncValue*>(copied.get());
    EXPECT_EQ(copy->getFuncId(), 4u);
    EXPECT_TRUE(copy->getOwnsMembers());
    EXPECT_EQ(copy->getLocals().count(), 0u) << "a copy never takes the locals";
    EXPECT_EQ(copied->printed(), "");
    VLSAutoreleasePool::popPool();
}

TEST(VLSFuncValue, MembersOfAFrameThatDoesNotOwnThemGoToThePreviousFrame) {
    VLSScriptStack stack(4);
    engine::Ref<VLSFuncValue> global = VLSFuncValue::newFrame();
    global->setOwnsMembers(true);
    engine::Ref<VLSFuncValue> call = VLSFuncValue::newFrame();
    stack.push(global.get());
    stack.push(call.get());
    EXPECT_EQ(call->getPreviousFrame(), global.get());
    call->setMemberForKey(num(1).get(), "m");
    EXPECT_EQ(global->getMemberForKey("m")->printed(), "1");
    EXPECT_TRUE(call->getMembers().empty());
    EXPECT_EQ(call->getMemberForKey("m"), global->getMemberForKey("m"));
    // Removal is forwarded just like reading and writing: the name disappears from the global
    // frame although the call is made on the other one.
    call->removeMemberForKey("m");
    EXPECT_EQ(global->getMemberForKey("m"), nullptr);

    // The same frame pushed again while it is the top is not linked to itself.
    stack.push(call.get());
    EXPECT_EQ(call->getPreviousFrame(), global.get());
    stack.pop();
    stack.pop();
    EXPECT_EQ(call->getPreviousFrame(), nullptr) << "popped, it points at nothing";
    call->setMemberForKey(num(2).get(), "m");
    EXPECT_EQ(call->getMemberForKey("m"), nullptr) << "without a previous frame nothing happens";

    // Links that go round (a frame pushed twice in one chain) stop.
    engine::Ref<VLSFuncValue> other = VLSFuncValue::newFrame();
    stack.push(call.get());
    stack.push(other.get());
    // This push links call to other, while other still links back to call. Neither owns members,
    // so the lookup would circle between the two without reaching global, and it has to give up
    // with null.
    stack.push(call.get());
    EXPECT_EQ(call->getMemberForKey("m"), nullptr);
    stack.pop();
    stack.pop();
    stack.pop();
    stack.pop();
    EXPECT_TRUE(stack.empty());
}

TEST(VLSFuncValue, RecycledFrameStartsClean) {
    VLSFuncValue* first;
    {
        engine::Ref<VLSFuncValue> frame = VLSFuncValue::newFrame();
        frame->setFuncId(9);
        frame->setOwnsMembers(true);
        frame->setMemberForKey(num(1).get(), "a");
        frame->getLocals().setValueForName(num(1).get(), "x", nullptr, true);
        first = frame.get();
    }
    engine::Ref<VLSFuncValue> again = VLSFuncValue::newFrame();
    // If the address differed, the checks below would look at a brand-new frame and prove nothing
    // about recycling. The old pointer is compared but never dereferenced, because its reference
    // is already gone.
    ASSERT_EQ(again.get(), first);
    EXPECT_EQ(again->getFuncId(), VLSFuncValue::kNoFunction);
    EXPECT_FALSE(again->getOwnsMembers());
    EXPECT_TRUE(again->getMembers().empty());
    EXPECT_EQ(again->getLocals().count(), 0u);
    EXPECT_EQ(again->getPreviousFrame(), nullptr);
}

} // namespace
} // namespace scripts_test
