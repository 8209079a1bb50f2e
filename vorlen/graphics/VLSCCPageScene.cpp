/*
 * Puts a page on the director's stage and announces its departure. The scene keeps the symbol,
 * shows its root node as a child, and plays the page-turn image with the page layer's static
 * helpers on a slot of its own. On exit it drops that sprite first and then has the page
 * controller, if there is one, tell the observers.
 */
#include "vorlen/graphics/VLSCCPageScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Autoreleased.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "vorlen/graphics/VLSCCPageLayer.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/resources/VLSImageHolder.h"

namespace vorlen {

VLSCCPageScene* VLSCCPageScene::pageWithSymbol(VLSSymbol* symbol) {
    if (!symbol)
        return nullptr;
    return engine::makeAutoreleased<VLSCCPageScene>(
        [&](VLSCCPageScene& scene) { return scene.init() && scene.initWithSymbol(symbol); });
}

VLSCCPageScene* VLSCCPageScene::create() {
    return engine::makeAutoreleased<VLSCCPageScene>(
        [](VLSCCPageScene& scene) { return scene.init(); });
}

VLSCCPageScene::~VLSCCPageScene() = default;

bool VLSCCPageScene::initWithSymbol(VLSSymbol* symbol) {
    // A second symbol is refused, since the first one's root node would remain a child of the
    // scene.
    if (!symbol || m_symbol)
        return false;
    // Stored before getRootNode is called, so the scene already holds the symbol while its node
    // tree is built.
    m_symbol.reset(symbol);
    if (engine::Node* root = symbol->getRootNode())
        addChild(root);
    return true;
}

void VLSCCPageScene::runPageTurnBackAction(float duration, bool forward, VLSResource* imageHolder) {
    auto* image = dynamic_cast<VLSImageHolder*>(imageHolder);
    engine::Texture* texture = image ? image->getTexture() : nullptr;
    if (!texture || texture->getContentSize().height <= 0.0f)
        return;
    // Without this a turn started during another would leave two sprites on the scene and only one
    // in the slot.
    removePageTurnBackSprite();
    const engine::Size window = engine::Director::shared().getWinSize();
    engine::Sprite* sprite =
        VLSCCPageLayer::addPageTurnSprite(this, texture, window.height, m_pageTurnSprite);
    if (!sprite)
        return;
    engine::FiniteTimeAction* turn =
        VLSCCPageLayer::pageTurnAnimation(sprite, duration, forward, window.width);
    if (forward) {
        sprite->runAction(engine::Sequence::createWithTwoActions(
            turn, engine::CallFunc::create([this] { removePageTurnBackSprite(); })));
    } else {
        // Backward (on the outgoing scene): the sprite stays until the scene leaves the stage.
        sprite->runAction(turn);
    }
}

void VLSCCPageScene::removePageTurnBackSprite() {
    VLSCCPageLayer::removePageTurnSprite(m_pageTurnSprite);
}

void VLSCCPageScene::onExit() {
    engine::Scene::onExit();
    // This is what removes the sprite of a backward turn. After a finished forward turn the slot
    // is empty and the call does nothing.
    removePageTurnBackSprite();
    if (!m_symbol)
        return;
    if (VLSPageController* controller = VLSPageController::existingPageController())
        controller->tellPageObserversDidExitPage(m_symbol);
}

} // namespace vorlen
