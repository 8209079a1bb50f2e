#pragma once

// Shared by the sound action tests: the timeline symbol and manager with two audio holders in
// the manager's table, a music "theme.wav" of 20 s (index 0) and an effect "ding.wav" of 5 s
// (index 1), made by the factory from their file form; actions made by the factory from theirs;
// the audio engine advanced by the director and its calls recorded as text.

#include "engine/audio/SimAudio.h"
#include "tests/actions/TimelineTestSupport.h"
#include "vorlen/resources/VLSAudioHolder.h"

#include <string>
#include <vector>

namespace sound_test {

using namespace timeline_test;

class SoundTest : public TimelineTest {
protected:
    void SetUp() override {
        TimelineTest::SetUp();
        engine::SimAudio::purgeShared();
        engine::SimAudio::installDirectorHook();
        engine::SimAudio& audio = audioEngine();
        audio.registerLength("theme.wav", 20.0);
        audio.registerLength("ding.wav", 5.0);
        audio.registerLength("voice.wav", 8.0);
        audio.setListener([this](const engine::SimAudio::Call& call) {
            std::string text = engine::SimAudio::opName(call.op);
            if (!call.path.empty())
                text += " " + call.path;
            if (call.loop)
                text += " loop";
            m_calls.push_back(text);
        });
        m_music = holder("theme.wav", true);
        m_effect = holder("ding.wav", false);
        m_recording = holder("voice.wav", true);
    }
    void TearDown() override {
        TimelineTest::TearDown();
        engine::SimAudio::purgeShared();
    }

    static engine::SimAudio& audioEngine() { return engine::SimAudio::shared(); }

    // A new audio holder of the manager, its path the bare file name; answers its index.
    std::uint32_t holder(const std::string& file, bool music) {
        VLSResource* made = m_manager->newResourceWithProperties(
            dict({{1, num(3001)}, {201, str(file)}, {301, boolean(music)}}), nullptr, true);
        auto* result = dynamic_cast<VLSAudioHolder*>(made);
        EXPECT_NE(result, nullptr);
        result->setRuntimeFullPath(file.c_str());
        // The manager takes over the one reference.
        return m_manager->addRuntimeResource(made);
    }
    // The file form (1-based) of a holder's index.
    static VLSNumber* ref(std::uint32_t index) { return num(static_cast<int>(index) + 1); }
    VLSAudioHolder* holderAt(std::uint32_t index) {
        return dynamic_cast<VLSAudioHolder*>(m_manager->getResource(index));
    }

    // An action made by the factory from its file form (class code first), placed at id of the
    // symbol.
    template <typename T>
    T* made(std::uint32_t id, VLSCodeDictionary* properties) {
        VLSResource* resource = m_manager->newResourceWithProperties(properties, m_symbol, false);
        auto* result = dynamic_cast<T*>(resource);
        EXPECT_NE(result, nullptr);
        if (!resource)
            return nullptr;
        resource->setIndex(id);
        m_symbol->replaceRuntimeResource(id, resource);
        resource->release();
        return result;
    }

    std::vector<std::string> m_calls;
    std::uint32_t m_music = 0;
    std::uint32_t m_effect = 0;
    std::uint32_t m_recording = 0;
};

} // namespace sound_test
