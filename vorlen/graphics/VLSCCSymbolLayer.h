#pragma once

// The engine node of a symbol: a colour layer that clips itself to the symbol's clip graphic
// when it has one, and delivers the finished-action notices of its symbol on the next frame.
// The layer has no touch handlers of its own: switching its touch handling on only registers it
// with the engine; touches reach symbols through the page touch delegate.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/LayerColor.h"

#include <utility>
#include <vector>

namespace vorlen {

namespace engine {
class Action;
class Renderer;
} // namespace engine

class VLSAction;
class VLSActionObserver;
class VLSSymbol;

class VLSCCSymbolLayer : public engine::LayerColor {
public:
    // An autoreleased layer of that colour, the size of the window.
    static VLSCCSymbolLayer* create(const engine::Color4B& color);
    // Use create (or the other factories); public for the engine's factory helper.
    VLSCCSymbolLayer() = default;
    ~VLSCCSymbolLayer() override;

    // The symbol the layer shows; not retained.
    VLSSymbol* getSymbol() const { return m_symbol; }
    void setSymbol(VLSSymbol* symbol) { m_symbol = symbol; }

    // Queues a finished notice. The first notice of an empty queue runs a zero wait and a call
    // of postAll on the layer, so the queue is delivered on the next frame.
    void addFinishedActionObserver(VLSActionObserver* observer, VLSAction* action);
    // Tells every queued observer that its action finished, in order, and empties the queue.
    // Notices queued while it runs wait for the next delivery.
    void postAll();
    std::size_t getPendingFinishedCount() const { return m_pending.size(); }
    // Forgets every queued notice of that observer (it is going away).
    void dropFinishedActionObserver(VLSActionObserver* observer);
    // Target of delayed triggers: triggers the action on the symbol.
    void triggerDelayedAction(engine::Action* engineAction, VLSAction* action);

    // With a clip graphic, draws inside the scissor of the clip graphic's world rectangle.
    void visit(engine::Renderer* renderer, const engine::Affine& parentToWorld) override;

    // The scissor rectangle of a node: its corners (0, 0) and (content width, content height)
    // in world space, grown by one point on every side.
    static engine::Rect clipRectForNode(const engine::Node* node);

private:
    VLSSymbol* m_symbol = nullptr;
    std::vector<std::pair<VLSActionObserver*, VLSAction*>> m_pending;
    engine::Ref<engine::Action> m_postAction;
    // The notices being delivered by postAll, while it runs.
    std::vector<std::pair<VLSActionObserver*, VLSAction*>>* m_delivering = nullptr;
};

} // namespace vorlen
