#pragma once

// Shared by the sprite, label, particle and symbol sprite tests: a project folder in a scratch
// folder with pictures written by the test, a resource manager whose main device is "ipad",
// symbols made from dictionaries through that manager, fresh texture and frame caches, the log
// lines of the test and a renderer that draws a node tree into pixels.

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/system/Log.h"
#include "tests/graphics/SymbolTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "vorlen/core/VLFWriter.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vorlen::test {

class SpriteTest : public SymbolTest {
protected:
    void SetUp() override {
        SymbolTest::SetUp();
        engine::Log::clear();
        engine::Log::setSink(nullptr);
        engine::TextureCache::purgeShared();
        engine::SpriteFrameCache::purgeShared();
        m_project = m_scratch.file("project");
        std::filesystem::create_directories(m_project);
        // Projects open their databases under the writable path: a folder of the test.
        m_previousWritablePath = VLSPlatform::sharedPlatform()->getWritablePath();
        VLSPlatform::sharedPlatform()->setWritablePath(m_scratch.file("data"));
        std::filesystem::create_directories(m_scratch.file("data/p"));
    }
    void TearDown() override {
        SymbolTest::TearDown();
        for (VLSResourceManager* owned : m_owned)
            owned->release();
        engine::TextureCache::purgeShared();
        engine::SpriteFrameCache::purgeShared();
        VLSResourceManager::setProjectDirectoryLookup(nullptr);
        VLSPlatform::sharedPlatform()->setWritablePath(m_previousWritablePath);
        engine::Log::setSink(stderr);
    }

    // Replaces the test's manager by one of the project folder whose resource table holds the
    // given dictionaries (1-based indexes in 101).
    VLSResourceManager* project(std::initializer_list<VLSCodeDictionary*> resources) {
        VLSArray* list = VLSArray::array();
        for (VLSCodeDictionary* resource : resources)
            list->addObject(resource);
        VLSCodeDictionary* root =
            dict({{102, str("p")},
                  {104, dict({{101, num(0)}, {102, arr({device("ipad", "1024,768")})}})},
                  {106, num(static_cast<int>(resources.size()))},
                  {107, list}});
        auto* loaded = new VLSResourceManager("p", m_project.c_str(), nullptr);
        EXPECT_TRUE(loaded->initWithProperties(root)) << loaded->getLoadError();
        m_owned.push_back(manager);
        manager = loaded;
        return loaded;
    }
    // A holder dictionary: class code, 1-based index, file name and further codes.
    static VLSCodeDictionary*
    holder(int code, int index, const std::string& file,
           std::initializer_list<std::pair<std::uint32_t, VLSObject*>> extra = {}) {
        VLSCodeDictionary* d = dict({{1, num(code)}, {101, num(index)}, {201, str(file)}});
        for (const auto& [key, value] : extra)
            d->setObjectForKey(value, key);
        return d;
    }

    // Ids of leafSymbol: ids 1 to 3 are the symbol's reserved control actions.
    static constexpr std::uint32_t kGroupId = 4;
    static constexpr std::uint32_t kLeafId = 5;
    // A symbol holding one group (kGroupId, the symbol's child) with the leaf (kLeafId, the
    // group's child) and further resources (with ids of their own after kLeafId); its tree is
    // not built yet.
    static VLSCodeDictionary*
    leafSymbolDict(std::initializer_list<std::pair<std::uint32_t, VLSObject*>> groupCodes,
                   VLSCodeDictionary* leaf, std::initializer_list<VLSObject*> more = {}) {
        VLSCodeDictionary* group = groupDict(kGroupId, "group");
        group->setObjectForKey(str(std::to_string(kLeafId + 1)), 301);
        for (const auto& [key, value] : groupCodes)
            group->setObjectForKey(value, key);
        leaf->setObjectForKey(id(kLeafId), 101);
        leaf->setObjectForKey(id(kGroupId), 201);
        VLSArray* list = arr({dict({{1, num(1001)}}), group, leaf});
        for (VLSObject* extra : more)
            list->addObject(extra);
        return dict({{1, num(1001)},
                     {206, str("400,300")},
                     {301, str(std::to_string(kGroupId + 1))},
                     {407, num(static_cast<int>(kLeafId + list->count()))},
                     {406, list}});
    }
    // Released at the end of the test.
    VLSSymbol* leafSymbol(std::initializer_list<std::pair<std::uint32_t, VLSObject*>> groupCodes,
                          VLSCodeDictionary* leaf, std::initializer_list<VLSObject*> more = {}) {
        return make(leafSymbolDict(groupCodes, leaf, more));
    }
    template <typename T>
    static T* at(VLSSymbol* symbol, std::uint32_t id) {
        return dynamic_cast<T*>(symbol->getResourceAtIndex(id));
    }

    // Writes a project file (a symbol file "<project>_SYM_<name>.vltf", a project file
    // "<project>_RM.vltf") into a folder.
    static void writeProjectFile(const std::string& path, VLSCodeDictionary* root) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(VLFWriter(root, 1.0f).writeFile(path)) << path;
    }
    // A symbol file of project "p" in the project folder: a symbol of that size (pixels) and
    // layer colour with the given codes and resources after its own entry.
    void writeSymbol(const std::string& name,
                     std::initializer_list<std::pair<std::uint32_t, VLSObject*>> codes,
                     std::initializer_list<VLSObject*> resources = {}) {
        VLSCodeDictionary* root = symbolDict(1001, codes, resources);
        root->setObjectForKey(str(name), 100);
        writeProjectFile(m_project + "/p_SYM_" + name + ".vltf", root);
    }

    // A width x height PNG of one opaque colour, or of two halves (left, right).
    void writePicture(const std::string& name, int width, int height, engine::Color4B left,
                      engine::Color4B right) {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const engine::Color4B& c = x < width / 2 ? left : right;
                pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
            }
        const std::string path = m_project + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::string error;
        ASSERT_TRUE(engine::Image::writePngFile(path, pixels.data(), width, height, 0, {}, &error))
            << error;
    }
    void writePicture(const std::string& name, int width, int height, engine::Color4B color) {
        writePicture(name, width, height, color, color);
    }

    // Draws the node tree into a width x height target; the pixels, bottom row first.
    static engine::Image* render(engine::Node* node, float width, float height) {
        engine::RenderTexture* target = engine::RenderTexture::create(width, height);
        if (!target)
            return nullptr;
        target->clear(engine::Color4F(0, 0, 0, 0));
        target->drawNode(node);
        return target->newImage();
    }
    // The pixel at (x, y) counted from the bottom left.
    static engine::Image::Pixel at(const engine::Image* image, int x, int y) {
        return image->pixelAt(x, image->getHeight() - 1 - y);
    }

    static std::vector<std::string> logLines() {
        return {engine::Log::lines().begin(), engine::Log::lines().end()};
    }
    // The log lines that mention the text.
    static std::vector<std::string> logLinesWith(const std::string& text) {
        std::vector<std::string> found;
        for (const std::string& line : logLines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    ScratchFolder m_scratch;
    std::string m_project;
    std::string m_previousWritablePath;

private:
    std::vector<VLSResourceManager*> m_owned;
};

} // namespace vorlen::test
