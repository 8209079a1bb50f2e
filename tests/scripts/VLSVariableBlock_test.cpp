/*
 * Exercises a table that maps variable names to numbered slots, each with a value and the
 * observers to tell about writes. The tests follow a write from setValueForName through its
 * observers, including observers that write again or create variables while being told. They also
 * store a block as a flat array of triples (class code, encoded value, name) and read it back.
 * Several RecordingObservers share one log, so the order of its entries is the order of the calls.
 */
#include "engine/system/Log.h"
#include "tests/scripts/ScriptsTestSupport.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/scripts/VLSVariableBlock.h"
#include "vorlen/scripts/VLSVariableObserver.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace scripts_test {
namespace {

// Records the text of every value it is told about; an optional hook runs after each.
class RecordingObserver : public VLSVariableObserver {
public:
    // The log is borrowed, so it must outlive the observer; the tests declare it before the
    // observers for that reason.
    explicit RecordingObserver(std::vector<std::string>* log, std::string tag)
        : m_log(log), m_tag(std::move(tag)) {}
    void didChangeVariable(VLSObjectValue* value) override {
        // Logging before the hook puts this entry ahead of those caused by writes the hook makes.
        m_log->push_back(m_tag + "=" + value->printed());
        if (onChange)
            onChange(value);
    }
    std::function<void(VLSObjectValue*)> onChange;

private:
    std::vector<std::string>* m_log;
    std::string m_tag;
};

TEST(VLSVariableBlock, SlotZeroIsReservedAndIndicesFollowCreation) {
    VLSVariableBlock block;
    EXPECT_EQ(block.count(), 0u);
    // Index 0 means that the name is unknown, which is why real slots start at 1. Asking creates
    // nothing: "b" still gets index 1 below.
    EXPECT_EQ(block.getIndexForName("a"), 0u);
    EXPECT_EQ(block.getValueForName("a"), VLSNullValue::nullValue());
    EXPECT_EQ(block.getIndexForNameWithCreation("b"), 1u);
    EXPECT_EQ(block.getIndexForNameWithCreation("a"), 2u);
    EXPECT_EQ(block.getIndexForNameWithCreation("b"), 1u);
    EXPECT_EQ(block.getValueForName("a")->printed(), "null") << "a new slot holds a null";
    // The slot's own null prints the same as the shared nullValue() but is another object, so
    // comparing pointers tells a variable that holds null from one that does not exist.
    EXPECT_NE(block.getValueForName("a"), VLSNullValue::nullValue());
    EXPECT_EQ(block.setValueAtIndex(num(1).get(), 0, nullptr, true), 0u)
        << "slot 0 is never written";
    // Only slots 1 and 2 exist here, so 99 is out of range and is refused with the same 0.
    EXPECT_EQ(block.setValueAtIndex(num(1).get(), 99, nullptr, true), 0u);
    block.removeAllValues();
    EXPECT_EQ(block.count(), 0u);
    EXPECT_EQ(block.getIndexForNameWithCreation("z"), 1u) << "indices start again from 1";
}

TEST(VLSVariableBlock, WriteRuleNotifiesOthersInOrderSkippingTheInitiator) {
    std::vector<std::string> log;
    RecordingObserver first(&log, "first"), second(&log, "second");
    VLSVariableBlock block;
    block.addObserverForName(&first, "v");
    block.addObserverForName(&second, "v");
    block.addObserverForName(&first, "v");

    // Holding the value in a variable lets the same object be written twice. The block compares
    // identity, not content, as the later write of a fresh num(1) shows.
    VLSValueRef value = num(1);
    block.setValueForName(value.get(), "v", nullptr, true);
    EXPECT_EQ(log, (std::vector<std::string>{"first=1", "second=1", "first=1"}))
        << "an observer added twice is told twice";
    log.clear();
    block.setValueForName(value.get(), "v", nullptr, true);
    EXPECT_TRUE(log.empty()) << "the very same value object notifies nobody";
    block.setValueForName(num(1).get(), "v", nullptr, true);
    EXPECT_EQ(log.size(), 3u) << "an equal but different value notifies everyone";
    log.clear();
    // first is registered twice, and both registrations are skipped when it is the initiator.
    block.setValueForName(num(2).get(), "v", &first, true);
    EXPECT_EQ(log, (std::vector<std::string>{"second=2"})) << "the initiator is not told";
    log.clear();
    // The last argument turns off the telling, not the write: the slot still changes to 3.
    block.setValueForName(num(3).get(), "v", nullptr, false);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(block.getValueForName("v")->printed(), "3");

    // One call drops both registrations of first, so the write of 4 reaches second alone. The call
    // with an unknown name must leave that result unchanged.
    block.removeObserverForName(&first, "v");
    block.removeObserverForName(&first, "unknown");
    block.setValueForName(num(4).get(), "v", nullptr, true);
    EXPECT_EQ(log, (std::vector<std::string>{"second=4"}));
    block.removeAllObservers();
    log.clear();
    block.setValueForName(num(5).get(), "v", nullptr, true);
    EXPECT_TRUE(log.empty());
}

TEST(VLSVariableBlock, NestedNotificationRunsBeforeTheOuterLoopGoesOn) {
    std::vector<std::string> log;
    VLSVariableBlock block;
    RecordingObserver writer(&log, "writer"), late(&log, "late"), inner(&log, "inner");
    writer.onChange = [&](VLSObjectValue* value) {
        VLSValueRef doubled = value->newMult(*num(2));
        block.setValueForName(doubled.get(), "w", nullptr, true);
        // Creating variables while told moves the slot storage; the loop must survive it.
        for (int i = 0; i < 50; ++i)
            block.getIndexForNameWithCreation("extra" + std::to_string(i));
    };
    block.addObserverForName(&writer, "v");
    block.addObserverForName(&late, "v");
    block.addObserverForName(&inner, "w");
    block.setValueForName(num(21).get(), "v", nullptr, true);
    // Writing 21 to v tells writer, whose hook writes 21 * 2 = 42 to w. inner hears of that at
    // once, inside the hook, and only then does the outer loop reach late.
    EXPECT_EQ(log, (std::vector<std::string>{"writer=21", "inner=42", "late=21"}));
}

TEST(VLSVariableBlock, ObserversFeedingEachOtherStopAtTheDepthLimit) {
    engine::Log::clear();
    std::vector<std::string> log;
    VLSVariableBlock block;
    RecordingObserver a(&log, "a"), b(&log, "b");
    // a answers x by writing y, and b answers y by writing x: x = 0, y = 1, x = 2 and so on. Each
    // sum is a new value object, so the rule that skips an unchanged object cannot end the chain;
    // only the depth limit does.
    a.onChange = [&](VLSObjectValue* value) {
        block.setValueForName(value->newPlus(*num(1)).get(), "y", nullptr, true);
    };
    b.onChange = [&](VLSObjectValue* value) {
        block.setValueForName(value->newPlus(*num(1)).get(), "x", nullptr, true);
    };
    block.addObserverForName(&a, "x");
    block.addObserverForName(&b, "y");
    block.setValueForName(num(0).get(), "x", nullptr, true);
    // Each nested level logs one entry, so the log length is the depth reached.
    EXPECT_EQ(log.size(), kVLSNotificationDepthMax);
    EXPECT_GT(block.getValueForName("x")->getDouble() + block.getValueForName("y")->getDouble(),
              0.0)
        << "the writes themselves are kept";
}

TEST(VLSVariableBlock, StoredTriplesRoundTripInNameOrder) {
    VLSAutoreleasePool::pushPool();
    VLSVariableBlock block;
    block.setValueForName(str("text").get(), "s", nullptr, true);
    block.setValueForName(num(2.5).get(), "n", nullptr, true);
    block.setValueForName(boolean(true).get(), "b", nullptr, true);
    VLSArray* stored = block.valuesArray();
    ASSERT_EQ(stored->count(), 9u);
    // The variables were written as s, n, b but are stored by name: b at 0 to 2, n at 3 to 5, s at
    // 6 to 8. Index 2 is therefore the name of b, index 0 its class code, and index 4 the encoded
    // value of n.
    EXPECT_EQ(static_cast<VLSString*>(stored->getObjectAtIndex(2))->getString(), "b");
    EXPECT_EQ(static_cast<VLSNumber*>(stored->getObjectAtIndex(0))->getUnsignedInteger(), 5002u);
    EXPECT_EQ(static_cast<VLSString*>(stored->getObjectAtIndex(4))->getString(), "0:2.5");

    VLSVariableBlock back;
    back.setValuesWithArray(stored);
    EXPECT_EQ(back.count(), 3u);
    EXPECT_EQ(describe(VLSValueRef(back.getValueForName("n"))), "Number:2.5");
    EXPECT_EQ(describe(VLSValueRef(back.getValueForName("s"))), "String:text");
    EXPECT_EQ(describe(VLSValueRef(back.getValueForName("b"))), "Boolean:true");

    VLSArray* some = block.valuesArrayWithNames({"s", "missing"});
    ASSERT_EQ(some->count(), 6u);
    // Here the order is that of the names asked for: s takes 0 to 2 and missing 3 to 5, although
    // missing sorts first.
    EXPECT_EQ(static_cast<VLSNumber*>(some->getObjectAtIndex(3))->getUnsignedInteger(), 5005u)
        << "an unknown name stores null";

    // Bad triples: a code that is no value class, a name that is not text, a short tail.
    engine::Log::clear();
    VLSArray* bad = VLSArray::array();
    bad->addObject(VLSNumber::numberWithUnsignedInteger(1002));
    bad->addObject(VLSString::stringWithString("x"));
    bad->addObject(VLSString::stringWithString("odd"));
    bad->addObject(VLSNumber::numberWithUnsignedInteger(5003));
    bad->addObject(VLSString::stringWithString("0:1"));
    bad->addObject(VLSNumber::numberWithInteger(3));
    bad->addObject(VLSNumber::numberWithUnsignedInteger(5003));
    VLSVariableBlock tolerant;
    tolerant.setValuesWithArray(bad);
    // Seven entries make two whole triples and one left over. The first still creates odd, with a
    // null in place of the unusable value. The second has a number where the name belongs and
    // creates nothing, nor does the leftover, so one variable remains.
    EXPECT_EQ(tolerant.count(), 1u);
    EXPECT_EQ(tolerant.getValueForName("odd")->printed(), "null");
    EXPECT_EQ(engine::Log::lines().size(), 2u);
    VLSAutoreleasePool::popPool();
}

TEST(VLSVariableBlock, MapConstructorCopiesOnRequest) {
    VLSValueRef shared = num(7);
    // The map holds bare pointers, so shared has to keep the value alive while the blocks are
    // built from it. With false the block keeps that very object; with true it holds one of its
    // own that prints the same.
    VLSVariableBlock::ValueMap values{{"a", shared.get()}};
    VLSVariableBlock same(values, false), copied(values, true);
    EXPECT_EQ(same.getValueForName("a"), shared.get());
    EXPECT_NE(copied.getValueForName("a"), shared.get());
    EXPECT_EQ(copied.getValueForName("a")->printed(), "7");
}

} // namespace
} // namespace scripts_test
