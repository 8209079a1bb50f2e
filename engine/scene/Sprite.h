#pragma once

// A sprite: a node that shows a rectangle of a texture (or nothing: an empty sprite).
//
// Texture rectangle. In points of the texture, origin at the texture's top-left corner (x right,
// y down), size as the picture appears on screen. It is snapped to whole texture pixels when
// drawn. A rotated rectangle is stored turned 90° clockwise in the texture (see SpriteFrame).
//
// Content size. The picture's untrimmed size: the rectangle's size for a plain rectangle, the
// frame's original size for a sprite frame. A trimmed frame is drawn at its offset inside that
// box, so frames of one animation stay aligned. An empty sprite has content size (0, 0).
//
// Drawing. The picture fills its box in node space: the box's lower-left corner is
// getOffsetPosition(), its size the rectangle's. Flipping mirrors the picture (and the box) about
// the middle of the content size. The node's colour tints the picture and its opacity fades it
// (nothing cascades from parents); the blend state says how it combines with what is below
// (premultiplied "over" by default).

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameDisplay.h"
#include "engine/scene/Node.h"

#include <string>

namespace vorlen::engine {

class SpriteFrame;
class Texture;

class Sprite : public Node, public FrameDisplay {
public:
    Sprite() = default;
    ~Sprite() override;

    // Autoreleased sprites.
    // An empty sprite: no texture, content size (0, 0).
    static Sprite* create();
    // The whole texture; a null texture gives an empty sprite.
    static Sprite* createWithTexture(Texture* texture);
    // A rectangle of the texture (points); null without a texture.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    // Shows the frame; null without a frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Shows the frame of that name in the shared sprite-frame cache; null (logged) when the
    // cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // The whole picture of an image file, through the shared texture cache; null (logged) when
    // it cannot be loaded.
    static Sprite* create(const std::string& imagePath);

    bool init() override;
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // --- Texture and rectangle ----------------------------------------------------------------
    // Shows another texture, keeping the rectangle; an empty sprite (no texture, empty
    // rectangle) given a texture shows the whole of it. Null makes the sprite draw nothing.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture.get(); }

    // Sets the rectangle and makes its size the content size.
    void setTextureRect(const Rect& rect);
    // Sets the rectangle, its rotation and the untrimmed size (the content size); the picture is
    // centred in it.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // Lower-left corner of the drawn box in node space, before flipping.
    const Vec2& getOffsetPosition() const { return m_offsetPosition; }

    // --- Frames
    // ----------------------------------------------------------------------------------- Shows the
    // frame: its texture, rectangle, rotation, offset and original size (the content size). A null
    // frame changes nothing.
    void setSpriteFrame(SpriteFrame* frame);
    // The frame last set (retained); null for a sprite made from a texture.
    SpriteFrame* getSpriteFrame() const { return m_spriteFrame.get(); }
    // True when the sprite shows that frame: the very frame, or an equal one (same texture,
    // rectangle, rotation, offset, original size) that it shows now.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // Frame animation: the frame shown now (for a sprite made from a texture, a new frame that
    // describes what it shows; null for an empty sprite), and showing a frame. Objects that are
    // not sprite frames are ignored.
    Object* getDisplayedFrame() const override;
    void setDisplayedFrame(Object* frame) override;

    // --- Look -----------------------------------------------------------------------------------
    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }
    void setBlendState(const BlendState& blend) { m_blend = blend; }
    const BlendState& getBlendState() const { return m_blend; }

    // --- Geometry -----------------------------------------------------------------------------
    // What draw() hands the renderer: the texture region (whole pixels from the texture's top
    // left) and the transform from region coordinates (pixels, x right, y down from the region's
    // top-left corner) into node space.
    struct Quad {
        PixelRect region;
        Affine regionToNode;
    };
    // False when there is nothing to draw (no texture, an empty rectangle or region).
    bool getQuad(Quad* quad) const;

    void draw(Renderer* renderer, const Affine& nodeToWorld) override;

private:
    void setTextureRectInternal(const Rect& rect, bool rotated, const Size& untrimmedSize,
                                const Vec2& frameOffset);

    Ref<Texture> m_texture;
    Ref<SpriteFrame> m_spriteFrame;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_offsetPosition;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendState m_blend = BlendState::premultipliedOver();
};

} // namespace vorlen::engine
