#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "tests/graphics/SpriteTestSupport.h"
#include "tests/resources/ResourcesTestSupport.h"
#include "vorlen/graphics/VLSSprite.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/resources/VLSSpriteSheetHolder.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using engine::Color4B;
using test::arr;
using test::boolean;
using test::dict;
using test::num;
using test::str;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};

using Pixel = engine::Image::Pixel;
constexpr Pixel kWhitePixel{255, 255, 255, 255};

class SpriteFixtureTest : public test::SpriteTest {};

// Every kind of sprite on one page of the "sprites" fixture: a 20 x 20 picture stretched over
// 40 x 20, frame 1 (blue) of a green | blue sheet at half size, a right-aligned red label, a
// symbol sprite showing a 50 x 50 symbol at 30 x 30 (its green 25 x 25 dot becomes 15 x 15, its
// black layer colour does not show) and a symbol of the sub-project "other" (a yellow 10 x 10
// mark).
TEST_F(SpriteFixtureTest, AFixturePageShowsEachKindOfSpriteAtItsPlaceAndSize) {
    const std::string dir = m_scratch.file("built");
    ASSERT_TRUE(test::buildFixture("sprites", dir));
    m_project = dir;
    writePicture("photo_ipad.png", 20, 20, kRed);
    writePicture("sheet_ipad.png", 64, 32, kGreen, kBlue);
    writePicture("dot_ipad.png", 25, 25, kGreen);
    writePicture("other/mark_ipad.png", 5, 5, kYellow);
    VLSResourceManager::setProjectDirectoryLookup([dir](const std::string& id, std::string& out) {
        if (id != "other")
            return false;
        out = dir + "/other";
        return true;
    });
    std::string error;
    VLSResourceManager* project = VLSResourceManager::loadProject("sprites", dir, &error);
    ASSERT_NE(project, nullptr) << error;
    project->retain();
    VLSSymbol* page = project->newSymbol("page", false);
    ASSERT_NE(page, nullptr);
    engine::Image* image = render(page->getNode(), 200, 150);
    ASSERT_NE(image, nullptr);

    struct Region {
        const char* what;
        int x0, y0, x1, y1; // inclusive-exclusive, from the bottom left
        Pixel inside;
    };
    const Region regions[] = {
        {"scaled picture", 10, 10, 50, 30, {255, 0, 0, 255}},
        {"frame 1 of the sheet", 60, 10, 76, 26, {0, 0, 255, 255}},
        {"dot of the nested symbol", 100, 10, 115, 25, {0, 255, 0, 255}},
        {"mark of the sub-project", 150, 10, 160, 20, {255, 255, 0, 255}},
    };
    // Magnified pictures are filtered, so the pixel on each edge is a blend: the colour is
    // checked one pixel inside each edge and the page two pixels outside.
    for (const Region& r : regions) {
        for (const auto& [x, y] : {std::pair{r.x0 + 1, r.y0 + 1}, std::pair{r.x1 - 2, r.y1 - 2},
                                   std::pair{r.x0 + 1, r.y1 - 2}, std::pair{r.x1 - 2, r.y0 + 1}})
            EXPECT_EQ(at(image, x, y), r.inside) << r.what << " at " << x << "," << y;
        for (const auto& [x, y] : {std::pair{r.x0 - 2, r.y0 + 1}, std::pair{r.x1 + 1, r.y0 + 1},
                                   std::pair{r.x0 + 1, r.y0 - 2}, std::pair{r.x0 + 1, r.y1 + 1}})
            EXPECT_EQ(at(image, x, y), kWhitePixel) << r.what << " at " << x << "," << y;
    }
    // The symbol sprite's box outside the dot shows the page, not the symbol's layer colour.
    EXPECT_EQ(at(image, 125, 35), kWhitePixel);

    // The label's box is (10, 50) to (130, 80): its red text sits at the right, none on the left.
    int inkLeft = 0, inkRight = 0;
    bool onlyRed = true;
    for (int y = 50; y < 80; ++y)
        for (int x = 10; x < 130; ++x) {
            const Pixel p = at(image, x, y);
            if (p == kWhitePixel)
                continue;
            (x < 70 ? inkLeft : inkRight)++;
            onlyRed = onlyRed && p.r == 255 && p.g == p.b && p.g < 255;
        }
    EXPECT_EQ(inkLeft, 0);
    EXPECT_GT(inkRight, 20);
    EXPECT_TRUE(onlyRed);
    // Outside the label's box nothing is inked.
    EXPECT_EQ(at(image, 5, 65), kWhitePixel);
    EXPECT_EQ(at(image, 135, 65), kWhitePixel);

    page->release();
    project->release();
}

} // namespace
} // namespace vorlen
