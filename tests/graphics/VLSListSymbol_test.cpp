// Lists, group lists and scroll symbols made from hostile property dictionaries: no items, an
// item index past the end, content lengths and sizes of zero, negative or not a number, a group
// count of zero. Each is clamped or ignored with one log line; touches never crash or move
// anything to NaN.

#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "tests/graphics/SymbolTestSupport.h"
#include "vorlen/graphics/VLSClipLayer.h"
#include "vorlen/graphics/VLSGroupListSymbol.h"
#include "vorlen/graphics/VLSPlainList.h"
#include "vorlen/graphics/VLSPlainScrollSymbol.h"
#include "vorlen/graphics/VLSTouch.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace vorlen::test {
namespace {

// Builds lists from code dictionaries and plays touches on them. The log keeps growing, so a test
// that counts lines calls Log::clear before the step it measures.
class ListInputTest : public SymbolTest {
protected:
    // A vertical plain list 200x100: a background, an items layer of that size (given as a
    // text) holding count items of 200x30 from the top, and the content length.
    VLSPlainList* makeList(int count, VLSObject* contentLength,
                           const std::string& layerSize = "200,100") {
        // Items take the ids from 4 up, since 2 and 3 are the background and the layer: count 3
        // gives "4,5,6". The item dictionaries below must use the same ids. For count 0 the text
        // stays empty and the layer gets no code 301 at all.
        std::string children;
        for (int i = 0; i < count; ++i)
            children += (i ? "," : "") + std::to_string(4 + i);
        VLSCodeDictionary* layer = dict({{1, num(1009)},
                                         {101, num(3)},
                                         {205, str("0,0")},
                                         {206, str(layerSize)},
                                         {207, str("0,0")}});
        if (!children.empty())
            layer->setObjectForKey(str(children), 301);
        VLSCodeDictionary* d =
            symbolDict(1008,
                       {{100, str("L")},
                        {206, str("200,100")},
                        {301, str("2,3")},
                        {407, num(4 + count)},
                        {504, boolean(true)}},
                       {dict({{1, num(1003)}, {101, num(2)}, {206, str("200,100")}}), layer});
        if (contentLength)
            d->setObjectForKey(contentLength, 505);
        auto* resources = d->arrayFor(406);
        // Node y grows upwards, so the first item gets the largest offset: three items lie at y
        // 60, 30 and 0.
        for (int i = 0; i < count; ++i) {
            resources->addObject(dict({{1, num(1003)},
                                       {101, num(4 + i)},
                                       {201, num(3)},
                                       {205, str("0," + std::to_string(30 * (count - 1 - i)))},
                                       {206, str("200,30")},
                                       {207, str("0,0")}}));
        }
        auto* list = make<VLSPlainList>(d);
        if (list)
            putOnStage(list);
        return list;
    }
    float itemsY(VLSPlainList* list) {
        return list->getItemsLayer()->getNodeIfAny()->getPositionY();
    }
    // Down at from, a move to to, up there, 1/64 s apart.
    static bool dragList(VLSSymbol* symbol, engine::Vec2 from, engine::Vec2 to) {
        // Only the answer to the first touch tells whether the symbol took the gesture; the move
        // and the end are sent even after a refusal. Steps of 1/64 s are exact in a float, so the
        // times carry no rounding.
        bool taken = symbol->dispatchTouch(VLSTouch(VLSTouch::kBegan, from, 1.0f), from);
        symbol->dispatchTouch(VLSTouch(VLSTouch::kMoved, to, 1.0f + 1 / 64.0f), to);
        symbol->dispatchTouch(VLSTouch(VLSTouch::kEnded, to, 1.0f + 2 / 64.0f), to);
        return taken;
    }
    static std::size_t logLinesWith(const std::string& text) {
        std::size_t n = 0;
        for (const std::string& line : engine::Log::lines())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

// The drag is taken although there is nothing to scroll, and the second of frames after it gives
// leftover motion time to show up as a NaN or infinite position. The message counts items from 1,
// so index 0 is reported as item 1.
TEST_F(ListInputTest, AListWithoutItemsTakesTouchesAndSaysItHasNoItemToGoTo) {
    engine::Log::clear();
    VLSPlainList* list = makeList(0, real(300));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItemCount(), 0u);
    EXPECT_TRUE(dragList(list, {100, 50}, {100, 80}));
    frames(64, 1 / 64.0f);
    EXPECT_TRUE(std::isfinite(itemsY(list)));
    list->gotoItem(0);
    EXPECT_EQ(logLinesWith("no item 1 to go to (0 items)"), 1u);
}

TEST_F(ListInputTest, AnItemIndexPastTheEndIsIgnoredWithOneLine) {
    VLSPlainList* list = makeList(10, real(300));
    ASSERT_NE(list, nullptr);
    // Going to the last valid item first gives a known resting place to compare with; clearing the
    // log afterwards leaves only the lines of the bad indexes.
    list->gotoItem(9);
    const float y = itemsY(list);
    engine::Log::clear();
    // 10 is the first index past ten items, 4000000000 does not fit a signed 32-bit number, and
    // 0xFFFFFFFF would wrap to 0 if one were added to it in 32 bits.
    for (std::uint32_t index : {10u, 4000000000u, 0xFFFFFFFFu})
        list->gotoItem(index);
    EXPECT_FLOAT_EQ(itemsY(list), y);
    EXPECT_EQ(logLinesWith("no item"), 3u);
}

TEST_F(ListInputTest, ContentLengthsOfZeroNegativeOrNaNScrollNothing) {
    for (VLSObject* length : {static_cast<VLSObject*>(real(0)), static_cast<VLSObject*>(real(-50)),
                              static_cast<VLSObject*>(real(std::nan("")))}) {
        // The log is cleared before the list is built, because the line about the length is
        // written while the list is made or staged.
        engine::Log::clear();
        VLSPlainList* list = makeList(3, length);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(logLinesWith("content length"), 1u);
        EXPECT_TRUE(list->getContentFits());
        const float y = itemsY(list);
        dragList(list, {100, 50}, {100, 90});
        frames(64, 1 / 64.0f);
        // EXPECT_FLOAT_EQ does not hold for NaN, so this also catches a position that has turned
        // into NaN.
        EXPECT_FLOAT_EQ(itemsY(list), y);
        list->gotoItem(2);
        EXPECT_FLOAT_EQ(itemsY(list), y);
    }
}

// The background still covers the touched point and the content length of 90 is a valid one, so
// the refusal comes from the layer's size.
TEST_F(ListInputTest, AnItemsLayerOfNoSizeTakesNoTouch) {
    for (const char* size : {"0,0", "-200,-100"}) {
        VLSPlainList* list = makeList(3, real(90), size);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->dispatchTouch(VLSTouch(VLSTouch::kBegan, {100, 50}, 1.0f), {100, 50}))
            << size;
    }
}

// Code 301 names only the background, so the list has no second child to serve as its items layer.
// The last gotoItem has no expectation after it: it shows that the call returns without such a
// layer.
TEST_F(ListInputTest, AListWhoseSecondChildIsNoClipLayerSaysSoAndTakesNoTouch) {
    engine::Log::clear();
    auto* list = make<VLSPlainList>(
        symbolDict(1008, {{206, str("200,100")}, {301, str("2")}, {407, num(3)}, {505, real(300)}},
                   {dict({{1, num(1003)}, {101, num(2)}, {206, str("200,100")}})}));
    ASSERT_NE(list, nullptr);
    putOnStage(list);
    EXPECT_EQ(logLinesWith("not a clip layer"), 1u);
    EXPECT_FALSE(list->dispatchTouch(VLSTouch(VLSTouch::kBegan, {100, 50}, 1.0f), {100, 50}));
    list->gotoItem(0);
}

// The group count of 0 is raised to 1, so index 0 stays valid, and a drag of 60 points to the left
// does not move the content. The message for a bad group gives the index as passed, 5, unlike the
// item message, which adds one.
TEST_F(ListInputTest, AGroupListWithoutGroupsOrPageLengthStaysPut) {
    engine::Log::clear();
    auto* groups = make<VLSGroupListSymbol>(
        symbolDict(1018,
                   {{206, str("200,100")},
                    {301, str("2,3")},
                    {407, num(4)},
                    {413, num(0)},
                    {502, num(3)},
                    {503, num(1)},
                    {601, num(0)}},
                   {dict({{1, num(1003)}, {101, num(2)}, {206, str("200,100")}, {207, str("0,0")}}),
                    dict({{1, num(1003)}, {101, num(3)}, {206, str("0,0")}, {207, str("0,0")}})}));
    ASSERT_NE(groups, nullptr);
    putOnStage(groups);
    EXPECT_EQ(groups->getGroupCount(), 1);
    EXPECT_EQ(logLinesWith("0 groups"), 1u);
    EXPECT_EQ(logLinesWith("page length 0"), 1u);
    dragList(groups, {100, 50}, {40, 50});
    frames(64, 1 / 64.0f);
    EXPECT_FLOAT_EQ(groups->getMovableNode()->getPositionX(), 0.0f);
    engine::Log::clear();
    groups->scrollAtIndex(5, 0.0f);
    EXPECT_EQ(groups->getCurrentGroupIndex(), 0);
    EXPECT_EQ(logLinesWith("group 5 is not one of its 1 groups"), 1u);
}

TEST_F(ListInputTest, AScrollSymbolWithNegativeOrNaNSpeedsUsesItsDefaults) {
    engine::Log::clear();
    auto* scroller = make<VLSPlainScrollSymbol>(symbolDict(
        1019,
        {{206, str("200,100")},
         {301, str("2,3")},
         {407, num(4)},
         {413, num(0)},
         {503, num(3)},
         {501, real(-1)},
         {504, real(std::nan(""))},
         {505, real(-4000)},
         {601, num(3)}},
        {dict({{1, num(1003)}, {101, num(2)}, {206, str("200,100")}, {207, str("0,0")}}),
         dict({{1, num(1003)}, {101, num(3)}, {206, str("400,300")}, {207, str("0,0")}})}));
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(logLinesWith("is not a speed"), 3u);
    EXPECT_FLOAT_EQ(scroller->getBackSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(scroller->getMaxDragSpeed(),
                    VLSScrollSymbol::kVLSScrollSymbol_defaultMaxScrollSpeed);
    EXPECT_FLOAT_EQ(scroller->getDeceleration(),
                    VLSScrollSymbol::kVLSScrollSymbol_defaultDeceleration);
    putOnStage(scroller);
    // The content of 400x300 is larger than the 200x100 symbol on both axes. The drag goes 40
    // right and 30 up, and 128 frames give the content two seconds to come to rest.
    dragList(scroller, {100, 50}, {140, 80});
    frames(128, 1 / 64.0f);
    // Back inside its bounds although it has no back speed.
    EXPECT_EQ(scroller->getMovableNode()->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(scroller->getScrollState(), VLSScrollSymbol::kStateIdle);
}

} // namespace
} // namespace vorlen::test
