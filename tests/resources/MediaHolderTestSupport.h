#pragma once

// Shared pieces of the media holder tests: a project folder with a resource manager made from
// holder dictionaries, fresh engine caches and audio engine for every test, the audio engine's
// calls as text, and writers of small pictures, sheet lists and sounds into the project folder.

#include "engine/audio/SimAudio.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/engine/ImageTestSupport.h"
#include "tests/resources/ResourcesTestSupport.h"
#include "tests/resources/ValueBuilders.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sndfile.h>
#include <string>
#include <vector>

namespace vorlen::test {

class MediaHoldersTest : public ResourcesTest {
public:
    // A picture's format as written to disk.
    enum class Picture { Png, Jpeg, Tiff };

    void SetUp() override {
        ResourcesTest::SetUp();
        resetEngine();
        VLSAutoreleasePool::pushPool();
        m_project = m_data.file("project");
        std::filesystem::create_directories(m_project);
        engine::SimAudio::shared().setListener(
            [this](const engine::SimAudio::Call& call) { m_audio.push_back(describe(call)); });
    }
    void TearDown() override {
        for (VLSResourceManager* manager : m_owned)
            manager->release();
        VLSAutoreleasePool::popPool();
        resetEngine();
        ResourcesTest::TearDown();
    }

    // A project whose main model device is "hd" (a second device "phone" exists), holding the
    // given resource dictionaries (each with its own 1-based index in 101) and extra root
    // entries. The manager belongs to the test.
    VLSResourceManager*
    project(std::initializer_list<VLSCodeDictionary*> resources,
            std::initializer_list<std::pair<std::uint32_t, VLSObject*>> extra = {}) {
        VLSArray* list = VLSArray::array();
        for (VLSCodeDictionary* resource : resources)
            list->addObject(resource);
        VLSCodeDictionary* root = dict(
            {{102, str("p")},
             {104, dict({{101, num(0)},
                         {102, arr({device("hd", "1024,768"), device("phone", "1136,640")})}})},
             {106, num(16)},
             {107, list}});
        for (const auto& [code, value] : extra)
            root->setObjectForKey(value, code);
        saveDirectory("p");
        auto* manager = new VLSResourceManager("p", m_project.c_str(), nullptr);
        m_owned.push_back(manager);
        EXPECT_TRUE(manager->initWithProperties(root)) << manager->getLoadError();
        // Loading sets the music volume; the tests look at what comes after.
        m_audio.clear();
        return manager;
    }
    // A holder dictionary: class code, 1-based index, file name (201) and further entries.
    static VLSCodeDictionary*
    holder(std::uint32_t code, int index, const std::string& file,
           std::initializer_list<std::pair<std::uint32_t, VLSObject*>> extra = {}) {
        VLSCodeDictionary* properties =
            dict({{1, num(static_cast<int>(code))}, {101, num(index)}, {201, str(file)}});
        for (const auto& [key, value] : extra)
            properties->setObjectForKey(value, key);
        return properties;
    }
    template <typename T>
    static T* resource(VLSResourceManager* manager, std::uint32_t index) {
        return dynamic_cast<T*>(manager->getResource(index));
    }

    std::string inProject(const std::string& name) const { return m_project + "/" + name; }

    // A width x height picture of one colour in the project folder.
    void writePicture(const std::string& name, Picture format, int width, int height,
                      std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        imagetest::Bytes samples;
        for (int i = 0; i < width * height; ++i)
            samples.insert(samples.end(), {r, g, b});
        imagetest::Bytes bytes;
        switch (format) {
        case Picture::Png: {
            imagetest::PngLayout layout;
            layout.width = width;
            layout.height = height;
            layout.colorType = PNG_COLOR_TYPE_RGB;
            layout.rows = samples;
            bytes = imagetest::writePng(layout);
            break;
        }
        case Picture::Jpeg:
            bytes = imagetest::writeJpeg(width, height, imagetest::JpegColor::Rgb, samples);
            break;
        case Picture::Tiff: {
            imagetest::TiffLayout layout;
            layout.width = width;
            layout.height = height;
            layout.samples = samples;
            bytes = imagetest::writeTiff(layout);
            break;
        }
        }
        writeBytes(name, std::string(bytes.begin(), bytes.end()));
    }
    void writeBytes(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(inProject(name)).parent_path());
        std::ofstream out(inProject(name), std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good()) << name;
    }
    // A mono 8 kHz WAV of that length, written with libsndfile.
    void writeSound(const std::string& name, double seconds) {
        SF_INFO info{};
        info.samplerate = 8000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(inProject(name).c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        std::vector<short> samples(static_cast<std::size_t>(seconds * info.samplerate), 0);
        sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(file);
    }

    // An audio engine call as text: "playEffect voice_0.wav", "unloadEffect voice_1.wav",
    // "playMusic theme.wav loop"; paths are shown relative to the project folder.
    std::string describe(const engine::SimAudio::Call& call) const {
        std::string text = engine::SimAudio::opName(call.op);
        std::string path = call.path;
        if (path.rfind(m_project + "/", 0) == 0)
            path = path.substr(m_project.size() + 1);
        if (!path.empty())
            text += " " + path;
        if (call.loop)
            text += " loop";
        return text;
    }

    // Runs frames of dt seconds for the given time, calling each() after every frame with the
    // time reached.
    static void runFor(float seconds, float dt, const std::function<void(float)>& each = {}) {
        float time = 0.0f;
        while (time < seconds) {
            engine::Director::shared().stepFrame(dt);
            time += dt;
            if (each)
                each(time);
        }
    }

    std::string m_project;
    std::vector<VLSResourceManager*> m_owned;
    std::vector<std::string> m_audio;

private:
    static void resetEngine() {
        engine::SimAudio::purgeShared();
        engine::SpriteFrameCache::purgeShared();
        engine::TextureCache::purgeShared();
    }
};

} // namespace vorlen::test
