#pragma once

// A sprite frame: a part of a texture that a sprite shows, as sprite sheets describe it.
//
// All values are kept in pixels of the texture, as sheets give them; the point forms divide by
// the director's content scale factor.
//   rect          the frame's place in the texture: origin from the texture's top-left corner
//                 (x right, y down), size as the frame appears on screen (width, height);
//   rotated       the frame is stored turned 90° clockwise, so in the texture it covers
//                 (x, y, height, width);
//   original size the size of the picture before transparent borders were trimmed away; a
//                 sprite showing the frame has this as its content size;
//   offset        where the trimmed rectangle's centre lies relative to the original picture's
//                 centre (x right, y up).
// An untrimmed frame has offset (0, 0) and original size = rect size.

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"

namespace vorlen::engine {

class Texture;

class SpriteFrame : public Object {
public:
    SpriteFrame() = default;
    SpriteFrame(const SpriteFrame&) = delete;
    SpriteFrame& operator=(const SpriteFrame&) = delete;
    ~SpriteFrame() override;

    // Autoreleased frames; null without a texture or with a negative size. The short form is an
    // untrimmed, unrotated frame.
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels);
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated,
                               const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    bool init(Texture* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
              const Size& originalSizeInPixels);

    Texture* getTexture() const { return m_texture.get(); }
    const Rect& getRectInPixels() const { return m_rectInPixels; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffsetInPixels() const { return m_offsetInPixels; }
    const Size& getOriginalSizeInPixels() const { return m_originalSizeInPixels; }

    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;

    // Same texture, rectangle, rotation, offset and original size.
    bool isEqual(const SpriteFrame& other) const;

private:
    Ref<Texture> m_texture;
    Rect m_rectInPixels;
    bool m_rotated = false;
    Vec2 m_offsetInPixels;
    Size m_originalSizeInPixels;
};

} // namespace vorlen::engine
