#pragma once

// A video player over the page. On initNode the layer preloads its video (the resource
// manager's video holder), sets the host's player up at its frame shrunk to the video's aspect
// ratio, and starts playing when autoplay is on. While the view is set up a time checker reads
// the host's play time every kVLSPlayTimeCheckInterval seconds and reports a change to a binding
// of the video-time kind.
//
// Properties (after those of VLSGraphicGroup): 401 video id (index in the resource manager),
// 402 autoplay (true), 403 play times in percent of the duration (false), 404 duration
// (seconds, 0).
//
// Decisions:
//  - The holder's current layer is cleared when this layer is destroyed, so the holder never
//    names a layer that is gone (the next layer preloads again).
//  - A seek to a time that is not a number counts as 0; in percent mode a duration of 0 makes
//    every time 0 (no division by zero).

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSExternalViewLayer.h"

#include <cstdint>

namespace vorlen {

class VLSVideoHolder;

class VLSVideoLayer : public VLSExternalViewLayer {
public:
    static constexpr std::uint32_t kPropertyVideoId = 401;
    static constexpr std::uint32_t kPropertyAutoplay = 402;
    static constexpr std::uint32_t kPropertyTimeInPercent = 403;
    static constexpr std::uint32_t kPropertyDuration = 404;
    // The node property kind of the video's play time (a variable binding's type).
    static constexpr unsigned kNodePropertyVideoTime = 14;

    explicit VLSVideoLayer(VLSCodeDictionary* properties = nullptr);
    ~VLSVideoLayer() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The group's initNode, preloadData, setupView, then playVideo when autoplay is on.
    bool initNode() override;
    // Resolves the holder (retained); unless the holder's current layer is this one already,
    // records this layer there and hands the host the UI code and the holder's file path.
    void preloadData() override;
    // Starts the time checker, then host SetupVideoPlayer: UI code, hidden (the node not
    // visible), and the frame shrunk to the content's aspect ratio and centred
    // (fitFrameToContent).
    void setupView() override;
    // The base's, and the time checker stops.
    void removeView() override;

    // Host PlayVideo, StopVideo, PauseVideo, ResumeVideo with the UI code.
    virtual void playVideo();
    virtual void stopVideo();
    virtual void pauseVideo();
    virtual void resumeVideo();
    // In percent mode t is a percentage of the duration. When the duration is below t + 0.1 s
    // the video stops instead; otherwise host seekVideoToTime. The last play time becomes t.
    virtual void seekVideoToTime(float time);
    // Host GetCurrentVideoTime (seconds); in percent mode as a percentage of the duration.
    virtual float getCurrentVideoTime();
    // The time checker: a changed play time is reported (didChangeNodeProperty of the video
    // time kind) and remembered.
    virtual void notifyPlayTimeChange(float dt);

    // The frame shrunk to the content's aspect ratio and centred; orientation 2 swaps the roles
    // of width and height. A frame or content without area is returned unchanged.
    static engine::Rect fitFrameToContent(const engine::Rect& frame, const engine::Size& content,
                                          std::int32_t orientation);

    VLSVideoHolder* getVideoHolder();
    std::uint32_t getVideoId() const { return m_videoId; }
    bool getAutoplay() const { return m_autoplay; }
    bool getTimeInPercent() const { return m_timeInPercent; }
    float getDuration() const { return m_duration; }
    float getLastPlayTime() const { return m_lastPlayTime; }
    bool isTimeCheckerRunning() const { return m_timeCheckerRunning; }

private:
    void stopTimeChecker();

    std::uint32_t m_videoId = kNoIndex;
    bool m_autoplay = true;
    bool m_timeInPercent = false;
    float m_duration = 0.0f;
    engine::Ref<VLSVideoHolder> m_holder;
    bool m_holderResolved = false;
    float m_lastPlayTime = 0.0f;
    bool m_timeCheckerRunning = false;
};

} // namespace vorlen
