#pragma once

// The engine scene of a page, handed to the director by the page controller. It holds the page
// and the page-turn image of the page-curl transitions, and tells the page observers when it
// leaves the stage. A scene made without a page (the controller's snapshot scene) only drops
// its page-turn image then.

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace vorlen {

namespace engine {
class Sprite;
}

class VLSResource;
class VLSSymbol;

class VLSCCPageScene : public engine::Scene {
public:
    // An autoreleased scene showing the symbol; null for a null symbol.
    static VLSCCPageScene* pageWithSymbol(VLSSymbol* symbol);
    // An autoreleased empty scene (no symbol).
    static VLSCCPageScene* create();
    // Use create (or the other factories); public for the engine's factory helper.
    VLSCCPageScene() = default;
    ~VLSCCPageScene() override;

    // Retains the symbol and adds its root node (which builds and initialises the node tree)
    // as the scene's child. False for a null symbol or when the scene already has one.
    bool initWithSymbol(VLSSymbol* symbol);
    VLSSymbol* getSymbol() const { return m_symbol; }

    // The page-turn animation with that image (an image holder): nothing without an image or
    // texture. Forward: the sprite is removed at the end; backward: it stays until the scene
    // leaves the stage.
    void runPageTurnBackAction(float duration, bool forward, VLSResource* imageHolder);
    void removePageTurnBackSprite();
    engine::Sprite* getPageTurnSprite() const { return m_pageTurnSprite; }

    // Leaving the stage: the page-turn sprite goes and, with a page, every page observer hears
    // didExitPage.
    void onExit() override;

private:
    engine::Ref<VLSSymbol> m_symbol;
    engine::Ref<engine::Sprite> m_pageTurnSprite;
};

} // namespace vorlen
