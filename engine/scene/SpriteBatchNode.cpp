/*
 * Holds the texture shared by a batch of sprites and filters what may be added as a child.
 * Ordering and ownership of children are left to Node; only the type check and the capacity count
 * are added here.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/system/Log.h"

namespace vorlen::engine {

SpriteBatchNode::~SpriteBatchNode() = default;

SpriteBatchNode* SpriteBatchNode::create(Texture* texture, std::size_t capacity) {
    return makeAutoreleased<SpriteBatchNode>(
        [&](SpriteBatchNode& b) { return b.initWithTexture(texture, capacity); });
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& imagePath, std::size_t capacity) {
    Texture* texture = TextureCache::shared().addImage(imagePath);
    return texture ? create(texture, capacity) : nullptr;
}

bool SpriteBatchNode::initWithTexture(Texture* texture, std::size_t capacity) {
    if (!texture || !init())
        return false;
    m_texture.reset(texture);
    m_capacity = capacity;
    return true;
}

void SpriteBatchNode::setTexture(Texture* texture) {
    if (texture)
        m_texture.reset(texture);
}

bool SpriteBatchNode::addChild(Node* child, int z) {
    // A null child passes this test and is left to Node::addChild to judge.
    if (child && !dynamic_cast<Sprite*>(child)) {
        log("SpriteBatchNode::addChild: only sprites can be children of a batch");
        return false;
    }
    if (!Node::addChild(child, z))
        return false;
    // Runs only after a successful add: with capacity 2, the third child raises it to 3.
    if (getChildrenCount() > m_capacity)
        m_capacity = getChildrenCount();
    return true;
}

} // namespace vorlen::engine
