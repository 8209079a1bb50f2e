#include "vorlen/graphics/VLSSymbolSprite.h"

#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSCCSymbolLayer.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSResourceGraph.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

VLSSymbolSprite::VLSSymbolSprite(VLSCodeDictionary* properties) : VLSGraphic(nullptr) {
    if (properties)
        VLSSymbolSprite::initWithProperties(properties);
}

// A shared symbol may have moved on to another sprite: only the link to this sprite is cleared.
VLSSymbolSprite::~VLSSymbolSprite() {
    if (m_symbol && m_symbol->getParent() == this)
        m_symbol->setParent(nullptr);
}

VLS_DEFINE_CLASS_NAME(VLSSymbolSprite)

bool VLSSymbolSprite::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSGraphic::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (auto* s = properties->stringFor(kPropertySymbolName))
        m_symbolName = s->getString();
    if (auto* s = properties->stringFor(kPropertySymbolArea)) {
        const VLSRect r = s->getRectValue();
        m_symbolArea = engine::Rect(r.origin.x, r.origin.y, r.size.width, r.size.height);
    }
    if (auto* n = properties->numberFor(kPropertyResetSharedSymbol))
        m_resetSharedSymbol = n->getBoolean();
    return true;
}

// Decision: a replica shows the same symbol; it makes (or takes, when shared) its own.
VLSResource* VLSSymbolSprite::replicate(VLSResource* target) {
    VLSResource* copy = VLSGraphic::replicate(target ? target : newReplicaTarget());
    if (auto* sprite = dynamic_cast<VLSSymbolSprite*>(copy)) {
        sprite->m_symbolName = m_symbolName;
        sprite->m_symbolArea = m_symbolArea;
        sprite->m_resetSharedSymbol = m_resetSharedSymbol;
    }
    return copy;
}

VLSSymbol* VLSSymbolSprite::getSymbol() {
    if (!m_symbol && !m_symbolFailed) {
        createSymbolWithResourceManager(getResourceManager());
        // A symbol that cannot be made was logged once; later showings do not try again.
        m_symbolFailed = m_symbol == nullptr;
    }
    return m_symbol;
}

// Decision: a symbol that would show itself (the sprite lies inside that symbol, or inside a
// symbol that one shows) is refused with one log line, as is showing deeper than
// kVLSSymbolNestingMax symbols; otherwise each level would read the file again and make a new
// symbol without end, or a shared symbol would become its own descendant.
bool VLSSymbolSprite::showsAnAncestor(VLSResourceManager* manager, VLSSymbol* shared) {
    unsigned depth = 0;
    for (VLSSymbol* outer = getParentSymbol(); outer;) {
        const bool same = outer == shared || (outer->getResourceManager() == manager &&
                                              outer->getName() == m_symbolName);
        const char* reason = nullptr;
        if (same)
            reason = "a symbol that contains this sprite (it would show itself)";
        else if (++depth >= kVLSSymbolNestingMax)
            reason = "symbols nested too deep";
        if (reason) {
            engine::log("%s: resource %ld (%s): symbol \"%s\" (code %u) is %s; it is not shown",
                        VLSResourceGraph::fileOf(getParentSymbol()).c_str(),
                        getIndex() == kNoIndex ? 0L : static_cast<long>(getIndex()) + 1,
                        getClassName().c_str(), m_symbolName.c_str(), kPropertySymbolName, reason);
            return true;
        }
        auto* sprite = dynamic_cast<VLSSymbolSprite*>(outer->getParent());
        outer = sprite ? sprite->getParentSymbol() : nullptr;
    }
    return false;
}

VLSSymbol* VLSSymbolSprite::createSymbolWithResourceManager(VLSResourceManager* manager) {
    if (!manager || m_symbolName.empty())
        return nullptr;
    engine::Ref<VLSSymbol> symbol =
        engine::retainRef(dynamic_cast<VLSSymbol*>(manager->getSharedResource(m_symbolName)));
    if (showsAnAncestor(manager, symbol))
        return nullptr;
    if (symbol) {
        // The shared symbol moves here from the sprite that showed it before.
        if (symbol->getLayer())
            if (engine::Node* root = symbol->getRootNode())
                root->removeFromParent(false);
    } else {
        symbol = engine::adoptRef(manager->newSymbol(m_symbolName.c_str(), false));
        if (!symbol)
            return nullptr;
        if (symbol->isShared())
            manager->addSharedResource(m_symbolName, symbol);
    }
    if (m_symbol && m_symbol != symbol && m_symbol->getParent() == this)
        m_symbol->setParent(nullptr);
    m_symbol = std::move(symbol);
    m_symbol->setParent(this);
    fitSymbol(m_symbol);
    return m_symbol;
}

// The symbol's area fills the sprite: scale = pixels per point x sprite size / area size, and
// the area's origin (pixels, converted to points) moves to the sprite's origin.
// Decision: an area without width or height stands for the symbol's own size in that direction
// (the whole symbol); when that is 0 too, the scale in that direction stays 1.
void VLSSymbolSprite::fitSymbol(VLSSymbol* symbol) {
    VLSPlatform* platform = VLSPlatform::sharedPlatform();
    symbol->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    if (VLSCCSymbolLayer* layer = symbol->getLayer()) {
        layer->setColor(engine::Color3B(0, 0, 0));
        layer->setOpacity(0);
    }
    const float k = platform->getContentScaleFactor();
    const engine::Size symbolPixels = symbol->getSizeInPixels();
    auto fit = [k](float size, float area, float fallback) {
        const float extent = area != 0.0f ? area : fallback;
        return extent != 0.0f ? k * size / extent : 1.0f;
    };
    const engine::Vec2 scale(fit(m_size.width, m_symbolArea.size.width, symbolPixels.width),
                             fit(m_size.height, m_symbolArea.size.height, symbolPixels.height));
    const engine::Vec2 o = platform->convertPointFromPixels(m_symbolArea.origin);
    symbol->setPosition(engine::Vec2(-o.x * scale.x, -o.y * scale.y));
    symbol->setScale(scale);
}

// Symbol sprite node, built once: the container as for sprites; the symbol's root node (which
// builds the symbol's tree) goes into it, taken from wherever it was shown before. The node is
// the root node when sharing the parent's node, else the container.
engine::Node* VLSSymbolSprite::createNode() {
    if (m_node)
        return m_node;
    const bool sharing = sharesParentNode();
    engine::Node* container = contentContainer(sharing);
    engine::Node* root = nullptr;
    if (VLSSymbol* symbol = getSymbol()) {
        symbol->setParent(this);
        root = symbol->getRootNode();
        if (VLSCCSymbolLayer* layer = symbol->getLayer()) {
            layer->setColor(engine::Color3B(0, 0, 0));
            layer->setOpacity(0);
        }
        if (root) {
            if (root->getParent())
                root->removeFromParent(false);
            if (container)
                container->addChild(root);
        }
    }
    engine::Node* node = sharing ? root : container;
    if (node)
        m_node.reset(node);
    return m_node;
}

// Decision: the sprite's own transform is applied even for a shared symbol that keeps its state,
// so the sprite's container stands where the sprite is stored; only the symbol is left alone.
bool VLSSymbolSprite::initNode() {
    VLSSymbol* symbol = getSymbol();
    if (!symbol)
        return false;
    if (!sharesParentNode())
        VLSGraphic::initNode();
    if (symbol->isShared() && !m_resetSharedSymbol)
        return false;
    return symbol->initNode();
}

void VLSSymbolSprite::updateAccOpacity() {
    VLSGraphic::updateAccOpacity();
    if (m_symbol)
        m_symbol->updateAccOpacity();
}

} // namespace vorlen
