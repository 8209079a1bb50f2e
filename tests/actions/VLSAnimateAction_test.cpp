// Frame animations over the first sprite sheet of the target group: frames fitted to the
// duration or stepped by an interval, and a target without a sprite sheet.

#include "tests/graphics/SpriteTestSupport.h"
#include "vorlen/actions/VLSAnimateAction.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSSymbol.h"

namespace vorlen {
namespace {

using test::arr;
using test::boolean;
using test::dict;
using test::num;
using test::real;
using test::str;

class AnimateActionTest : public test::SpriteTest {
protected:
    static constexpr std::uint32_t kFit = 6;
    static constexpr std::uint32_t kByInterval = 7;
    static constexpr std::uint32_t kNoSheet = 8;
    static constexpr float kDt = 1.0f / 64.0f;

    // A symbol whose group uses the frames of a four-frame sheet that its sprite takes from the
    // group, with the three animations of this test.
    VLSSymbol* animatedSymbol() {
        VLSArray* frames = VLSArray::array();
        for (const char* name : {"f0.png", "f1.png", "f2.png", "f3.png"})
            frames->addObject(dict({{203, str(name)}}));
        project({holder(3003, 1, "art/sheet.png", {{401, frames}})});
        auto animation = [](std::uint32_t id,
                            std::initializer_list<std::pair<std::uint32_t, VLSObject*>> codes) {
            VLSCodeDictionary* d = dict({{1, num(2024)}, {101, test::id(id)}, {206, real(1.0)}});
            for (const auto& [key, value] : codes)
                d->setObjectForKey(value, key);
            return d;
        };
        VLSSymbol* symbol =
            leafSymbol({{302, boolean(true)}},
                       dict({{1, num(1004)}, {303, boolean(true)}, {304, test::id(0)}}),
                       {animation(kFit, {{201, test::id(kGroupId)}, {501, boolean(true)}}),
                        animation(kByInterval, {{201, test::id(kGroupId)}, {502, real(0.25)}}),
                        // Without 201 the target is the symbol, which uses no sprite frames.
                        animation(kNoSheet, {})});
        symbol->getNode();
        return symbol;
    }
    // Runs the action for s seconds of its own time (its first step counts 0 seconds).
    static void run(VLSAction* action, float s) {
        action->trigger();
        frames(1 + static_cast<int>(s / kDt + 0.5f), kDt);
    }
};

TEST_F(AnimateActionTest, FramesFollowTheDurationOrTheInterval) {
    VLSSymbol* symbol = animatedSymbol();
    auto* group = at<VLSGraphicGroup>(symbol, kGroupId);
    auto* fit = at<VLSAnimateAction>(symbol, kFit);
    auto* byInterval = at<VLSAnimateAction>(symbol, kByInterval);
    ASSERT_NE(fit, nullptr);
    ASSERT_NE(byInterval, nullptr);
    EXPECT_TRUE(fit->getFitToDuration());
    EXPECT_FLOAT_EQ(byInterval->getFrameInterval(), 0.25f);
    EXPECT_EQ(fit->getActionType(), VLSAction::kActionTypeAnimate);

    struct Step {
        float seconds;
        std::uint32_t frame;
    };
    // Fitted: frame ⌊4t⌋, the last one at the end. By interval: ⌊t · 4.005⌋ mod 4, so the end
    // shows frame 0 again.
    const std::pair<VLSAnimateAction*, std::vector<Step>> runs[] = {
        {fit, {{0.5f, 2}, {0.25f, 3}, {0.25f, 3}}},
        {byInterval, {{0.5f, 2}, {0.25f, 3}, {0.25f, 0}}},
    };
    for (const auto& [action, steps] : runs) {
        SCOPED_TRACE(action == fit ? "fitted" : "by interval");
        run(action, 0.0f);
        for (const Step& step : steps) {
            frames(static_cast<int>(step.seconds / kDt + 0.5f), kDt);
            EXPECT_EQ(group->getCurrentFrameIndex(), step.frame);
        }
        EXPECT_FALSE(action->isRunning());
    }
}

TEST_F(AnimateActionTest, ATargetWithoutASpriteSheetStopsOnTheNextStep) {
    VLSSymbol* symbol = animatedSymbol();
    auto* noSheet = at<VLSAnimateAction>(symbol, kNoSheet);
    ASSERT_NE(noSheet, nullptr);
    EXPECT_EQ(noSheet->getTargetGraphic(), symbol);
    EXPECT_EQ(noSheet->getGraphicCCAction(), nullptr);
    noSheet->trigger();
    EXPECT_TRUE(noSheet->isRunning());
    frames(1, kDt);
    EXPECT_FALSE(noSheet->isRunning());
}

} // namespace
} // namespace vorlen
