#pragma once

// Helpers shared by the resource tests: a scratch folder, fixture projects built from their
// JSON form, a writable path inside the scratch folder, the log lines of one test, and a
// notification observer that records what it hears.

#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/system/Log.h"
#include "tests/support/ScratchFolder.h"
#include "tools/vltf/VltfBuild.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSNotificationObserver.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen::test {

// Builds tests/fixtures/NAME into DEST (converted from JSON); true when every file built.
inline bool buildFixture(const std::string& name, const std::string& destination) {
    const tools::VltfBuild::Result result =
        tools::VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/" + name, destination);
    for (const std::string& error : result.errors)
        ADD_FAILURE() << error;
    return result.ok();
}

// Every test runs with a writable path in its own scratch folder (the save directories and
// databases go there), the default screen, its own release pool and an empty log.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::clear();
        engine::Log::setSink(nullptr);
        engine::ReleasePool::push();
        m_previousWritablePath = VLSPlatform::sharedPlatform()->getWritablePath();
        VLSPlatform::sharedPlatform()->setWritablePath(m_data.file("data"));
        std::filesystem::create_directories(m_data.file("data"));
        setScreen(1024, 768);
    }
    void TearDown() override {
        engine::ReleasePool::pop();
        VLSPlatform::sharedPlatform()->setWritablePath(m_previousWritablePath);
        engine::Log::setSink(stderr);
    }

    static void setScreen(float width, float height) {
        engine::Director::shared().getOpenGLView()->setFrameSize(width, height);
    }
    // The save directory of a project id (created ahead: directory creation is the host's).
    std::string saveDirectory(const std::string& projectId) const {
        const std::string path = m_data.file("data/" + projectId);
        std::filesystem::create_directories(path);
        return path + "/";
    }
    // The log lines written since the test began.
    static std::vector<std::string> logLines() {
        return {engine::Log::lines().begin(), engine::Log::lines().end()};
    }

    ScratchFolder m_data;
    std::string m_previousWritablePath;
};

// Records every message with its own name, and runs an action on a given message.
class RecordingObserver : public VLSNotificationObserver {
public:
    RecordingObserver(std::string label, std::vector<std::string>* heard)
        : VLSNotificationObserver(nullptr), m_label(std::move(label)), m_heard(heard) {}
    void notify(const char* message) override {
        m_heard->push_back(m_label + ":" + message);
        if (m_onNotify)
            m_onNotify(message);
    }
    void setOnNotify(std::function<void(const std::string&)> action) {
        m_onNotify = std::move(action);
    }

private:
    std::string m_label;
    std::vector<std::string>* m_heard;
    std::function<void(const std::string&)> m_onNotify;
};

} // namespace vorlen::test
