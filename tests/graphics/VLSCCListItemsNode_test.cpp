// The items node of a list finds the children along its axis through its index: the ones whose
// extent meets a range (edges included), rebuilt only when a child is added, removed or changes its
// place or size, with children that cannot report changes always included.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "tests/graphics/GraphicTestSupport.h"
#include "vorlen/graphics/VLSCCListItemsNode.h"
#include "vorlen/graphics/VLSCCNode.h"

#include <gtest/gtest.h>
#include <vector>

namespace vorlen::test {
namespace {

class ListItemsNodeTest : public GraphicTest {
protected:
    void SetUp() override {
        GraphicTest::SetUp();
        items = engine::retainRef(VLSCCListItemsNode::create({0, 0, 100, 100}, nullptr));
        // 100 children of 100 x 10, child i from y = 10 i to 10 i + 10.
        for (int i = 0; i < 100; ++i) {
            VLSCCNode* child = VLSCCNode::create(nullptr);
            child->setContentSize({100, 10});
            child->setAnchorPoint({0, 0});
            child->setPosition({0, 10.0f * i});
            children.push_back(child);
            items->addChild(child, 0);
        }
    }
    std::vector<int> along(float low, float high) {
        std::vector<int> found;
        for (engine::Node* node : items->childrenAlong(low, high)) {
            for (int i = 0; i < static_cast<int>(children.size()); ++i)
                if (children[i] == node)
                    found.push_back(i);
        }
        return found;
    }

    engine::Ref<VLSCCListItemsNode> items;
    std::vector<engine::Node*> children;
};

TEST_F(ListItemsNodeTest, TheChildrenMeetingTheRangeAreFoundInChildOrder) {
    EXPECT_EQ(along(95, 105), (std::vector<int>{9, 10}));
    EXPECT_EQ(along(0, 0), (std::vector<int>{0}));
    EXPECT_EQ(along(995, 2000), (std::vector<int>{99}));
    EXPECT_EQ(along(1001, 2000), std::vector<int>{});
    EXPECT_EQ(along(-50, -1), std::vector<int>{});
}

TEST_F(ListItemsNodeTest, TheIndexIsBuiltOnceAndAgainOnlyAfterAChange) {
    along(0, 50);
    along(300, 350);
    along(0, 1000);
    EXPECT_EQ(items->getIndexBuilds(), 1u);
    EXPECT_EQ(along(502, 508), (std::vector<int>{50}));
    children[50]->setPosition({0, 1200}); // moved away
    EXPECT_EQ(along(502, 508), std::vector<int>{});
    EXPECT_EQ(along(1202, 1208), (std::vector<int>{50}));
    EXPECT_EQ(items->getIndexBuilds(), 2u);
    children[3]->setContentSize({100, 100}); // now reaches to 130
    EXPECT_EQ(along(125, 126), (std::vector<int>{3, 12}));
    children[4]->setScaleY(20); // 40 to 240
    EXPECT_EQ(along(235, 236), (std::vector<int>{4, 23}));
    items->removeChild(children[23]);
    EXPECT_EQ(along(235, 236), (std::vector<int>{4}));
}

TEST_F(ListItemsNodeTest, AChildThatCannotReportChangesIsAlwaysFoundAndALongOneFromAfar) {
    engine::Node* plain = engine::Node::create();
    items->addChild(plain, 0);
    const std::vector<engine::Node*>& found = items->childrenAlong(502, 505);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], children[50]);
    EXPECT_EQ(found[1], plain);
    // A child of 600 points starting far below the range still meets it.
    children[0]->setContentSize({100, 600});
    EXPECT_EQ(along(592, 593), (std::vector<int>{0, 59}));
}

} // namespace
} // namespace vorlen::test
