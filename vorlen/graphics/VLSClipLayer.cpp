/*
 * Stores a clip rect and a flag on top of the group's state and hands both to the clipping node
 * that draws the subtree. They come from the properties or the setters, and a replica gets its own
 * copy. The setters change only the stored values; initNode is what carries a later change into
 * the node.
 */
#include "vorlen/graphics/VLSClipLayer.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSCCClipedNode.h"

namespace vorlen {

VLSClipLayer::VLSClipLayer(VLSCodeDictionary* properties) : VLSGraphicGroup(nullptr) {
    if (properties)
        VLSClipLayer::initWithProperties(properties);
}

VLSClipLayer::~VLSClipLayer() = default;

VLS_DEFINE_CLASS_NAME(VLSClipLayer)

bool VLSClipLayer::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSGraphicGroup::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (auto* s = properties->stringFor(kPropertyClipRect)) {
        const VLSRect r = s->getRectValue();
        m_clipRect = {r.origin.x, r.origin.y, r.size.width, r.size.height};
    } else {
        // Taken from the size as it stands after the group's init; a later size change does not
        // update it. A 200 x 100 layer gets (0, 0, 200, 100).
        m_clipRect = {0.0f, 0.0f, m_size.width, m_size.height};
    }
    if (auto* n = properties->numberFor(kPropertyClipInParentSpace))
        m_clipInParentSpace = n->getBoolean();
    return true;
}

VLSResource* VLSClipLayer::replicate(VLSResource* target) {
    VLSResource* copy = VLSGraphicGroup::replicate(target ? target : newReplicaTarget());
    // A replica clips like its original; without the rect it would clip everything away.
    if (auto* layer = dynamic_cast<VLSClipLayer*>(copy)) {
        layer->m_clipRect = m_clipRect;
        layer->m_clipInParentSpace = m_clipInParentSpace;
    }
    return copy;
}

engine::Node* VLSClipLayer::createNode() {
    // Set before the group's createNode runs, and only when missing, so repeated calls keep the
    // same node.
    if (!m_node)
        m_node.reset(VLSCCClipedNode::create(m_clipRect, this));
    return VLSGraphicGroup::createNode();
}

bool VLSClipLayer::initNode() {
    const bool done = VLSGraphicGroup::initNode();
    // The rect is copied again because a setter may have changed it since createNode; the flag is
    // first passed here.
    if (auto* node = dynamic_cast<VLSCCClipedNode*>(m_node.get())) {
        node->setClipRect(m_clipRect);
        node->setUseParentSpace(m_clipInParentSpace);
    }
    return done;
}

} // namespace vorlen
