#include "vorlen/graphics/VLSListSymbol.h"

#include "engine/actions/FadeActions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Log.h"
#include "vorlen/actions/VLSCCDelayTime.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSCCListItemsNode.h"
#include "vorlen/graphics/VLSCCSymbolLayer.h"
#include "vorlen/graphics/VLSClipLayer.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <cmath>

namespace vorlen {

VLSListSymbol::VLSListSymbol(VLSCodeDictionary* properties) : VLSSymbol(nullptr) {
    if (properties)
        VLSListSymbol::initWithProperties(properties);
}

VLSListSymbol::~VLSListSymbol() {
    if (VLSClipLayer* items = getItemsLayer()) {
        if (engine::Node* node = items->getNodeIfAny())
            node->stopAllActions(); // the slider's ticks call back into this list
    }
    if (m_scrollBar)
        m_scrollBar->stopAllActions();
}

VLS_DEFINE_CLASS_NAME(VLSListSymbol)

bool VLSListSymbol::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSSymbol::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (VLSNumber* n = properties->numberFor(kPropertyTintOnTouch))
        m_tintOnTouch = n->getBoolean();
    if (VLSNumber* n = properties->numberFor(kPropertyScrollerOffset))
        m_scrollerOffset = n->getFloat();
    if (VLSString* s = properties->stringFor(kPropertyScrollerColor)) {
        const VLSColor4B c = s->getColorValue();
        m_scrollerColor = engine::Color4B(c.r, c.g, c.b, c.a);
    }
    if (VLSNumber* n = properties->numberFor(kPropertyIsVertical))
        m_isVertical = n->getBoolean();
    if (VLSNumber* n = properties->numberFor(kPropertyContentLength))
        m_contentLength = n->getFloat();
    if (VLSNumber* n = properties->numberFor(kPropertyScrollerImageId))
        m_scrollerImageId = VLSNumber::indexWithNumber(n);
    if (VLSNumber* n = properties->numberFor(kPropertyScrollLocation))
        m_scrollLocation = n->getInteger();
    if (VLSNumber* n = properties->numberFor(kPropertyScrollOffset))
        m_scrollOffset = n->getFloat();
    if (VLSNumber* n = properties->numberFor(kPropertyUnused509))
        m_unused509 = n->getInteger();
    if (VLSNumber* n = properties->numberFor(kPropertyMaxSlideSpeed))
        m_maxSlideSpeed = n->getFloat();
    if (!(std::isfinite(m_maxSlideSpeed) && m_maxSlideSpeed >= 0.0f)) {
        engine::log("list %s: max slide speed %g is not a speed; %g is used", getName().c_str(),
                    static_cast<double>(m_maxSlideSpeed),
                    static_cast<double>(kDefaultMaxSlideSpeed));
        m_maxSlideSpeed = kDefaultMaxSlideSpeed;
    }
    if (!std::isfinite(m_scrollOffset))
        m_scrollOffset = 0.0f;
    if (!std::isfinite(m_scrollerOffset))
        m_scrollerOffset = 0.0f;
    return true;
}

VLSClipLayer* VLSListSymbol::getItemsLayer() {
    VLSResourceArray* children = getChildren();
    if (!children || children->count() <= kItemsLayerPosition)
        return nullptr;
    return dynamic_cast<VLSClipLayer*>(children->getResourceAtIndex(kItemsLayerPosition));
}

engine::Rect VLSListSymbol::getItemsLayerBounds() {
    VLSClipLayer* items = getItemsLayer();
    if (!items)
        return {};
    const engine::Vec2 origin = items->getOriginPosition();
    return {origin.x, origin.y, items->getSize().width * items->getScale().x,
            items->getSize().height * items->getScale().y};
}

std::vector<VLSGraphic*> VLSListSymbol::getItems() {
    std::vector<VLSGraphic*> items;
    VLSClipLayer* layer = getItemsLayer();
    VLSResourceArray* children = layer ? layer->getChildren() : nullptr;
    if (!children)
        return items;
    items.reserve(children->count());
    for (unsigned i = 0; i < children->count(); ++i)
        items.push_back(dynamic_cast<VLSGraphic*>(children->getResourceAtIndex(i)));
    return items;
}

std::size_t VLSListSymbol::getItemCount() {
    VLSClipLayer* layer = getItemsLayer();
    VLSResourceArray* children = layer ? layer->getChildren() : nullptr;
    return children ? children->count() : 0;
}

// 1. The items layer gets a node that visits only its visible items, clipping in the list's
//    space; the symbol's nodes; the scroll bar from the scroller image, hidden.
// 2. With R the items layer's bounds, L the content length and o the orientation:
//      o = 2, vertical:   maximum = R.x, minimum = R.x + R.w - L, layer at (maximum, R.y)
//      o = 2, horizontal: maximum = R.y, minimum = R.y - L + R.h, layer at (R.x, maximum)
//      vertical:          maximum = R.y, minimum = R.y + R.h - L, layer at (R.x, minimum)
//      horizontal:        maximum = R.x, minimum = R.x - L + R.w, layer at (R.x, R.y)
//    The content fits when minimum >= maximum. Positions are those of the layer's node (its
//    anchor point's offset added).
engine::Node* VLSListSymbol::createNode() {
    if (m_nodesMade)
        return getLayer();
    m_nodesMade = true;
    VLSClipLayer* items = getItemsLayer();
    const engine::Rect r = getItemsLayerBounds();
    const bool yScroll = m_isVertical != (m_orientation != 0);
    if (!items) {
        engine::log("list %s: its second child is not a clip layer; nothing scrolls",
                    getName().c_str());
    } else if (!items->getNodeIfAny()) {
        // Decision: a clip rect in the layer's own space would move with the items and show
        // them outside the list; the list clips to the items layer's bounds in its own space.
        if (!items->getClipInParentSpace()) {
            items->setClipRect(r);
            items->setClipInParentSpace(true);
        }
        m_itemsClipRect = items->getClipRect();
        VLSCCListItemsNode* node = VLSCCListItemsNode::create(m_itemsClipRect, items);
        if (node) {
            node->setUseParentSpace(true);
            node->setIndexAxisY(yScroll);
            node->retain(); // the graphic takes this reference
            items->setNode(node);
            // The items' nodes go into it.
            items->createNode();
        }
    }
    engine::Node* layer = VLSSymbol::createNode();

    if (m_scrollerImageId != kNoIndex && getResourceManager() && layer) {
        auto* holder =
            dynamic_cast<VLSImageHolder*>(getResourceManager()->getResource(m_scrollerImageId));
        engine::Texture* texture = holder ? holder->getTexture() : nullptr;
        if (engine::Sprite* bar = texture ? engine::Sprite::createWithTexture(texture) : nullptr) {
            m_scrollBar.reset(bar);
            bar->setOpacity(0);
            bar->setAnchorPoint(engine::Vec2());
            layer->addChild(bar, static_cast<int>(getChildren()->count()));
        } else {
            engine::log("list %s: scroller image %u is not an image; no scroll bar",
                        getName().c_str(), m_scrollerImageId + 1);
        }
    }

    float length = m_contentLength;
    if (!(std::isfinite(length) && length > 0.0f)) {
        // Decision: a content length of zero, negative or not a number leaves nothing to scroll;
        // the items stay where they are and still take taps.
        engine::log("list %s: content length %g; the items do not scroll", getName().c_str(),
                    static_cast<double>(length));
        length = 0.0f;
        m_contentLength = 0.0f;
    }
    engine::Vec2 position{r.origin.x, r.origin.y};
    if (m_orientation == 2 && m_isVertical) {
        m_maximumPosition = r.origin.x;
        m_minimumPosition = r.origin.x + r.size.width - length;
        position = {m_maximumPosition, r.origin.y};
    } else if (m_orientation == 2) {
        m_maximumPosition = r.origin.y;
        m_minimumPosition = r.origin.y - length + r.size.height;
        position = {r.origin.x, m_maximumPosition};
    } else if (m_isVertical) {
        m_maximumPosition = r.origin.y;
        m_minimumPosition = r.origin.y + r.size.height - length;
        position = {r.origin.x, m_minimumPosition};
    } else {
        m_maximumPosition = r.origin.x;
        m_minimumPosition = r.origin.x - length + r.size.width;
    }
    if (length == 0.0f) {
        // Nothing to scroll: the items layer stays where the project put it.
        position = {r.origin.x, r.origin.y};
        m_maximumPosition = yScroll ? r.origin.y : r.origin.x;
        m_minimumPosition = m_maximumPosition;
    }
    m_contentFits = m_minimumPosition >= m_maximumPosition;
    if (items) {
        const engine::Vec2 anchorOffset = items->getPosition() - items->getOriginPosition();
        const float along = yScroll ? anchorOffset.y : anchorOffset.x;
        m_minimumPosition += along;
        m_maximumPosition += along;
        items->setPosition(position + anchorOffset);
    }
    return layer;
}

void VLSListSymbol::updateScroll(float dt) {
    (void)dt;
}

void VLSListSymbol::setSelectedItem(VLSGraphic* item) {
    if (item == m_touchBeganGraphic)
        return;
    if (m_tintOnTouch) {
        // Decision: the item's nodes get back the colours they had, not plain white, so a
        // coloured label keeps its colour once it has been touched.
        for (const auto& [node, colour] : m_untintedColours)
            node->setColor(colour);
        m_untintedColours.clear();
        // The item's node and the nodes directly below it (its sprite or label).
        if (engine::Node* node = item ? item->getNodeIfAny() : nullptr) {
            m_untintedColours.emplace_back(engine::retainRef(node), node->getColor());
            for (const engine::Ref<engine::Node>& child : node->getChildren())
                m_untintedColours.emplace_back(child, child->getColor());
            for (const auto& [tinted, colour] : m_untintedColours)
                tinted->setColor(kTouchedTint);
        }
    }
    m_touchBeganGraphic = item;
}

void VLSListSymbol::showScrollBar() {
    if (m_scrollBar && m_scrollBar->getOpacity() < kScrollBarOpacity) {
        m_scrollBar->stopAllActions();
        m_scrollBar->setOpacity(kScrollBarOpacity);
    }
}

engine::FiniteTimeAction* VLSListSymbol::fadeOutAction(float delay, float duration) {
    return VLSCCSequence::createWithTwoActions(VLSCCDelayTime::create(delay),
                                               engine::FadeTo::create(duration, 0));
}

} // namespace vorlen
