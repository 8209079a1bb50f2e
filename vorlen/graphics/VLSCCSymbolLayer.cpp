#include "vorlen/graphics/VLSCCSymbolLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Autoreleased.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "vorlen/actions/VLSActionObserver.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSSymbol.h"

#include <algorithm>
#include <cmath>

namespace vorlen {

VLSCCSymbolLayer* VLSCCSymbolLayer::create(const engine::Color4B& color) {
    const engine::Size window = engine::Director::shared().getWinSize();
    return engine::makeAutoreleased<VLSCCSymbolLayer>(
        [&](VLSCCSymbolLayer& layer) { return layer.initWithColor(color, window); });
}

VLSCCSymbolLayer::~VLSCCSymbolLayer() = default;

void VLSCCSymbolLayer::addFinishedActionObserver(VLSActionObserver* observer, VLSAction* action) {
    if (!observer)
        return;
    if (m_pending.empty() && !m_postAction) {
        // A zero wait, then the delivery: the engine steps the sequence from the next frame on,
        // so observers never run inside the stop of the action they observe.
        m_postAction.reset(engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(0.0f), engine::CallFunc::create([this] {
                // Held until the delivery is over: the call runs inside this action.
                const engine::Ref<engine::Action> done = std::move(m_postAction);
                postAll();
            })));
        runAction(m_postAction);
    }
    m_pending.emplace_back(observer, action);
}

void VLSCCSymbolLayer::postAll() {
    // Take the queue first: an observer may queue further notices, which go with the next
    // delivery. An observer dropped while this delivery runs is skipped from then on.
    std::vector<std::pair<VLSActionObserver*, VLSAction*>> delivering;
    delivering.swap(m_pending);
    m_delivering = &delivering;
    for (std::size_t i = 0; i < delivering.size(); ++i) {
        if (VLSActionObserver* observer = delivering[i].first)
            observer->actionFinished(delivering[i].second);
    }
    m_delivering = nullptr;
}

// Has to be called before an observer is destroyed, since the queue holds plain pointers.
void VLSCCSymbolLayer::dropFinishedActionObserver(VLSActionObserver* observer) {
    m_pending.erase(
        std::remove_if(m_pending.begin(), m_pending.end(),
                       [observer](const auto& entry) { return entry.first == observer; }),
        m_pending.end());
    if (m_delivering) {
        // Entries of the running batch are set to null rather than erased, because postAll is
        // still walking it by index.
        for (auto& entry : *m_delivering) {
            if (entry.first == observer)
                entry.first = nullptr;
        }
    }
}

// The symbol gets the action to trigger; without a symbol the call does nothing.
void VLSCCSymbolLayer::triggerDelayedAction(engine::Action* engineAction, VLSAction* action) {
    (void)engineAction;
    if (m_symbol)
        m_symbol->triggerAction(action);
}

engine::Rect VLSCCSymbolLayer::clipRectForNode(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // Minimum and absolute value cope with a flipped node, and one unit is added on each side.
    // World corners (10, 50) and (110, 20) give origin (9, 19) and size 102 by 32.
    return engine::Rect(std::min(a.x, b.x) - 1.0f, std::min(a.y, b.y) - 1.0f, std::fabs(dx) + 2.0f,
                        std::fabs(dy) + 2.0f);
}

void VLSCCSymbolLayer::visit(engine::Renderer* renderer, const engine::Affine& parentToWorld) {
    VLSGraphic* clip = m_symbol ? m_symbol->getClipGraphic() : nullptr;
    engine::Node* clipNode = clip ? clip->getNodeIfAny() : nullptr;
    // Without a clip node, or when the layer is hidden, nothing is pushed, so the push and pop
    // below stay paired on both paths.
    if (!clipNode || !isVisible()) {
        LayerColor::visit(renderer, parentToWorld);
        return;
    }
    VLSGraphic::pushClipRect(clipRectForNode(clipNode));
    LayerColor::visit(renderer, parentToWorld);
    VLSGraphic::popClipRect();
}

} // namespace vorlen
