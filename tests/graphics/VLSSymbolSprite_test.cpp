#include "engine/base/ReleasePool.h"
#include "tests/graphics/SpriteTestSupport.h"
#include "vorlen/graphics/VLSCCSymbolLayer.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/graphics/VLSSymbolSprite.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::boolean;
using test::dict;
using test::num;
using test::str;

class SymbolSpriteTest : public test::SpriteTest {
protected:
    void SetUp() override {
        test::SpriteTest::SetUp();
        project({});
        // "badge": 50 x 25 pixels, opaque black; "star": the same, shared.
        writeSymbol("badge",
                    {{206, str("50,25")}, {401, str("000000000255")}, {403, boolean(false)}});
        writeSymbol("star", {{206, str("50,25")},
                             {401, str("000000000255")},
                             {403, boolean(false)},
                             {415, boolean(true)}});
    }
    static VLSCodeDictionary*
    spriteDict(const std::string& symbol,
               std::initializer_list<std::pair<std::uint32_t, VLSObject*>> codes = {}) {
        VLSCodeDictionary* d = dict({{1, num(1005)}, {206, str("100,50")}, {301, str(symbol)}});
        for (const auto& [key, value] : codes)
            d->setObjectForKey(value, key);
        return d;
    }
    VLSSymbolSprite* built(std::initializer_list<std::pair<std::uint32_t, VLSObject*>> groupCodes,
                           VLSCodeDictionary* leaf) {
        VLSSymbol* page = leafSymbol(groupCodes, leaf);
        page->getNode();
        return at<VLSSymbolSprite>(page, kLeafId);
    }
};

// The symbol's area fills the sprite: scale = pixels per point x sprite size / area size, the
// area's origin moves to the sprite's origin. An area without width or height stands for the
// symbol's own size.
TEST_F(SymbolSpriteTest, SymbolAreaIsFittedIntoTheSprite) {
    struct Case {
        float contentScale;
        const char* spriteSize; // pixels
        const char* area;
        engine::Vec2 scale, position;
    } cases[] = {{2.0f, "200,100", "0,0,200,100", {1, 1}, {0, 0}},
                 {1.0f, "100,100", "20,10,50,50", {2, 2}, {-40, -20}},
                 {2.0f, "100,100", "20,10,50,50", {2, 2}, {-20, -10}},
                 {1.0f, "100,100", "0,0,0,0", {2, 4}, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.contentScale << " " << c.area);
        engine::Director::shared().setContentScaleFactor(c.contentScale);
        VLSSymbolSprite* sprite =
            built({}, spriteDict("badge", {{206, str(c.spriteSize)}, {302, str(c.area)}}));
        VLSSymbol* symbol = sprite->getSymbolIfAny();
        ASSERT_NE(symbol, nullptr);
        EXPECT_FLOAT_EQ(symbol->getScale().x, c.scale.x);
        EXPECT_FLOAT_EQ(symbol->getScale().y, c.scale.y);
        EXPECT_FLOAT_EQ(symbol->getPosition().x, c.position.x);
        EXPECT_FLOAT_EQ(symbol->getPosition().y, c.position.y);
        EXPECT_EQ(symbol->getAnchorPoint(), engine::Vec2(0, 0));
        EXPECT_EQ(symbol->getParent(), sprite);
        // The node shows the fitted values and the symbol's own colour does not show.
        ASSERT_NE(symbol->getLayer(), nullptr);
        EXPECT_FLOAT_EQ(symbol->getLayer()->getScaleX(), c.scale.x);
        EXPECT_EQ(symbol->getLayer()->getOpacity(), 0);
    }
}

// Own node: the symbol's layer sits in the sprite's node; sharing: the layer is the node and
// sits in the group's node. The symbol's opacity follows the sprite's.
TEST_F(SymbolSpriteTest, NodeRuleAndOpacityReachTheSymbol) {
    for (bool share : {false, true}) {
        SCOPED_TRACE(share);
        VLSSymbol* page = leafSymbol({{304, boolean(share)}, {211, num(128)}},
                                     spriteDict("badge", {{211, num(128)}}));
        page->getNode();
        auto* sprite = at<VLSSymbolSprite>(page, kLeafId);
        VLSSymbol* symbol = sprite->getSymbolIfAny();
        ASSERT_NE(symbol, nullptr);
        engine::Node* layer = symbol->getLayer();
        EXPECT_EQ(sprite->getNodeIfAny() == layer, share);
        EXPECT_EQ(layer->getParent(), share ? at<VLSGraphicGroup>(page, kGroupId)->getNodeIfAny()
                                            : sprite->getNodeIfAny());
        EXPECT_EQ(symbol->getAccOpacity(), 64u);
    }
}

// Two sprites naming one shared symbol: one instance, registered with the manager, shown by
// whichever sprite built its node last. A sprite that is destroyed leaves the symbol's link to
// the sprite that shows it now alone.
TEST_F(SymbolSpriteTest, SharedSymbolMovesToTheSpriteThatBuiltItsNodeLast) {
    VLSSymbolSprite* first = built({}, spriteDict("star"));
    VLSSymbol* star = first->getSymbolIfAny();
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->isShared());
    EXPECT_EQ(manager->getSharedResource("star"), star);
    EXPECT_EQ(star->getLayer()->getParent(), first->getNodeIfAny());

    VLSSymbol* page = leafSymbol({}, spriteDict("star"));
    page->getNode();
    auto* second = at<VLSSymbolSprite>(page, kLeafId);
    EXPECT_EQ(second->getSymbolIfAny(), star);
    EXPECT_EQ(star->getLayer()->getParent(), second->getNodeIfAny());
    EXPECT_TRUE(first->getNodeIfAny()->getChildren().empty());
    EXPECT_EQ(star->getParent(), second);

    {
        VLSSymbolSprite third(spriteDict("star"));
        third.setResourceManager(manager);
        EXPECT_EQ(third.getSymbol(), star);
        EXPECT_EQ(star->getParent(), &third);
        star->setParent(second);
    }
    EXPECT_EQ(star->getParent(), second);
}

// A shared symbol outlives the page that showed it: the page goes, the symbol stays with the
// manager, without a parent, and the next page's sprite shows it.
TEST_F(SymbolSpriteTest, SharedSymbolOutlivesItsPage) {
    VLSSymbol* star = nullptr;
    {
        auto* page = dynamic_cast<VLSSymbol*>(manager->newResourceWithProperties(
            leafSymbolDict({}, spriteDict("star")), nullptr, false));
        ASSERT_NE(page, nullptr);
        page->getNode();
        star = at<VLSSymbolSprite>(page, kLeafId)->getSymbolIfAny();
        ASSERT_NE(star, nullptr);
        star->getLayer()->setPositionX(33);
        page->release();
        // The frame ends: the page's nodes waiting in the engine's pool go too.
        engine::ReleasePool::pop();
        engine::ReleasePool::push();
    }
    EXPECT_EQ(manager->getSharedResource("star"), star);
    EXPECT_EQ(star->getParent(), nullptr);
    EXPECT_EQ(star->getLayer()->getParent(), nullptr);
    VLSSymbolSprite* next = built({}, spriteDict("star"));
    EXPECT_EQ(next->getSymbolIfAny(), star);
    EXPECT_EQ(star->getLayer()->getParent(), next->getNodeIfAny());
    EXPECT_FLOAT_EQ(star->getLayer()->getPositionX(), 33.0f);
}

// A shared symbol keeps its state through a sprite's showing unless the sprite resets it; a
// symbol of its own is shown from its stored values every time.
TEST_F(SymbolSpriteTest, ResetFlagDecidesWhetherASharedSymbolStartsAgain) {
    struct Case {
        const char* symbol;
        bool reset;
        bool result;
        float x;
    } cases[] = {{"star", false, false, 77}, {"star", true, true, 0}, {"badge", false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.symbol << " reset " << c.reset);
        VLSSymbolSprite* sprite = built({}, spriteDict(c.symbol, {{303, boolean(c.reset)}}));
        VLSSymbol* symbol = sprite->getSymbolIfAny();
        ASSERT_NE(symbol, nullptr);
        symbol->getLayer()->setPositionX(77);
        sprite->setPosition(engine::Vec2(5, 6));
        EXPECT_EQ(sprite->initNode(), c.result);
        EXPECT_FLOAT_EQ(symbol->getLayer()->getPositionX(), c.x);
        // The sprite's own node follows its stored values in every case.
        EXPECT_EQ(sprite->getNodeIfAny()->getPosition(), engine::Vec2(5, 6));
    }
}

// A symbol that cannot be made: initNode fails, the page still builds, and the file is named in
// one log line however often the page is shown.
TEST_F(SymbolSpriteTest, MissingSymbolFailsInitNodeWithOneLogLine) {
    VLSSymbol* page = leafSymbol({}, spriteDict("nowhere"));
    ASSERT_NE(page->getNode(), nullptr);
    auto* sprite = at<VLSSymbolSprite>(page, kLeafId);
    EXPECT_EQ(sprite->getSymbolIfAny(), nullptr);
    EXPECT_FALSE(sprite->initNode());
    page->initNode();
    EXPECT_EQ(logLinesWith("p_SYM_nowhere.vltf").size(), 1u) << testing::PrintToString(logLines());
    VLSSymbolSprite unnamed(dict({{1, num(1005)}}));
    unnamed.setResourceManager(manager);
    EXPECT_FALSE(unnamed.initNode());
}

TEST_F(SymbolSpriteTest, ReplicaShowsTheSameSymbolArea) {
    VLSSymbolSprite original(spriteDict("badge", {{302, str("1,2,3,4")}, {303, boolean(true)}}));
    VLSResource* copy = original.replicate(nullptr);
    auto* replica = dynamic_cast<VLSSymbolSprite*>(copy);
    ASSERT_NE(replica, nullptr);
    EXPECT_EQ(replica->getSymbolName(), "badge");
    EXPECT_EQ(replica->getSymbolArea(), engine::Rect(1, 2, 3, 4));
    EXPECT_TRUE(replica->getResetSharedSymbol());
    EXPECT_EQ(replica->getSymbolIfAny(), nullptr);
    copy->release();
}

} // namespace
} // namespace vorlen
