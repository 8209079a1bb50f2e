#pragma once

// A graphic group for the tests of actions that drive a group: it shows a plain node of its own
// and records what the actions ask of it (the running opacity at each updateAccOpacity, the
// current frame index at each updateChildSpriteFrames).

#include "engine/scene/Node.h"
#include "vorlen/graphics/VLSGraphicGroup.h"

#include <cstdint>
#include <vector>

namespace group_test {

class RecordingGroup : public vorlen::VLSGraphicGroup {
public:
    RecordingGroup() {
        m_plainNode = new vorlen::engine::Node();
        m_plainNode->init();
    }
    ~RecordingGroup() override { m_plainNode->release(); }

    vorlen::engine::Node* getNode() override { return m_plainNode; }
    void updateAccOpacity() override { opacities.push_back(getRunningOpacity()); }
    void updateChildSpriteFrames() override { frames.push_back(getCurrentFrameIndex()); }

    std::vector<std::uint32_t> opacities;
    std::vector<std::uint32_t> frames;

private:
    vorlen::engine::Node* m_plainNode = nullptr;
};

} // namespace group_test
