#include "vorlen/actions/VLSBezierMoveAction.h"

#include "engine/actions/BezierActions.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Node.h"
#include "vorlen/actions/VLSCCBezierBy.h"
#include "vorlen/actions/VLSCCBezierTo.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"

namespace vorlen {

// The base gets nullptr so that the dictionary is read here, once this class's own fields exist.
VLSBezierMoveAction::VLSBezierMoveAction(VLSCodeDictionary* properties)
    : VLSIntervalGraphicAction(nullptr) {
    if (properties)
        VLSBezierMoveAction::initWithProperties(properties);
}

VLSBezierMoveAction::~VLSBezierMoveAction() = default;

VLS_DEFINE_CLASS_NAME(VLSBezierMoveAction)

unsigned VLSBezierMoveAction::getActionType() const {
    return kActionTypeMove;
}

bool VLSBezierMoveAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSIntervalGraphicAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (auto* list = properties->arrayFor(kPropertyAnchors)) {
        m_anchors.clear();
        m_anchors.reserve(list->count());
        for (std::size_t i = 0; i < list->count(); ++i) {
            auto* anchorProperties = dynamic_cast<VLSCodeDictionary*>(list->getObjectAtIndex(i));
            if (!anchorProperties)
                continue;
            VLSAnchor anchor;
            anchor.initWithProperties(anchorProperties);
            m_anchors.push_back(anchor);
        }
    }
    return true;
}

engine::FiniteTimeAction* VLSBezierMoveAction::makeGraphicCCAction(bool /*universal*/,
                                                                   float scale) {
    m_segments.clear();
    for (std::size_t i = 0; i + 1 < m_anchors.size(); ++i) {
        const VLSAnchor& a = m_anchors[i];
        const VLSAnchor& b = m_anchors[i + 1];
        engine::BezierConfig curve;
        curve.controlPoint1 = a.getFrontHandle(scale);
        curve.controlPoint2 = b.getBackHandle(scale);
        curve.endPosition = b.getPosition(scale);
        const float duration = a.getShare() * m_duration;
        engine::FiniteTimeAction* segment = nullptr;
        if (m_relative) {
            const engine::Vec2 start = a.getPosition(scale);
            curve.controlPoint1 = curve.controlPoint1 - start;
            curve.controlPoint2 = curve.controlPoint2 - start;
            curve.endPosition = curve.endPosition - start;
            segment = VLSCCBezierBy::create(duration, curve);
        } else {
            segment = VLSCCBezierTo::create(duration, curve);
        }
        if (!segment)
            continue;
        m_segments.emplace_back(segment);
    }
    if (m_segments.empty())
        return nullptr;
    return chainSegments(0, m_segments.size());
}

// Segments lo .. hi - 1 in order. Short runs are chained from the last segment backwards:
// s0 then (s1 then (s2 ...)); longer runs are split in halves, each chained the same way.
// Decision: a path of many anchors is not one chain nested as deep as its segments (stepping
// and destroying that recurses once per segment and overflows the stack); the halves keep the
// nesting at the logarithm of the segment count, with the same timing.
engine::FiniteTimeAction* VLSBezierMoveAction::chainSegments(std::size_t lo, std::size_t hi) {
    if (hi - lo > kVLSActionChainRunMax) {
        const std::size_t mid = lo + (hi - lo) / 2;
        engine::FiniteTimeAction* first = chainSegments(lo, mid);
        engine::FiniteTimeAction* second = chainSegments(mid, hi);
        return first && second ? engine::Sequence::createWithTwoActions(first, second) : nullptr;
    }
    engine::FiniteTimeAction* chain = m_segments[hi - 1];
    for (std::size_t i = hi - 1; chain && i-- > lo;)
        chain = engine::Sequence::createWithTwoActions(m_segments[i], chain);
    return chain;
}

void VLSBezierMoveAction::saveNodeState() {
    if (!m_anchors.empty())
        m_savedPosition = m_anchors.front().getPosition(1.0f);
}

void VLSBezierMoveAction::restoreNodeState() {
    if (engine::Node* node = getTargetNode())
        node->setPosition(m_savedPosition);
}

} // namespace vorlen
