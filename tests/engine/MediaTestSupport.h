#pragma once

// Shared pieces of the image, texture, sprite and sheet tests: a fixture with a temporary folder,
// a release pool, captured log lines and fresh caches, and helpers that write pictures and sheet
// lists into the folder.

#include "engine/base/ReleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace media_test {

using namespace vorlen::engine;

using PixelFn = std::function<Color4B(int x, int y)>;

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vorlen-media-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        Director::purgeShared();
        TextureCache::purgeShared();
        SpriteFrameCache::purgeShared();
        ReleasePool::push();
        Log::setSink(nullptr);
        Log::clear();
    }
    void TearDown() override {
        ReleasePool::pop();
        SpriteFrameCache::purgeShared();
        TextureCache::purgeShared();
        Director::purgeShared();
        Log::setSink(stderr);
        FileUtils::shared().setSearchPaths({});
        std::filesystem::remove_all(m_dir);
    }

    std::string path(const std::string& name) const { return m_dir + "/" + name; }

    // Writes a picture of that size whose pixel (x, y from the top) is the straight colour fn
    // gives, as PNG; returns the path.
    std::string writePicture(const std::string& name, int width, int height, const PixelFn& fn) {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Color4B c = fn(x, y);
                pixels.insert(pixels.end(),
                              {premultiplySample(c.r, c.a), premultiplySample(c.g, c.a),
                               premultiplySample(c.b, c.a), c.a});
            }
        const std::string file = path(name);
        std::string error;
        EXPECT_TRUE(Image::writePngFile(file, pixels.data(), width, height, 0, {}, &error))
            << error;
        return file;
    }

    std::string writeText(const std::string& name, const std::string& text) {
        const std::string file = path(name);
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Lines logged since the test began that contain `part`.
    static std::vector<std::string> logged(const std::string& part) {
        std::vector<std::string> out;
        for (const auto& line : Log::lines())
            if (line.find(part) != std::string::npos)
                out.push_back(line);
        return out;
    }

    std::string m_dir;
};

// A colour that tells pixels of a picture apart: (x, y) coded into red and green.
inline Color4B coded(int x, int y) {
    return Color4B(static_cast<std::uint8_t>(10 + x * 20), static_cast<std::uint8_t>(10 + y * 20),
                   200, 255);
}

// An XML property list around a body of <key>/<value> pairs of the root dictionary.
inline std::string plistXml(const std::string& rootBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
           rootBody + "</dict>\n</plist>\n";
}

inline std::string stringEntry(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>\n";
}

inline std::string boolEntry(const std::string& key, bool value) {
    return "<key>" + key + "</key>" + (value ? "<true/>" : "<false/>") + "\n";
}

inline std::string intEntry(const std::string& key, long long value) {
    return "<key>" + key + "</key><integer>" + std::to_string(value) + "</integer>\n";
}

inline std::string dictEntry(const std::string& key, const std::string& body) {
    return "<key>" + key + "</key>\n<dict>\n" + body + "</dict>\n";
}

// Renders a node tree into a fresh transparent target of that pixel size (content scale 1) and
// returns the target's pixels through `out`.
inline void renderInto(Node* node, RenderTarget& target) {
    Renderer renderer;
    target.clear(Color4F(0, 0, 0, 0));
    ASSERT_TRUE(renderer.pushTarget(&target));
    SceneRenderer(renderer).visitNode(node);
    renderer.popTarget();
}

} // namespace media_test
