/*
 * Stores one sheet frame in texture pixels and converts to points on request. The content scale
 * factor is read at each conversion, so the same frame gives different point values after the
 * factor changes, while isEqual compares the stored pixels and is unaffected by it.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Director.h"
#include "engine/scene/Texture.h"

namespace vorlen::engine {

namespace {
float contentScale() {
    return Director::shared().getContentScaleFactor();
}
} // namespace

SpriteFrame::~SpriteFrame() = default;

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels) {
    return create(texture, rectInPixels, false, {}, rectInPixels.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    return makeAutoreleased<SpriteFrame>([&](SpriteFrame& f) {
        return f.init(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    });
}

bool SpriteFrame::init(Texture* texture, const Rect& rectInPixels, bool rotated,
                       const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    // All checks come before the first assignment, so a refused call leaves the frame as it was.
    // Zero sizes are accepted.
    if (!texture || rectInPixels.size.width < 0.0f || rectInPixels.size.height < 0.0f ||
        originalSizeInPixels.width < 0.0f || originalSizeInPixels.height < 0.0f)
        return false;
    m_texture.reset(texture);
    m_rectInPixels = rectInPixels;
    m_rotated = rotated;
    m_offsetInPixels = offsetInPixels;
    m_originalSizeInPixels = originalSizeInPixels;
    return true;
}

Rect SpriteFrame::getRect() const {
    // Example: at scale 2 a pixel rectangle at (10, 20) of size 60 x 40 becomes (5, 10) of size 30
    // x 20.
    const float k = contentScale();
    return {m_rectInPixels.origin / k, m_rectInPixels.size / k};
}

Vec2 SpriteFrame::getOffset() const {
    return m_offsetInPixels / contentScale();
}

Size SpriteFrame::getOriginalSize() const {
    return m_originalSizeInPixels / contentScale();
}

bool SpriteFrame::isEqual(const SpriteFrame& other) const {
    // Textures are compared as objects, so the same picture loaded into two textures gives unequal
    // frames.
    return m_texture == other.m_texture && m_rectInPixels == other.m_rectInPixels &&
           m_rotated == other.m_rotated && m_offsetInPixels == other.m_offsetInPixels &&
           m_originalSizeInPixels == other.m_originalSizeInPixels;
}

} // namespace vorlen::engine
