// Building pausable sequences and spawns: joined from the left, a single action padded with a
// zero-length action, nothing to join gives none; pause and resume reach the pausable parts.

#include "engine/actions/DelayTime.h"
#include "tests/engine/ActionTestSupport.h"
#include "vorlen/actions/ExtraAction.h"
#include "vorlen/actions/VLSCCDelayTime.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/actions/VLSCCSpawn.h"

#include <vector>

namespace {

using namespace action_test;
using vorlen::ExtraAction;
using vorlen::VLSCCDelayTime;
using vorlen::VLSCCSequence;
using vorlen::VLSCCSpawn;

// Checks how pairs are put together and how a pause travels through them, running each test body
// once for sequences and once for spawns through TypeParam. The tests build pairs from an argument
// list, a vector or exactly two actions, then look inside with getActionOne and getActionTwo. No
// frame is advanced and no pair is put on a node, so the results rest on the built structure and
// the pause flags alone.
template <typename Pair>
class PausablePair : public ActionTest {};

using PairKinds = ::testing::Types<VLSCCSequence, VLSCCSpawn>;
TYPED_TEST_SUITE(PausablePair, PairKinds);

TYPED_TEST(PausablePair, SingleActionIsPaddedWithAZeroLengthAction) {
    auto* a = VLSCCDelayTime::create(1.5f);
    TypeParam* pair = TypeParam::create(a, nullptr);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->getActionOne(), a);
    EXPECT_NE(dynamic_cast<ExtraAction*>(pair->getActionTwo()), nullptr);
    // The padding must not change the length: it adds 0 to a sequence's sum and never exceeds the
    // 1.5 s part of a spawn.
    EXPECT_FLOAT_EQ(pair->getDuration(), 1.5f);

    TypeParam* fromList = TypeParam::create(std::vector<FiniteTimeAction*>{a});
    ASSERT_NE(fromList, nullptr);
    EXPECT_NE(dynamic_cast<ExtraAction*>(fromList->getActionTwo()), nullptr);
}

TYPED_TEST(PausablePair, NothingToJoinGivesNone) {
    auto* a = VLSCCDelayTime::create(1.0f);
    EXPECT_EQ(TypeParam::create(nullptr), nullptr);
    EXPECT_EQ(TypeParam::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // Unlike in an argument list, a null in a vector is no end mark: it voids the whole list,
    // where create(a, nullptr) gives a padded pair.
    EXPECT_EQ(TypeParam::create(std::vector<FiniteTimeAction*>{a, nullptr}), nullptr);
    EXPECT_EQ(TypeParam::createWithTwoActions(a, nullptr), nullptr);
}

TYPED_TEST(PausablePair, ListsJoinFromTheLeftIntoPausablePairsAndEndAtTheFirstNone) {
    auto* a = VLSCCDelayTime::create(1.0f);
    auto* b = VLSCCDelayTime::create(2.0f);
    auto* c = VLSCCDelayTime::create(4.0f);
    TypeParam* joined = TypeParam::create(a, b, c, nullptr);
    ASSERT_NE(joined, nullptr);
    // Expected tree is ((a, b), c). The inner pair must be a TypeParam too, as a plain engine pair
    // would not pass a pause down to a and b.
    auto* inner = dynamic_cast<TypeParam*>(joined->getActionOne());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getActionOne(), a);
    EXPECT_EQ(inner->getActionTwo(), b);
    EXPECT_EQ(joined->getActionTwo(), c);

    // Reading stops at the null, so b is never reached and the result is the same as for a alone.
    TypeParam* cut = TypeParam::create(a, nullptr, b);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getActionOne(), a);
    EXPECT_NE(dynamic_cast<ExtraAction*>(cut->getActionTwo()), nullptr);
}

TYPED_TEST(PausablePair, PauseAndResumeReachPausablePartsAndSkipTheOthers) {
    auto* pausable = VLSCCDelayTime::create(1.0f);
    auto* plain = DelayTime::create(1.0f);
    // One part of each sort in the same pair: the pause has to reach the first and pass over the
    // plain one without failing.
    auto* nested = TypeParam::createWithTwoActions(pausable, plain);
    TypeParam* pair = TypeParam::createWithTwoActions(nested, VLSCCDelayTime::create(1.0f));
    ASSERT_NE(pair, nullptr);

    // The call goes down two levels, from pair to nested to pausable.
    pair->pause();
    EXPECT_TRUE(pair->isPaused());
    EXPECT_TRUE(nested->isPaused());
    EXPECT_TRUE(pausable->isPaused());
    pair->resume();
    EXPECT_FALSE(nested->isPaused());
    EXPECT_FALSE(pausable->isPaused());
}

} // namespace
