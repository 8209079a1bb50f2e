#pragma once

// The one receiver of the device's touches: registered with the engine's touch dispatcher as a
// standard delegate at priority 0, it turns engine touches into touch samples, keeps the samples
// of the current gesture (the touch stack), applies the first-touch rule, and hands touches to
// the current page one by one, or as a two-finger gesture to the multi-touch owner.
//
// While the page controller blocks touches (a page change), every event only clears the
// multi-touch information. Cancelled touches are handled as ended ones (phase 1 is sent on).

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/input/StandardTouchDelegate.h"
#include "vorlen/graphics/VLSTouch.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace vorlen {

namespace engine {
class Node;
class Touch;
class TouchSet;
} // namespace engine

class VLSGraphicGroup;
class VLSPageController;
class VLSSymbol;

class VLSCCPageTouchDelegate : public engine::StandardTouchDelegate, public engine::Object {
public:
    // Priority of the delegate in the touch dispatcher.
    static constexpr int kTouchPriority = 0;

    // The touches of one finger of a gesture: its start and its latest moved state (none until
    // it moves).
    struct OwnerTouch {
        VLSTouch start;
        std::unique_ptr<VLSTouch> latest;
    };

    // An autoreleased delegate serving that controller (not retained).
    static VLSCCPageTouchDelegate* create(VLSPageController* controller);
    explicit VLSCCPageTouchDelegate(VLSPageController* controller);
    ~VLSCCPageTouchDelegate() override;

    void registerTouches();
    void unregisterTouches();

    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    void touchesCancelled(const engine::TouchSet& touches) override;

    // Samples of the current gesture: its began sample, then every moved and ended sample.
    const std::vector<VLSTouch>& getTouchStack() const { return m_touchStack; }
    // Empties the ignored set and the owner touches, and forgets the first touch.
    void clearMultiTouchInformation();
    // With an owner: copies its node's scale x and y, rotation, position and content size into
    // the original-state node.
    void saveOriginalNodeStates();

    // Retained; setting the same group again changes nothing.
    void setMultiTouchOwner(VLSGraphicGroup* owner);
    VLSGraphicGroup* getMultiTouchOwner() const { return m_multiTouchOwner; }
    VLSPageController* getPageController() const { return m_pageController; }
    const std::map<const engine::Touch*, OwnerTouch>& getOwnerTouches() const {
        return m_ownerTouches;
    }
    const std::set<const engine::Touch*>& getIgnoredTouches() const { return m_ignoredTouches; }
    engine::Node* getOriginalState() const { return m_originalState; }
    const engine::Touch* getFirstTouch() const { return m_firstTouch; }
    float getFirstTouchTime() const { return m_firstTouchTime; }

private:
    // The page on stage, or null.
    VLSSymbol* currentPage() const;
    bool touchesBlocked() const;
    // The page that takes touches now: null without a page, or when touches are blocked (the
    // gesture state is then cleared).
    VLSSymbol* pageTakingTouches();
    // Dispatches a sample to the page with its point converted from the page's parent space.
    bool dispatchToPage(VLSSymbol* page, const VLSTouch& touch);
    void touchesFinished(const engine::TouchSet& touches);

    engine::Ref<VLSGraphicGroup> m_multiTouchOwner;
    VLSPageController* m_pageController = nullptr;
    std::map<const engine::Touch*, OwnerTouch> m_ownerTouches;
    std::set<const engine::Touch*> m_ignoredTouches;
    engine::Ref<engine::Node> m_originalState;
    std::vector<VLSTouch> m_touchStack;
    const engine::Touch* m_firstTouch = nullptr;
    float m_firstTouchTime = 0.0f;
};

} // namespace vorlen
