// The eleven script-driven transform actions and visibility expressions on a page the player
// shows, tests/fixtures/scripted (project "scripted"): the project's globals pct 50, gx 120,
// gy 80, angle 30, big 200, show true, flag false; the page's own variable k 10, and its
// build script sets k2 = k * 3. The page's prologue "transforms" runs, at 0 s, one action of
// each script-driven class on a target group of its own (each stored at (100, 100), scale 1, no
// skew, opacity 255; the instant rotation's target turned 10°), the interval ones over 0.25 s.
// Their expressions: pct, gx + k, gy, angle, big, k, gx + k2. Groups "shown" (expression show)
// and "hidden" (gy > 100) decide their visibility when the page starts; "flips" (flag) starts
// hidden, a function sets flag at 0.05 s and a visibility action that asks the expression runs
// at 0.1 s. Changing the globals through the page controller and running the prologue again
// moves everything to the new values.
//
// The project's language variable (root code 121) is "lang"; group "german" shows when
// lang == "de". A function "bump" sets the page's k to 99 and k2 to 0; the control action
// "reset" (operation 5) resets the page.

#include "engine/scene/Node.h"
#include "engine/system/Language.h"
#include "tests/player/PageTestSupport.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/scripts/VLSFuncValue.h"

#include <cmath>
#include <functional>
#include <string>

namespace vorlen {
namespace {

using namespace test;

const std::string& scriptedProjectDir() {
    static ScratchFolder folder;
    static const std::string dir = [] {
        const std::string destination = folder.file("scripted");
        const tools::VltfBuild::Result result =
            tools::VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/scripted", destination);
        for (const std::string& error : result.errors)
            ADD_FAILURE() << error;
        return destination;
    }();
    return dir;
}

// What one action leaves on its target: the property read from the graphic and its value.
struct Expect {
    const char* target;
    const char* property;
    std::function<double(VLSGraphic&)> read;
    double value;
};

double positionX(VLSGraphic& g) {
    return g.getNode()->getPosition().x;
}
double positionY(VLSGraphic& g) {
    return g.getNode()->getPosition().y;
}
double rotation(VLSGraphic& g) {
    return g.getNode()->getRotation();
}
double scaleX(VLSGraphic& g) {
    return g.getNode()->getScaleX();
}
double scaleY(VLSGraphic& g) {
    return g.getNode()->getScaleY();
}
double skewX(VLSGraphic& g) {
    return g.getNode()->getSkewX();
}
double skewY(VLSGraphic& g) {
    return g.getNode()->getSkewY();
}
double opacity(VLSGraphic& g) {
    return g.getRunningOpacity();
}
double visible(VLSGraphic& g) {
    return g.isNodeVisible() ? 1.0 : 0.0;
}

class ScriptedTransformPageTest : public PlayerPageTest {
protected:
    void TearDown() override {
        PlayerPageTest::TearDown();
        engine::Language::setCurrentLanguage(engine::LanguageType::English);
    }
    VLSSymbol* start() {
        VLSPageController* controller = VLSPageController::sharedPageController();
        controller->addPageObserver(&pages);
        EXPECT_TRUE(controller->start("scripted", scriptedProjectDir(), ""));
        frames(2);
        EXPECT_EQ(currentPageName(), "p1");
        return controller->getCurrentPage();
    }
    // Checks every expectation on the page's graphics.
    static void check(VLSSymbol* page, const std::vector<Expect>& expects) {
        for (const Expect& e : expects) {
            auto* graphic = dynamic_cast<VLSGraphic*>(page->getResourceForTag(e.target));
            ASSERT_NE(graphic, nullptr) << e.target;
            ASSERT_NE(graphic->getNode(), nullptr) << e.target;
            EXPECT_NEAR(e.read(*graphic), e.value, 1e-3) << e.target << ": " << e.property;
        }
    }
    // The text of a variable of the page's own.
    static std::string pageVariable(VLSSymbol* page, const std::string& name) {
        return page->getInstance()->getLocals().getValueForName(name)->printed();
    }
    static void trigger(VLSSymbol* page, const char* name) {
        auto* action = dynamic_cast<VLSAction*>(page->getResourceForTag(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
};

TEST_F(ScriptedTransformPageTest, EveryActionTakesItsValuesFromItsExpressions) {
    VLSSymbol* page = start();
    ASSERT_NE(page, nullptr);
    // The visibility expressions decide as the page starts; "flips" waits for its action.
    check(page, {{"shown", "visible", visible, 1.0},
                 {"hidden", "visible", visible, 0.0},
                 {"flips", "visible", visible, 0.0}});
    seconds(0.5);
    // pct 50 is half the opacity (127) and half the scale; a missing factor of the interval
    // scale is 1. The relative instant rotation adds its angle to the stored 10°. The bezier's
    // file end point (300, 300) is replaced by (gx + k, gy).
    const std::vector<Expect> first = {
        {"instant fade target", "opacity", opacity, 127},
        {"instant move target", "x", positionX, 130},
        {"instant move target", "y", positionY, 80},
        {"instant rotation target", "rotation", rotation, 40},
        {"instant scale target", "scale x", scaleX, 0.5},
        {"instant scale target", "scale y", scaleY, 2.0},
        {"instant skew target", "skew x", skewX, 30},
        {"instant skew target", "skew y", skewY, 10},
        {"fade target", "opacity", opacity, 127},
        {"move target", "x", positionX, 150}, // gx + k2: the build script ran
        {"move target", "y", positionY, 80},
        {"rotation target", "rotation", rotation, 30},
        {"scale target", "scale x", scaleX, 0.5},
        {"scale target", "scale y", scaleY, 1.0},
        {"skew target", "skew x", skewX, 30},
        {"skew target", "skew y", skewY, 10},
        {"bezier target", "x", positionX, 130},
        {"bezier target", "y", positionY, 80},
        {"flips", "visible", visible, 1.0},
        {"shown", "visible", visible, 1.0},
        {"hidden", "visible", visible, 0.0},
    };
    check(page, first);

    // New values through the page controller; the prologue's next run reads them.
    VLSPageController* controller = VLSPageController::existingPageController();
    controller->setDoubleValueForName(20.0, "pct");
    controller->setDoubleValueForName(-40.0, "gx");
    controller->setDoubleValueForName(5.0, "gy");
    controller->setDoubleValueForName(-15.0, "angle");
    controller->setDoubleValueForName(300.0, "big");
    trigger(page, "transforms");
    seconds(0.5);
    check(page, {
                    {"instant fade target", "opacity", opacity, 51}, // 20 × 255 / 100
                    {"instant move target", "x", positionX, -30},
                    {"instant move target", "y", positionY, 5},
                    {"instant rotation target", "rotation", rotation, 25}, // 40 - 15
                    {"instant scale target", "scale x", scaleX, 0.2},
                    {"instant scale target", "scale y", scaleY, 3.0},
                    {"instant skew target", "skew x", skewX, -15},
                    {"fade target", "opacity", opacity, 51},
                    {"move target", "x", positionX, -10},
                    {"move target", "y", positionY, 5},
                    {"rotation target", "rotation", rotation, -15},
                    {"scale target", "scale x", scaleX, 0.2},
                    {"skew target", "skew x", skewX, -15},
                    {"bezier target", "x", positionX, -30},
                    {"bezier target", "y", positionY, 5},
                });
}

TEST_F(ScriptedTransformPageTest, AResetStartsThePagesVariablesAgainAndTheLanguageIsSetBeforeIt) {
    // The language the device reports when the project starts.
    engine::Language::setCurrentLanguage(engine::LanguageType::German);
    VLSSymbol* page = start();
    ASSERT_NE(page, nullptr);
    VLSPageController* controller = VLSPageController::existingPageController();
    EXPECT_EQ(controller->getStringValueForName("lang", ""), "de");
    check(page, {{"german", "visible", visible, 1.0}}); // read before the page was first shown
    seconds(0.5);
    EXPECT_EQ(pageVariable(page, "k"), "10") << "from the page's stored variables";
    EXPECT_EQ(pageVariable(page, "k2"), "30") << "from its build script";

    trigger(page, "bump");
    frames(1);
    EXPECT_EQ(pageVariable(page, "k"), "99");
    EXPECT_EQ(pageVariable(page, "k2"), "0");
    trigger(page, "reset");
    frames(1);
    EXPECT_EQ(pageVariable(page, "k"), "10") << "decoded again";
    EXPECT_EQ(pageVariable(page, "k2"), "30") << "the build script ran again";
    check(page, {{"move target", "x", positionX, 100},
                 {"instant rotation target", "rotation", rotation, 10}}); // the stored values
    trigger(page, "transforms");
    seconds(0.5);
    check(page, {{"move target", "x", positionX, 150},
                 {"instant move target", "x", positionX, 130},
                 {"instant rotation target", "rotation", rotation, 40}});
}

} // namespace
} // namespace vorlen
