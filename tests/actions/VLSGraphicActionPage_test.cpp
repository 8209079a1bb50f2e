// The "animate" fixture page, drawn at chosen times of its prologue: a red square moved by
// (100, 0), a green square faded out and a blue bar turned to 90°, each over 2 s.

#include "engine/render/Image.h"
#include "engine/scene/GLView.h"
#include "tests/graphics/SpriteTestSupport.h"
#include "tests/resources/ResourcesTestSupport.h"
#include "vorlen/graphics/VLSPage.h"

#include <cstdlib>

namespace vorlen {
namespace {

using engine::Color4B;
using Pixel = engine::Image::Pixel;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kRedPixel{255, 0, 0, 255};
constexpr Pixel kGreenPixel{0, 255, 0, 255};
constexpr Pixel kBluePixel{0, 0, 255, 255};

::testing::AssertionResult near(const Pixel& got, const Pixel& want) {
    const int d[4] = {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a};
    for (int v : d) {
        if (std::abs(v) > 2)
            return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g)
                                                 << ", " << int(got.b) << ", " << int(got.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

class AnimatedPageTest : public test::SpriteTest {};

TEST_F(AnimatedPageTest, ThePrologueMovesFadesAndTurnsTheGraphicsOverTime) {
    const std::string dir = m_scratch.file("built");
    ASSERT_TRUE(test::buildFixture("animate", dir));
    m_project = dir;
    std::filesystem::create_directories(m_scratch.file("data/animate"));
    writePicture("red_ipad.png", 20, 20, kRed);
    writePicture("green_ipad.png", 20, 20, kGreen);
    writePicture("blue_ipad.png", 40, 20, kBlue);
    // The page is shown as the player shows a page: a root symbol in the middle of a window of
    // its own size.
    engine::Director::shared().getOpenGLView()->setFrameSize(200, 150);
    std::string error;
    VLSResourceManager* project = VLSResourceManager::loadProject("animate", dir, &error);
    ASSERT_NE(project, nullptr) << error;
    project->retain();
    auto* page = dynamic_cast<VLSPage*>(project->newSymbol("stage", true));
    ASSERT_NE(page, nullptr);
    page->getNode();
    page->triggerPrologueActionGroups(0.0f, false);

    struct Check {
        const char* what;
        int x, y; // from the bottom left
        Pixel colour;
    };
    // The red square covers x 20..40 at first, 70..90 at 1 s, 120..140 at 2 s (y 20..40). The
    // green square (20..40, 80..100) is half transparent at 1 s (opacity 127 over white) and
    // gone at 2 s. The blue bar, 40 x 20 about (150, 100), stands 20 x 40 at 2 s.
    const Pixel halfGreen{128, 255, 128, 255};
    const std::pair<float, std::vector<Check>> moments[] = {
        {0.0f,
         {{"red square", 30, 30, kRedPixel},
          {"right of the red square", 80, 30, kWhite},
          {"green square", 30, 90, kGreenPixel},
          {"blue bar, long side", 166, 100, kBluePixel},
          {"above the blue bar", 150, 116, kWhite}}},
        {1.0f,
         {{"red square left its place", 30, 30, kWhite},
          {"red square halfway", 80, 30, kRedPixel},
          {"green square half faded", 30, 90, halfGreen}}},
        {2.0f,
         {{"red square halfway no more", 80, 30, kWhite},
          {"red square at its end", 130, 30, kRedPixel},
          {"green square faded out", 30, 90, kWhite},
          {"blue bar turned, end beyond its old side", 150, 116, kBluePixel},
          {"blue bar turned, old end now empty", 166, 100, kWhite}}},
    };
    // The group fires its members on its first frame; their first step is the next one.
    frames(2, 1.0f / 64.0f);
    float clock = 0.0f;
    for (const auto& [time, checks] : moments) {
        frames(static_cast<int>((time - clock) * 64.0f + 0.5f), 1.0f / 64.0f);
        clock = time;
        engine::Image* image = render(page->getNode(), 200, 150);
        ASSERT_NE(image, nullptr);
        for (const Check& c : checks)
            EXPECT_TRUE(near(at(image, c.x, c.y), c.colour)) << c.what << " at " << time << " s";
    }
    page->interruptAllActions(nullptr);
    page->release();
    project->release();
}

} // namespace
} // namespace vorlen
