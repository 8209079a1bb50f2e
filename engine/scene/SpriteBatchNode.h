#pragma once

// A sprite batch node: a node whose children are sprites sharing one texture (the frames of a
// sheet). It draws nothing of its own; its children draw in the usual order.
//
// Only sprites may be children; other nodes are refused (logged, false). A sprite whose texture
// is not the batch's is accepted and drawn with its own texture: the sheet's picture may have
// been loaded twice (once by whoever holds the sheet, once by the frame cache), and both show the
// same pixels. The capacity is the number of children the batch expects; more are accepted and
// the capacity grows.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <string>

namespace vorlen::engine {

class Texture;

class SpriteBatchNode : public Node {
public:
    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;

    // Autoreleased; null without a texture.
    static SpriteBatchNode* create(Texture* texture, std::size_t capacity = 0);
    // Through the shared texture cache; null (logged) when the picture cannot be loaded.
    static SpriteBatchNode* create(const std::string& imagePath, std::size_t capacity = 0);
    bool initWithTexture(Texture* texture, std::size_t capacity);

    Texture* getTexture() const { return m_texture.get(); }
    void setTexture(Texture* texture);
    std::size_t getCapacity() const { return m_capacity; }

    using Node::addChild;
    bool addChild(Node* child, int z) override;

private:
    Ref<Texture> m_texture;
    std::size_t m_capacity = 0;
};

} // namespace vorlen::engine
