// The links a symbol's table loads with: children nested as deep as the limit allows stay, one
// level more loses its link; chains of parents likewise; and the log lines of dropped links stop
// at their limit with one line counting the rest.

#include "engine/system/Log.h"
#include "tests/graphics/SymbolTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using test::arr;
using test::dict;
using test::groupDict;
using test::id;
using test::num;
using test::str;

// Log lines that contain the text.
std::size_t linesWith(const std::string& text) {
    std::size_t n = 0;
    for (const std::string& line : engine::Log::lines())
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

class ResourceGraphTest : public test::SymbolTest {
protected:
    // A symbol whose children (code 301, 1-based ids) and resources are given; resource k of the
    // list takes id k + 1.
    VLSSymbol* symbol(const std::string& children, const std::vector<VLSCodeDictionary*>& list) {
        VLSCodeDictionary* d = dict({{1, num(1001)},
                                     {100, str("s")},
                                     {402, str("")},
                                     {407, num(static_cast<int>(list.size()) + 1)}});
        if (!children.empty())
            d->setObjectForKey(str(children), 301);
        VLSArray* resources = arr({dict({{1, num(1001)}})});
        for (VLSCodeDictionary* r : list)
            resources->addObject(r);
        d->setObjectForKey(resources, 406);
        return make(d);
    }
    // n groups from id 1 on, each the only child of the one before; the last holds a graphic.
    static std::vector<VLSCodeDictionary*> groupChain(unsigned n) {
        std::vector<VLSCodeDictionary*> list;
        for (unsigned k = 1; k <= n; ++k) {
            VLSCodeDictionary* group = groupDict(k);
            group->setObjectForKey(str(std::to_string(k + 2)), 301);
            list.push_back(group);
        }
        list.push_back(dict({{1, num(1002)}, {101, id(n + 1)}}));
        return list;
    }
};

TEST_F(ResourceGraphTest, ChildrenNestAsDeepAsTheLimitAndOneLevelMoreLosesItsLink) {
    // The symbol is the first level: kVLSLinkDepthMax - 1 groups under it fill the levels.
    for (const unsigned groups : {kVLSLinkDepthMax - 1, kVLSLinkDepthMax}) {
        SCOPED_TRACE(testing::Message() << groups << " nested groups");
        engine::Log::clear();
        VLSSymbol* s = symbol("2", groupChain(groups));
        ASSERT_NE(s, nullptr);
        const bool tooDeep = groups >= kVLSLinkDepthMax;
        EXPECT_EQ(linesWith("nests deeper than"), tooDeep ? 1u : 0u);
        // The last group's link to its graphic stays; the link to the last group goes.
        auto* last = dynamic_cast<VLSGraphicGroup*>(s->getResource(groups));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getChildren()->count(), 1u);
        auto* above = dynamic_cast<VLSGraphicGroup*>(s->getResource(groups - 1));
        ASSERT_NE(above, nullptr);
        EXPECT_EQ(above->getChildren()->count(), tooDeep ? 0u : 1u);
    }
}

TEST_F(ResourceGraphTest, ParentChainsUpToTheLimitStayAndOneLinkMoreIsDropped) {
    // Graphics from id 2 on, each the parent (code 201) of the next; the first one's parent is
    // the symbol, which is a group and so ends the chain. A chain of n graphics has n - 1 links.
    for (const unsigned graphics : {kVLSLinkDepthMax + 1, kVLSLinkDepthMax + 2}) {
        SCOPED_TRACE(testing::Message() << graphics << " graphics");
        engine::Log::clear();
        std::vector<VLSCodeDictionary*> list;
        for (unsigned k = 1; k <= graphics; ++k)
            list.push_back(dict({{1, num(1002)}, {101, id(k)}, {201, id(k - 1)}}));
        VLSSymbol* s = symbol("", list);
        ASSERT_NE(s, nullptr);
        const bool tooDeep = graphics > kVLSLinkDepthMax + 1;
        EXPECT_EQ(linesWith("nests deeper than"), tooDeep ? 1u : 0u);
        auto* last = dynamic_cast<VLSGraphic*>(s->getResource(graphics));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getParentId(), tooDeep ? VLSResource::kNoIndex : graphics - 1);
    }
}

TEST_F(ResourceGraphTest, DroppedLinksAreLoggedUpToTheLimitAndTheRestCountedInOneLine) {
    // Groups that are each their own child: one dropped link each.
    for (const unsigned groups : {kVLSLinkDropLogMax, kVLSLinkDropLogMax + 1}) {
        SCOPED_TRACE(testing::Message() << groups << " cycles");
        engine::Log::clear();
        std::vector<VLSCodeDictionary*> list;
        for (unsigned k = 1; k <= groups; ++k) {
            VLSCodeDictionary* group = groupDict(k);
            group->setObjectForKey(str(std::to_string(k + 1)), 301);
            list.push_back(group);
        }
        ASSERT_NE(symbol("", list), nullptr);
        EXPECT_EQ(linesWith("(a cycle); the link is dropped"), kVLSLinkDropLogMax);
        EXPECT_EQ(linesWith("1 more child links dropped"), groups > kVLSLinkDropLogMax ? 1u : 0u);
        EXPECT_EQ(linesWith("more child links dropped"), groups > kVLSLinkDropLogMax ? 1u : 0u);
    }
}

} // namespace
} // namespace vorlen
