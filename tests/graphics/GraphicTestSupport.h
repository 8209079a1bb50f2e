#pragma once

// Shared by the graphic tests: each test runs with its own release pools and a content scale
// factor of 1, and a graphic or group that records the node property kinds it is told about.

#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSGraphicGroup.h"

#include <gtest/gtest.h>
#include <vector>

namespace vorlen::test {

class GraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ReleasePool::push();
        VLSAutoreleasePool::pushPool();
        engine::Director::shared().setContentScaleFactor(1.0f);
    }
    void TearDown() override {
        engine::Director::shared().setContentScaleFactor(1.0f);
        VLSAutoreleasePool::popPool();
        engine::ReleasePool::pop();
    }
};

// Records every didChangeNodeProperty kind, then does what the base does.
template <typename Base>
class Recording : public Base {
public:
    Recording() : Base(nullptr) {}
    void didChangeNodeProperty(unsigned kind) override {
        kinds.push_back(kind);
        Base::didChangeNodeProperty(kind);
    }
    std::vector<unsigned> kinds;
};

using RecordingGraphic = Recording<VLSGraphic>;
using RecordingGroup = Recording<VLSGraphicGroup>;

} // namespace vorlen::test
