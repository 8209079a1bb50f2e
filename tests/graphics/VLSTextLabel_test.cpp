#include "engine/base/Limits.h"
#include "engine/system/Log.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
#include "tests/graphics/SpriteTestSupport.h"
#include "vorlen/graphics/VLSTextLabel.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using engine::TextHAlignment;
using engine::TextVAlignment;
using test::boolean;
using test::dict;
using test::num;
using test::real;
using test::str;

class TextLabelTest : public test::SpriteTest {
protected:
    static VLSCodeDictionary*
    labelDict(std::initializer_list<std::pair<std::uint32_t, VLSObject*>> codes = {}) {
        VLSCodeDictionary* d = dict({{1, num(1014)}, {206, str("120,30")}, {301, str("Hello")}});
        for (const auto& [key, value] : codes)
            d->setObjectForKey(value, key);
        return d;
    }
    VLSTextLabel* built(std::initializer_list<std::pair<std::uint32_t, VLSObject*>> groupCodes,
                        VLSCodeDictionary* leaf) {
        VLSSymbol* symbol = leafSymbol(groupCodes, leaf);
        symbol->getNode();
        return at<VLSTextLabel>(symbol, kLeafId);
    }
};

// The label takes the font colour's r, g, b; its opacity is the accumulated opacity of the
// graphic, never the colour's alpha.
TEST_F(TextLabelTest, ColourComesFromTheFontAndOpacityFromTheGraphic) {
    struct Case {
        int group, label, shown;
    } cases[] = {{255, 255, 255}, {200, 255, 200}, {128, 128, 64}};
    for (const Case& c : cases) {
        VLSTextLabel* label = built({{211, num(c.group)}},
                                    labelDict({{307, str("255000000128")}, {211, num(c.label)}}));
        ASSERT_NE(label->getCCLabel(), nullptr);
        EXPECT_EQ(label->getCCLabel()->getColor(), engine::Color3B(255, 0, 0));
        EXPECT_EQ(label->getCCLabel()->getOpacity(), c.shown) << c.group << " " << c.label;
    }
}

// Codes 305 / 306 pick the alignments; the defaults are centre vertically and left
// horizontally, and a value outside 0 to 2 keeps the default.
TEST_F(TextLabelTest, AlignmentCodesMapToTheEngineAlignments) {
    struct Case {
        int vertical, horizontal;
        TextVAlignment v;
        TextHAlignment h;
    } cases[] = {{0, 0, TextVAlignment::Top, TextHAlignment::Left},
                 {1, 1, TextVAlignment::Center, TextHAlignment::Center},
                 {2, 2, TextVAlignment::Bottom, TextHAlignment::Right},
                 {7, -1, TextVAlignment::Center, TextHAlignment::Left}};
    for (const Case& c : cases) {
        VLSTextLabel* label =
            built({}, labelDict({{305, num(c.vertical)}, {306, num(c.horizontal)}}));
        ASSERT_NE(label->getCCLabel(), nullptr);
        EXPECT_EQ(label->getCCLabel()->getVerticalAlignment(), c.v) << c.vertical;
        EXPECT_EQ(label->getCCLabel()->getHorizontalAlignment(), c.h) << c.horizontal;
    }
    VLSTextLabel* plain = built({}, dict({{1, num(1014)}}));
    ASSERT_NE(plain->getCCLabel(), nullptr);
    EXPECT_EQ(plain->getCCLabel()->getVerticalAlignment(), TextVAlignment::Center);
    EXPECT_EQ(plain->getCCLabel()->getHorizontalAlignment(), TextHAlignment::Left);
    EXPECT_FLOAT_EQ(plain->getCCLabel()->getFontSize(), VLSTextLabel::kDefaultFontSize);
    EXPECT_EQ(plain->getCCLabel()->getColor(), engine::Color3B(0, 0, 0));
}

// The label is made with the stored text, font size and the graphic's size as its box.
TEST_F(TextLabelTest, LabelIsMadeFromTheStoredTextFontAndSize) {
    VLSTextLabel* label = built({}, labelDict({{303, real(20.0)}, {302, str("")}}));
    engine::Label* cc = label->getCCLabel();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->getString(), "Hello");
    EXPECT_FLOAT_EQ(cc->getFontSize(), 20.0f);
    EXPECT_EQ(cc->getDimensions(), engine::Size(120, 30));
    EXPECT_EQ(label->getRunningText(), "Hello");
}

// Sharing the group's node, the label is the node and a new showing restores the stored text;
// with its own node, the node takes the transform and the running text survives a showing.
TEST_F(TextLabelTest, NodeRuleDecidesWhetherAShowingRestoresTheStoredText) {
    for (bool share : {false, true}) {
        SCOPED_TRACE(share);
        VLSSymbol* symbol = leafSymbol({{304, boolean(share)}},
                                       labelDict({{205, str("30,40")}, {207, str("0,1")}}));
        symbol->getNode();
        auto* label = at<VLSTextLabel>(symbol, kLeafId);
        engine::Label* cc = label->getCCLabel();
        ASSERT_NE(cc, nullptr);
        EXPECT_EQ(label->getNodeIfAny() == cc, share);
        EXPECT_EQ(cc->getPosition(), share ? engine::Vec2(30, 40) : engine::Vec2(0, 0));
        EXPECT_EQ(cc->getAnchorPoint(), share ? engine::Vec2(0, 1) : engine::Vec2(0, 0));
        label->setRunningText("Changed");
        EXPECT_EQ(cc->getString(), "Changed");
        symbol->initNode();
        const std::string expected = share ? "Hello" : "Changed";
        EXPECT_EQ(label->getRunningText(), expected);
        EXPECT_EQ(cc->getString(), expected);
    }
}

// Running text set before the label exists is kept; the expression id resolves in the symbol.
TEST_F(TextLabelTest, RunningTextWithoutLabelAndExpressionNodeLookup) {
    VLSTextLabel loose(labelDict());
    loose.setRunningText("early");
    EXPECT_EQ(loose.getRunningText(), "early");
    EXPECT_EQ(loose.getExprNode(), nullptr);

    VLSSymbol* symbol = leafSymbol({}, labelDict({{304, test::id(kGroupId)}}));
    auto* label = at<VLSTextLabel>(symbol, kLeafId);
    EXPECT_EQ(label->getExprNode(), symbol->getResourceAtIndex(kGroupId));
}

// A replica shows the same text in the same style.
TEST_F(TextLabelTest, ReplicaKeepsTextAndStyle) {
    VLSTextLabel original(labelDict({{302, str("Serif")},
                                     {303, real(18.0)},
                                     {305, num(2)},
                                     {306, num(1)},
                                     {307, str("001002003004")}}));
    VLSResource* copy = original.replicate(nullptr);
    auto* replica = dynamic_cast<VLSTextLabel*>(copy);
    ASSERT_NE(replica, nullptr);
    EXPECT_EQ(replica->getText(), "Hello");
    EXPECT_EQ(replica->getFontName(), "Serif");
    EXPECT_FLOAT_EQ(replica->getFontSize(), 18.0f);
    EXPECT_EQ(replica->getVerticalAlignment(), 2);
    EXPECT_EQ(replica->getHorizontalAlignment(), 1);
    EXPECT_EQ(replica->getFontColor(), engine::Color4B(1, 2, 3, 4));
    copy->release();
}

// A text of more characters than a label lays out is not shown (the label shows nothing, one
// line), whether stored or set while the page runs; characters are counted, not bytes.
TEST_F(TextLabelTest, TextsLongerThanALabelLaysOutShowNothing) {
    engine::Log::setSink(nullptr);
    const std::size_t limit = engine::kLabelTextMax;
    std::string twoBytes;
    for (std::size_t i = 0; i < limit; ++i)
        twoBytes += "\xC3\xA9";
    const struct {
        const char* name;
        std::string text;
        bool shown;
    } cases[] = {
        {"the longest text", std::string(limit, 'x'), true},
        {"one character more", std::string(limit + 1, 'x'), false},
        {"the longest text in two-byte characters", twoBytes, true},
        {"one two-byte character more", twoBytes + "\xC3\xA9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::clear();
        VLSTextLabel* stored = built({}, labelDict({{301, str(c.text)}}));
        ASSERT_NE(stored->getCCLabel(), nullptr);
        EXPECT_EQ(stored->getCCLabel()->getString().size(), c.shown ? c.text.size() : 0u);
        EXPECT_EQ(engine::Log::lines().size(), c.shown ? 0u : 1u);
        if (!c.shown) {
            EXPECT_NE(engine::Log::lines().front().find("its text of " + std::to_string(limit + 1) +
                                                        " characters (code 301) is longer than " +
                                                        std::to_string(limit) +
                                                        "; the label shows nothing"),
                      std::string::npos)
                << engine::Log::lines().front();
        }
        // Set while the page runs (a variable bound to the label): the text is kept as the
        // running text, shown only when it fits.
        engine::Log::clear();
        VLSTextLabel* running = built({}, labelDict());
        running->setRunningText(c.text);
        EXPECT_EQ(running->getRunningText(), c.text);
        EXPECT_EQ(running->getCCLabel()->getString().size(), c.shown ? c.text.size() : 0u);
        EXPECT_EQ(engine::Log::lines().size(), c.shown ? 0u : 1u);
        running->setRunningText("short");
        EXPECT_EQ(running->getCCLabel()->getString(), "short");
    }
}

} // namespace
} // namespace vorlen
