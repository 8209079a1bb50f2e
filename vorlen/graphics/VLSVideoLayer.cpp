/*
 * Drives a host video player from a layer, addressing it by UI code in every JniCommunicator call.
 * Starting the node claims the video holder, sets the player up at a fitted frame and may start
 * playback. From then on a scheduled tick polls the host's play time and reports changes, until
 * removeView or the destructor stops it. Seeking and polling both convert between seconds and
 * percent when the layer counts in percent.
 */
#include "vorlen/graphics/VLSVideoLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/JniCommunicator.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/resources/VLSVideoHolder.h"

#include <cmath>

namespace vorlen {

namespace {

// Aspect ratios no further apart than this count as equal, and the frame is left as it is.
constexpr float kAspectTolerance = 0.0001f;
// A seek this close to the end stops the video instead.
constexpr float kSeekEndMargin = 0.1f;
constexpr std::int32_t kOrientationSwapped = 2;

int code(std::uint32_t uiCode) {
    return static_cast<int>(uiCode);
}

} // namespace

VLSVideoLayer::VLSVideoLayer(VLSCodeDictionary* properties) : VLSExternalViewLayer(nullptr) {
    if (properties)
        VLSVideoLayer::initWithProperties(properties);
}

VLSVideoLayer::~VLSVideoLayer() {
    // The scheduler was given this object as its target, so the tick must be unscheduled before
    // the object is gone.
    stopTimeChecker();
    // Another layer may have claimed the same holder since; its entry must stay.
    if (m_holder && m_holder->getVideoLayer() == this)
        m_holder->setVideoLayer(nullptr);
}

VLS_DEFINE_CLASS_NAME(VLSVideoLayer)

bool VLSVideoLayer::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSExternalViewLayer::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (auto* id = properties->numberFor(kPropertyVideoId))
        m_videoId = VLSNumber::indexWithNumber(id);
    if (auto* autoplay = properties->numberFor(kPropertyAutoplay))
        m_autoplay = autoplay->getBoolean();
    if (auto* percent = properties->numberFor(kPropertyTimeInPercent))
        m_timeInPercent = percent->getBoolean();
    if (auto* duration = properties->numberFor(kPropertyDuration))
        m_duration = duration->getFloat();
    return true;
}

bool VLSVideoLayer::initNode() {
    const bool done = VLSExternalViewLayer::initNode();
    preloadData();
    setupView();
    if (m_autoplay)
        playVideo();
    return done;
}

VLSVideoHolder* VLSVideoLayer::getVideoHolder() {
    if (!m_holderResolved) {
        // Set whatever the lookup yields, so a missing holder is not searched for again.
        m_holderResolved = true;
        VLSResourceManager* manager = getResourceManager();
        if (manager && m_videoId != kNoIndex)
            m_holder =
                engine::retainRef(dynamic_cast<VLSVideoHolder*>(manager->getResource(m_videoId)));
    }
    return m_holder.get();
}

void VLSVideoLayer::preloadData() {
    VLSVideoHolder* holder = getVideoHolder();
    // When this layer already has the holder, the host was told to preload earlier, so a repeated
    // initNode does not ask again.
    if (!holder || holder->getVideoLayer() == this)
        return;
    holder->setVideoLayer(this);
    JniCommunicator::getInstatnce()->utilPreloadVideoData(code(m_uiCode),
                                                          holder->getRuntimeFullPath());
}

engine::Rect VLSVideoLayer::fitFrameToContent(const engine::Rect& frame,
                                              const engine::Size& content,
                                              std::int32_t orientation) {
    engine::Rect r = frame;
    const float fw = frame.size.width, fh = frame.size.height;
    const float cw = content.width, ch = content.height;
    // Written as a negated test so that a NaN side, which fails every comparison, also returns the
    // frame unchanged.
    if (!(fw > 0.0f && fh > 0.0f && cw > 0.0f && ch > 0.0f))
        return r;
    const bool swapped = orientation == kOrientationSwapped;
    const float rc = swapped ? ch / cw : cw / ch;
    const float rf = swapped ? fh / fw : fw / fh;
    if (!(std::fabs(rf - rc) > kAspectTolerance))
        return r;
    if (!swapped) {
        // Frame wider than the content: the height stays and the width shrinks. A 400 x 200 frame
        // with square content has rf 2 and rc 1, so x moves by 200 * 1 / 2 = 100 and the width
        // becomes 200.
        if (rc < rf) {
            r.origin.x += fh * (rf - rc) / 2.0f;
            r.size.width = fh * rc;
        } else {
            // Frame narrower than the content: a 200 x 400 frame with square content has rf 0.5
            // and rc 1, so y moves by 200 * (2 - 1) / 2 = 100 and the height becomes 200.
            r.origin.y += fw * (1.0f / rf - 1.0f / rc) / 2.0f;
            r.size.height = fw / rc;
        }
    } else {
        // Both ratios are height over width here, so a smaller rc means the frame is too tall and
        // the height shrinks, the reverse of the branch above.
        if (rc < rf) {
            r.origin.y += fw * (rf - rc) / 2.0f;
            r.size.height = fw * rc;
        } else {
            r.origin.x += fh * (1.0f / rf - 1.0f / rc) / 2.0f;
            r.size.width = fh / rc;
        }
    }
    return r;
}

void VLSVideoLayer::setupView() {
    // setupView may run again while the checker is on; the flag keeps it to one registration.
    if (!m_timeCheckerRunning) {
        engine::Director::shared().getScheduler().schedule(
            this, &VLSVideoLayer::notifyPlayTimeChange, kVLSPlayTimeCheckInterval);
        m_timeCheckerRunning = true;
    }
    // The aspect ratio comes from the layer's own scaled size, not from the video file.
    const engine::Size content(m_size.width * m_scale.x, m_size.height * m_scale.y);
    const std::int32_t orientation = getParentSymbol() ? getParentSymbol()->getOrientation() : 0;
    const engine::Rect frame = clampFrame(fitFrameToContent(getUIFrame(), content, orientation));
    m_viewShown = true;
    JniCommunicator::getInstatnce()->utilSetupVideoPlayer(code(m_uiCode), !isNodeVisible(),
                                                          frame.origin.x, frame.origin.y,
                                                          frame.size.width, frame.size.height);
}

void VLSVideoLayer::removeView() {
    // Stopped before the base removes the view, so no later tick asks the host for this view's
    // play time.
    stopTimeChecker();
    VLSExternalViewLayer::removeView();
}

void VLSVideoLayer::stopTimeChecker() {
    if (!m_timeCheckerRunning)
        return;
    engine::Director::shared().getScheduler().unschedule(this,
                                                         &VLSVideoLayer::notifyPlayTimeChange);
    m_timeCheckerRunning = false;
}

void VLSVideoLayer::playVideo() {
    JniCommunicator::getInstatnce()->utilPlayVideo(code(m_uiCode));
}

void VLSVideoLayer::stopVideo() {
    JniCommunicator::getInstatnce()->utilStopVideo(code(m_uiCode));
}

void VLSVideoLayer::pauseVideo() {
    JniCommunicator::getInstatnce()->utilPauseVideo(code(m_uiCode));
}

void VLSVideoLayer::resumeVideo() {
    JniCommunicator::getInstatnce()->utilResumeVideo(code(m_uiCode));
}

void VLSVideoLayer::seekVideoToTime(float time) {
    float t = std::isfinite(time) ? time : 0.0f;
    // With a duration of 80, a time of 25 becomes 20 seconds.
    if (m_timeInPercent)
        t = t / 100.0f * m_duration;
    // With a duration of 10, a seek to 9.95 stops the video (10 < 10.05), while 9.8 is passed to
    // the host.
    if (m_duration < t + kSeekEndMargin)
        stopVideo();
    else
        JniCommunicator::getInstatnce()->utilSeekVideoToTime(code(m_uiCode), t);
    m_lastPlayTime = t;
}

float VLSVideoLayer::getCurrentVideoTime() {
    const float seconds = JniCommunicator::getInstatnce()->utilGetCurrentVideoTime(code(m_uiCode));
    if (!m_timeInPercent)
        return seconds;
    // The reverse of the conversion in seekVideoToTime: 20 seconds of 80 give 25.
    return m_duration > 0.0f ? seconds * 100.0f / m_duration : 0.0f;
}

void VLSVideoLayer::notifyPlayTimeChange(float dt) {
    (void)dt;
    const float now = getCurrentVideoTime();
    // An exact comparison: while the host keeps returning the same time, as it would for a halted
    // video, nothing is reported.
    if (now != m_lastPlayTime) {
        // Reported before it is remembered, so getLastPlayTime still gives the previous time
        // during the notification.
        didChangeNodeProperty(kNodePropertyVideoTime);
        m_lastPlayTime = now;
    }
}

} // namespace vorlen
