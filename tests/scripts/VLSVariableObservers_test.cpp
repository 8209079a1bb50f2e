// The observers that make variables drive a project: dependency, convert and range observers,
// and bindings between a variable and a text label, built from their property dictionaries.

#include "tests/scripts/TreeTestSupport.h"
#include "vorlen/graphics/VLSTextLabel.h"
#include "vorlen/scripts/VLSVariableBindingAction.h"
#include "vorlen/scripts/VLSVariableObserver.h"
#include "vorlen/scripts/VLSVariableRangeAction.h"

#include <gtest/gtest.h>

namespace scripts_test {
namespace {

// The tests build observer nodes from a type code and properties, finish their loading so that
// they register, then write variables and read the results through global(). BindingScaleAndOffset
// stops after the first step, since it only asks for converted numbers.
class VLSVariableObserversTest : public TreeTest {
protected:
    VLSVariableObserver* observerAt(int id) {
        // Node ids count from 1 and the manager's resources from 0. The cast gives null for a node
        // of another kind, so the id must be that of an observer.
        return dynamic_cast<VLSVariableObserver*>(manager->getResource(id - 1));
    }
    // The end of loading for one observer (registration with its variable).
    void finishLoading(int id) { observerAt(id)->didFinishLoadingPhase(); }
    void set(const std::string& name, VLSValueRef value) {
        // With no initiator named and notification on, no observer of the variable is left out.
        manager->getInstance()->getLocals().setValueForName(value.get(), name, nullptr, true);
    }
};

TEST_F(VLSVariableObserversTest, DependencyObserverRecomputesItsTarget) {
    // total = price * 2 whenever price changes.
    const int price = var("price");
    const int total = var("total");
    // The expression has its own node for price, which reaches the same variable by name. It is
    // evaluated at each change, not once at load: 21 gives 42, then 1.5 gives 3.
    const int expression = op(2, var("price"), number(2));
    const int dependency = node(
        2055, {}, {{301, test::num(price)}, {401, test::num(total)}, {402, test::num(expression)}});
    // This must come before the first write, because an observer hears nothing until it is
    // registered.
    finishLoading(dependency);
    set("price", num(21));
    EXPECT_EQ(global("total"), "Number:42");
    set("price", num(1.5));
    EXPECT_EQ(global("total"), "Number:3");
}

TEST_F(VLSVariableObserversTest, ConvertObserverTruncatesAndFormatsDates) {
    const int source = var("t");
    const int whole = node(2056, {}, {{301, test::num(source)}, {403, test::num(var("whole"))}});
    const int date = node(2056, {},
                          {{301, test::num(source)},
                           {401, test::num(1)},
                           {402, test::str("%Y-%m-%d")},
                           {403, test::num(var("day"))}});
    finishLoading(whole);
    finishLoading(date);
    set("t", num(-3.7));
    // Truncation goes toward zero, so -3.7 becomes -3, where rounding down would give -4.
    EXPECT_EQ(global("whole"), "Number:-3");
    set("t", num(86400.0 * 365 + 0.5)); // 1971-01-01, in the tests' time zone (UTC)
    // 1970 has 365 days, so 86400 * 365 seconds after its start is the first moment of 1971; the
    // extra half second does not change the day.
    EXPECT_EQ(global("day"), "String:1971-01-01");
    const int orphan = node(2056, {}, {{301, test::num(source)}});
    finishLoading(orphan);
    set("t", num(1)); // a convert observer without a target does nothing
    // The orphan watches the same variable as whole and date, so this also shows that the others
    // are still told.
    EXPECT_EQ(global("whole"), "Number:1");
}

TEST_F(VLSVariableObserversTest, RangeActionTriggersWhenTheRangeChanges) {
    // Three ranges (thresholds 0, 10, 20), each running a global function that records it.
    std::vector<int> calls;
    for (int range = 0; range < 3; ++range) {
        // Each body assigns its own range number to the same variable, so entered shows which
        // range's function ran last.
        const int body = node(4017, {assign(var("entered"), number(range))});
        calls.push_back(node(2025, {}, {{401, test::num(body)}, {402, test::boolean(true)}}));
    }
    const int level = var("level");
    const int ranges = node(2054, {},
                            {{301, test::num(level)},
                             {401, test::arr({test::real(0), ids({calls[0]}), test::real(10),
                                              ids({calls[1]}), test::real(20), ids({calls[2]})})}});
    finishLoading(ranges);
    auto* action = static_cast<VLSVariableRangeAction*>(observerAt(ranges));
    EXPECT_EQ(action->rangeForValue(5), 0);
    // The second threshold takes effect at 10 - 0.0001 = 9.9999, and 9.99995 is already past that.
    EXPECT_EQ(action->rangeForValue(9.99995), 1) << "each threshold counts from 0.0001 below";
    EXPECT_EQ(action->rangeForValue(19.99995), 2);
    // The last range has no upper end.
    EXPECT_EQ(action->rangeForValue(1e9), 2);

    set("level", num(5));
    // The action starts in range 0 and 5 also lies there, so nothing has changed. The same value
    // does trigger at the end, because level then comes from range 2.
    EXPECT_EQ(global("entered"), "Null:null") << "range 0 at the start triggers nothing";
    set("level", num(12));
    EXPECT_EQ(global("entered"), "Number:1");
    set("level", num(25));
    EXPECT_EQ(global("entered"), "Number:2");
    set("level", num(5));
    EXPECT_EQ(global("entered"), "Number:0") << "returning to 5 triggers range 0";
}

TEST_F(VLSVariableObserversTest, TextBindingInBothDirections) {
    const int label = node(1014, {});
    const int score = var("score");
    set("score", num(7));
    const int binding = node(2039, {},
                             {{201, test::num(label)},
                              {401, test::num(score)},
                              {402, test::num(15)},
                              {405, test::boolean(true)}});
    finishLoading(binding);
    auto* text = dynamic_cast<VLSTextLabel*>(manager->getResource(label - 1));
    ASSERT_NE(text, nullptr);
    // score was set before the binding finished loading, so the 7 was fetched at load and needed
    // no further write.
    EXPECT_EQ(text->getRunningText(), "7") << "the variable drives the label at load";
    set("score", str("eight"));
    EXPECT_EQ(text->getRunningText(), "eight");

    auto* bound = static_cast<VLSVariableBindingAction*>(observerAt(binding));
    text->setRunningText("nine");
    // The label's text is changed first and this call carries it to score. The label must still
    // read "nine" afterwards, whatever notification the write to score sets off.
    bound->updateVariable(true);
    EXPECT_EQ(global("score"), "String:nine") << "the label writes back";
    EXPECT_EQ(text->getRunningText(), "nine");
}

TEST_F(VLSVariableObserversTest, BindingScaleAndOffset) {
    const int binding = node(2039, {},
                             {{401, test::num(var("angle"))},
                              {402, test::num(4)},
                              {403, test::real(2)},
                              {404, test::real(10)}});
    auto* bound = static_cast<VLSVariableBindingAction*>(observerAt(binding));
    // Loading is not finished here, as the conversion needs only the properties. The result fits
    // 100 / 2 - 10 = 40, dividing by the scale before taking off the offset; the other order would
    // give (100 - 10) / 2 = 45.
    EXPECT_EQ(bound->graphicValueForVariable(100), 40.0f)
        << "the variable 100 turns the graphic to 40 degrees";
    EXPECT_EQ(bound->getActionType(), 1u);
    const int fade = node(2039, {}, {{401, test::num(var("alpha"))}, {402, test::num(5)}});
    // No scale or offset is given, so 100 percent maps straight to 255, the top of the opacity
    // range. The float comparison allows for rounding in that conversion.
    EXPECT_FLOAT_EQ(
        static_cast<VLSVariableBindingAction*>(observerAt(fade))->graphicValueForVariable(100),
        255.0f)
        << "opacity from a percentage";
}

} // namespace
} // namespace scripts_test
