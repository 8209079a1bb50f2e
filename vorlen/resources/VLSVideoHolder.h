#pragma once

// A video of the project. The holder only names the file: the video layer hands the run-time
// full path to the host's video player. Code 301 is a flag the player does not use.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSMedium.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSVideoLayer;

class VLSVideoHolder : public VLSMedium {
public:
    static constexpr std::uint32_t kPropertyFlag = 301;

    explicit VLSVideoHolder(VLSCodeDictionary* properties = nullptr);
    ~VLSVideoHolder() override;

    VLS_DECLARE_CLASS_NAME()
    // The medium's codes, then 301 when present.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    VLSCodeDictionary* properties() override;
    // Nothing to load or drop.
    void preloadData() override;
    void clearCachedData() override;

    bool getFlag() const { return m_flag; }
    // The video layer that last preloaded the video; not owned.
    VLSVideoLayer* getVideoLayer() const { return m_videoLayer; }
    void setVideoLayer(VLSVideoLayer* layer) { m_videoLayer = layer; }

private:
    bool m_flag = false;
    VLSVideoLayer* m_videoLayer = nullptr;
};

} // namespace vorlen
