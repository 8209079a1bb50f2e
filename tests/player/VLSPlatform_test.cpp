/*
 * Checks the shared VLSPlatform against the two engine services it leans on, the director's window
 * and the file utilities. Sizes and conversions are asked for again after the window changes, the
 * writable path starts from the engine's and then goes its own way, and resource lookup runs over
 * real files. The file utilities are one shared object, so the fixture saves their three paths
 * before each test and puts them back afterwards.
 */
#include "engine/system/FileUtils.h"
#include "tests/player/DeviceTestSupport.h"
#include "vorlen/player/VLSPlatform.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace device_test {
namespace {

class VLSPlatformTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        engine::FileUtils& files = engine::FileUtils::shared();
        m_searchPaths = files.getSearchPaths();
        m_packagePath = files.getPackagePath();
        m_writablePath = files.getWritablePath();
    }
    void TearDown() override {
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setSearchPaths(m_searchPaths);
        files.setPackagePath(m_packagePath);
        files.setWritablePath(m_writablePath);
        DeviceTest::TearDown();
    }

private:
    std::vector<std::string> m_searchPaths;
    std::string m_packagePath;
    std::string m_writablePath;
};

TEST_F(VLSPlatformTest, SizesFollowTheDirectorsWindowAndScale) {
    setWindow(2048.0f, 1536.0f, 2.0f);
    VLSPlatform* platform = VLSPlatform::sharedPlatform();
    EXPECT_EQ(platform->getPixelSize(), engine::Size(2048.0f, 1536.0f));
    EXPECT_FLOAT_EQ(platform->getContentScaleFactor(), 2.0f);
    // Window size in points is pixels divided by scale: 2048 / 2 = 1024 and 1536 / 2 = 768.
    EXPECT_EQ(platform->getWinSize(), engine::Size(1024.0f, 768.0f));
    EXPECT_EQ(platform->convertPointToPixels({3.0f, -4.5f}), engine::Vec2(6.0f, -9.0f));
    EXPECT_EQ(platform->convertPointFromPixels({6.0f, 9.0f}), engine::Vec2(3.0f, 4.5f));
    EXPECT_EQ(platform->convertSizeToPixels({10.0f, 20.0f}), engine::Size(20.0f, 40.0f));
    EXPECT_EQ(platform->convertSizeFromPixels({10.0f, 20.0f}), engine::Size(5.0f, 10.0f));

    // A surface that changes size after the platform exists is seen at once.
    setWindow(600.0f, 800.0f, 1.5f);
    EXPECT_EQ(platform->getPixelSize(), engine::Size(600.0f, 800.0f));
    // 800 / 1.5 has no exact float value, so the expected height repeats the division instead of
    // using a rounded literal.
    EXPECT_EQ(platform->getWinSize(), engine::Size(400.0f, 800.0f / 1.5f));
    EXPECT_EQ(platform->convertPointToPixels({2.0f, 4.0f}), engine::Vec2(3.0f, 6.0f));
}

TEST_F(VLSPlatformTest, WritablePathStartsAsTheEnginesAndAlwaysEndsWithASlash) {
    // Set before the platform is fetched, so its starting value is known. The given path has no
    // final slash, yet both getters return one.
    engine::FileUtils::shared().setWritablePath("/engine/dir");
    VLSPlatform* platform = VLSPlatform::sharedPlatform();
    EXPECT_EQ(platform->getWritablePath(), "/engine/dir/");

    struct Case {
        const char* given;
        const char* kept;
    };
    // A missing slash is added and a present one is not doubled. An empty path stays empty, since
    // a slash added to it would name the root directory.
    const Case cases[] = {
        {"/data/app", "/data/app/"},
        {"/data/app/", "/data/app/"},
        {"relative/dir", "relative/dir/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        platform->setWritablePath(c.given);
        EXPECT_EQ(platform->getWritablePath(), c.kept) << c.given;
    }
    // The engine's own path is not changed by the host's.
    EXPECT_EQ(engine::FileUtils::shared().getWritablePath(), "/engine/dir/");
}

TEST_F(VLSPlatformTest, PurgeStartsAFreshPlatform) {
    engine::FileUtils::shared().setWritablePath("/engine/dir");
    VLSPlatform* platform = VLSPlatform::sharedPlatform();
    EXPECT_EQ(platform->getOrientationCode(), 0);
    platform->setOrientationCode(VLSPlatform::kOrientationCodeTurned);
    platform->setWritablePath("/host/dir");
    EXPECT_EQ(VLSPlatform::sharedPlatform()->getOrientationCode(), 5);

    // The old pointer is not used beyond this point; the checks below go through a newly fetched
    // one.
    VLSPlatform::purgeSharedPlatform();
    VLSPlatform* fresh = VLSPlatform::sharedPlatform();
    EXPECT_EQ(fresh->getOrientationCode(), 0);
    EXPECT_EQ(fresh->getWritablePath(), "/engine/dir/");
}

TEST_F(VLSPlatformTest, ResourcePathComesFromTheSearchPaths) {
    // The process id keeps runs that share the temporary directory apart.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vorlen-platform-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "second");
    std::filesystem::create_directories(root / "package");
    std::ofstream(root / "second" / "found.txt") << "x";
    std::ofstream(root / "package" / "packed.txt") << "y";
    // "first" is never created, so finding found.txt means the lookup went on past a search path
    // that has nothing to offer.
    engine::FileUtils::shared().setSearchPaths(
        {(root / "first").string(), (root / "second").string()});
    engine::FileUtils::shared().setPackagePath((root / "package").string());

    VLSPlatform* platform = VLSPlatform::sharedPlatform();
    EXPECT_EQ(std::filesystem::path(platform->getResourcePathForFile("found.txt")),
              root / "second" / "found.txt");
    // packed.txt lies in neither search path, so only the package path can supply it.
    EXPECT_EQ(std::filesystem::path(platform->getResourcePathForFile("packed.txt")),
              root / "package" / "packed.txt");
    EXPECT_EQ(platform->getResourcePathForFile("missing.txt"), "");
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace device_test
