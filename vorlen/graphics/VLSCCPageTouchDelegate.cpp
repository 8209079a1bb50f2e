/*
 * Receives touches from the director's dispatcher and passes them to the current page, either
 * singly or as a two-finger gesture on one graphic group. The sets of ignored and owner touches,
 * filled in touchesBegan, decide how a finger's later phases are treated until it lifts. A gesture
 * is measured from each finger's start and from the node state saved in m_originalState.
 * Dispatching can change the current page, so the code looks it up again afterwards.
 */
#include "vorlen/graphics/VLSCCPageTouchDelegate.h"

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchSet.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/resources/VLSResourceArray.h"

namespace vorlen {

VLSCCPageTouchDelegate* VLSCCPageTouchDelegate::create(VLSPageController* controller) {
    auto* delegate = new VLSCCPageTouchDelegate(controller);
    // Handed back autoreleased, as every create function does.
    delegate->autorelease();
    return delegate;
}

VLSCCPageTouchDelegate::VLSCCPageTouchDelegate(VLSPageController* controller)
    : m_pageController(controller) {}

VLSCCPageTouchDelegate::~VLSCCPageTouchDelegate() = default;

void VLSCCPageTouchDelegate::registerTouches() {
    engine::Director::shared().getTouchDispatcher().addStandardDelegate(this, kTouchPriority);
}

void VLSCCPageTouchDelegate::unregisterTouches() {
    engine::Director::shared().getTouchDispatcher().removeDelegate(this);
}

void VLSCCPageTouchDelegate::setMultiTouchOwner(VLSGraphicGroup* owner) {
    m_multiTouchOwner.reset(owner);
}

// Only the record of the fingers goes; the owner, the saved node state and the touch stack stay as
// they are.
void VLSCCPageTouchDelegate::clearMultiTouchInformation() {
    m_ignoredTouches.clear();
    m_ownerTouches.clear();
    m_firstTouch = nullptr;
}

void VLSCCPageTouchDelegate::saveOriginalNodeStates() {
    if (!m_multiTouchOwner || !m_originalState)
        return;
    engine::Node* node = m_multiTouchOwner->getNode();
    if (!node)
        return;
    m_originalState->setScaleX(node->getScaleX());
    m_originalState->setScaleY(node->getScaleY());
    m_originalState->setRotation(node->getRotation());
    m_originalState->setPosition(node->getPosition());
    m_originalState->setContentSize(node->getContentSize());
}

VLSSymbol* VLSCCPageTouchDelegate::currentPage() const {
    return m_pageController ? m_pageController->getCurrentPage() : nullptr;
}

bool VLSCCPageTouchDelegate::touchesBlocked() const {
    return m_pageController && m_pageController->isTouchesDisabled();
}

VLSSymbol* VLSCCPageTouchDelegate::pageTakingTouches() {
    if (touchesBlocked()) {
        // Blocking touches halfway through a sequence drops its fingers, so a gesture does not
        // carry on from old starts once touches are allowed again.
        clearMultiTouchInformation();
        return nullptr;
    }
    return currentPage();
}

bool VLSCCPageTouchDelegate::dispatchToPage(VLSSymbol* page, const VLSTouch& touch) {
    // The point is converted from the space of the page node's parent into the node's own, while
    // the touch itself is passed on unchanged.
    engine::Node* node = page->getNode();
    const engine::Vec2 point =
        node ? node->getParentToNodeTransform().apply(touch.getPoint()) : touch.getPoint();
    return page->dispatchTouch(touch, point);
}

void VLSCCPageTouchDelegate::touchesBegan(const engine::TouchSet& touches) {
    for (const engine::Touch* touch : touches) {
        // Asked again for each finger, because dispatching the one before may have changed the
        // page or blocked touches.
        VLSSymbol* page = pageTakingTouches();
        if (!page)
            return;
        const VLSTouch sample = convertTouch(touch, VLSTouch::kBegan);

        // First-touch rule: a finger landing soon after the first one, with no gesture under
        // way, is ignored to its end; a later one starts a new sequence.
        if (!m_firstTouch) {
            m_firstTouch = touch;
            m_firstTouchTime = sample.getTime();
            m_ignoredTouches.clear();
        } else if (m_ownerTouches.empty()) {
            // The time test applies only while no owner finger is down; the second finger of a
            // gesture may land at any moment.
            if (sample.getTime() - m_firstTouchTime < kVLSFirstTouchInterval) {
                m_ignoredTouches.insert(touch);
                continue;
            }
            m_firstTouch = touch;
            m_firstTouchTime = sample.getTime();
            m_ignoredTouches.clear();
        }

        m_touchStack.clear();
        m_touchStack.push_back(sample);

        if (m_ownerTouches.empty()) {
            const bool held = dispatchToPage(page, sample);
            // The page may have started a page change or stopped the player meanwhile.
            if (currentPage() != page)
                return;
            // An owner may have been set through setMultiTouchOwner during the dispatch. This
            // finger then becomes the gesture's first, and the node's present state is saved as
            // the baseline.
            if (m_multiTouchOwner) {
                m_ownerTouches[touch].start = sample;
                if (!m_originalState)
                    m_originalState.reset(engine::Node::create());
                saveOriginalNodeStates();
                continue;
            }
            if (held)
                continue;
        } else if (m_ownerTouches.size() == 1) {
            engine::Node* node = m_multiTouchOwner ? m_multiTouchOwner->getNode() : nullptr;
            if (node) {
                // Testing in the node's own space takes its scale and rotation into account. A
                // second finger outside the content rectangle does not join the gesture.
                const engine::Vec2 local = node->convertToNodeSpace(sample.getPoint());
                const engine::Size size = node->getContentSize();
                if (engine::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local)) {
                    m_ownerTouches[touch].start = sample;
                    continue;
                }
            }
        }

        // Nothing holds the touch: with no page gesture to watch for, its later phases are
        // dropped.
        auto* asPage = dynamic_cast<VLSPage*>(page);
        VLSResourceArray* emptyTaps = asPage ? asPage->getEmptyTabActions(false) : nullptr;
        const bool watchesGestures =
            asPage && (asPage->hasSwipeActions() || (emptyTaps && emptyTaps->count() > 0));
        if (!watchesGestures)
            m_ignoredTouches.insert(touch);
    }
}

void VLSCCPageTouchDelegate::touchesMoved(const engine::TouchSet& touches) {
    VLSSymbol* page = pageTakingTouches();
    if (!page)
        return;
    bool ownerTouchMoved = false;
    for (const engine::Touch* touch : touches) {
        if (m_ignoredTouches.count(touch))
            continue;
        // With one owner finger or none, each move goes to the page by itself. With two, moves are
        // only recorded here, so both fingers moving in one event give a single update after the
        // loop. Owner touches are added only at sizes zero and one, so there are never more than
        // two.
        if (m_ownerTouches.size() < 2) {
            const VLSTouch sample = convertTouch(touch, VLSTouch::kMoved);
            m_touchStack.push_back(sample);
            dispatchToPage(page, sample);
            // The page may have started a page change or stopped the player meanwhile.
            if (currentPage() != page)
                return;
        } else if (m_ownerTouches.size() == 2) {
            auto found = m_ownerTouches.find(touch);
            if (found != m_ownerTouches.end()) {
                found->second.latest =
                    std::make_unique<VLSTouch>(convertTouch(touch, VLSTouch::kMoved));
                ownerTouchMoved = true;
            }
        }
    }
    if (!ownerTouchMoved)
        return;
    // Each pair holds a start sample and the finger's current point. If one finger went from (100,
    // 100) to (80, 100) and the other still rests at its start (200, 100), the current points are
    // (80, 100) and (200, 100): the page gets the whole movement since the start, not the last
    // step.
    std::vector<std::pair<VLSTouch, engine::Vec2>> pairs;
    for (const auto& [touch, owned] : m_ownerTouches)
        pairs.emplace_back(owned.start,
                           owned.latest ? owned.latest->getPoint() : owned.start.getPoint());
    page->dispatchMultiTouch(pairs, m_originalState);
}

void VLSCCPageTouchDelegate::touchesEnded(const engine::TouchSet& touches) {
    touchesFinished(touches);
}

void VLSCCPageTouchDelegate::touchesCancelled(const engine::TouchSet& touches) {
    // A cancelled touch is treated as an ended one, and the page receives it with the kEnded
    // phase.
    touchesFinished(touches);
}

void VLSCCPageTouchDelegate::touchesFinished(const engine::TouchSet& touches) {
    if (touchesBlocked()) {
        clearMultiTouchInformation();
        return;
    }
    VLSSymbol* page = currentPage();
    if (!page) {
        m_ignoredTouches.clear();
        m_ownerTouches.clear();
        return;
    }
    for (const engine::Touch* touch : touches) {
        if (m_ignoredTouches.count(touch)) {
            // An ignored finger lifts without a word to the page, just as its moves were skipped.
            m_ignoredTouches.erase(touch);
        } else {
            auto owned = m_ownerTouches.find(touch);
            if (owned != m_ownerTouches.end()) {
                // Decision: the gesture's result becomes the baseline, and each finger left is
                // re-based to measure from where it is now: a finger left with its old start
                // would apply its movement so far a second time, and the owner would jump on
                // the next gesture's first move.
                saveOriginalNodeStates();
                m_ownerTouches.erase(owned);
                for (auto& [other, state] : m_ownerTouches) {
                    if (state.latest) {
                        state.start = *state.latest;
                        state.latest.reset();
                    }
                }
            }
            const VLSTouch sample = convertTouch(touch, VLSTouch::kEnded);
            m_touchStack.push_back(sample);
            // Looked up for each finger, since the end of the one before may have changed the
            // page; this end then goes to the new page, or nowhere if there is none.
            VLSSymbol* current = currentPage();
            if (current)
                dispatchToPage(current, sample);
        }
        // Runs for ignored fingers too. Once the first finger is up, the next one to land becomes
        // the first without a time test.
        if (touch == m_firstTouch)
            m_firstTouch = nullptr;
    }
}

} // namespace vorlen
