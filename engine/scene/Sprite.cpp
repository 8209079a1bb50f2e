/*
 * Keeps a sprite's texture, rectangle and placement in points and turns them into a pixel region
 * plus a transform when it is drawn. Setters that take a rectangle or a frame end in
 * setTextureRectInternal, which updates rectangle, rotation, offset and content size together.
 * getQuad reads that state, and draw passes the result to the renderer. Point values are copied
 * from a frame when it is set, so a later change of the content scale factor does not alter them
 * until a frame or rectangle is set again.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/system/Log.h"

#include <cmath>

namespace vorlen::engine {

namespace {
float contentScale() {
    return Director::shared().getContentScaleFactor();
}

// Rounds to the nearest whole pixel, halves away from zero: 10.25 points at scale 2 give 20.5,
// hence 21.
int toPixels(float points, float scale) {
    return static_cast<int>(std::lround(points * scale));
}
} // namespace

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>([](Sprite& s) { return s.init(); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture)
        return create();
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    return makeAutoreleased<Sprite>(
        [&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeAutoreleased<Sprite>([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
    if (!frame) {
        log("sprite frame \"%s\" is not in the frame cache", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite* Sprite::create(const std::string& imagePath) {
    Texture* texture = TextureCache::shared().addImage(imagePath);
    // Without this test a failed load would reach createWithTexture as null and come back as an
    // empty sprite instead of null.
    if (!texture)
        return nullptr;
    return createWithTexture(texture);
}

bool Sprite::init() {
    if (!Node::init())
        return false;
    m_anchorPoint = Vec2(0.5f, 0.5f);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture || !init())
        return false;
    // The order matters for an empty rectangle: setTexture on a fresh sprite selects the whole
    // texture, and the requested rectangle then replaces that. The other way round, a 0 by 0
    // request would be overwritten.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init())
        return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    if (texture == m_texture)
        return;
    // Taken before the reset, because afterwards m_texture no longer tells whether the sprite was
    // empty.
    const bool wasEmpty = !m_texture && m_rect.size == Size();
    m_texture.reset(texture);
    if (texture && wasEmpty)
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    setTextureRectInternal(rect, rotated, untrimmedSize, Vec2());
}

void Sprite::setTextureRectInternal(const Rect& rect, bool rotated, const Size& untrimmedSize,
                                    const Vec2& frameOffset) {
    // Example: a 60 x 40 rectangle in a 100 x 100 box with frame offset (5, 0) is placed at (20 +
    // 5, 30 + 0) = (25, 30).
    m_rect = rect;
    m_rectRotated = rotated;
    // The picture sits centred in the untrimmed box, moved by the frame's offset.
    m_offsetPosition = Vec2((untrimmedSize.width - rect.size.width) * 0.5f + frameOffset.x,
                            (untrimmedSize.height - rect.size.height) * 0.5f + frameOffset.y);
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    m_spriteFrame.reset(frame);
    setTexture(frame->getTexture());
    setTextureRectInternal(frame->getRect(), frame->isRotated(), frame->getOriginalSize(),
                           frame->getOffset());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame || !m_spriteFrame)
        return false;
    // A different frame object with equal values passes; the sprite's own state is compared next,
    // since setTexture and setTextureRect leave m_spriteFrame in place.
    if (frame != m_spriteFrame && !frame->isEqual(*m_spriteFrame))
        return false;
    // The sprite still shows what its frame describes (no other rectangle set since).
    return m_texture == frame->getTexture() && m_rect == frame->getRect() &&
           m_rectRotated == frame->isRotated();
}

Object* Sprite::getDisplayedFrame() const {
    if (m_spriteFrame && isFrameDisplayed(m_spriteFrame))
        return m_spriteFrame;
    if (!m_texture)
        return nullptr;
    // A frame describing the current rectangle, so an animation can come back to it.
    const float k = contentScale();
    // Undoes the centring of setTextureRectInternal: offset position (25, 30) minus centred (20,
    // 30) gives back the frame offset (5, 0). All values are then multiplied by k, because
    // SpriteFrame::create takes pixels.
    const Vec2 centred((m_contentSize.width - m_rect.size.width) * 0.5f,
                       (m_contentSize.height - m_rect.size.height) * 0.5f);
    return SpriteFrame::create(m_texture, Rect(m_rect.origin * k, m_rect.size * k), m_rectRotated,
                               (m_offsetPosition - centred) * k, m_contentSize * k);
}

void Sprite::setDisplayedFrame(Object* frame) {
    if (auto* spriteFrame = dynamic_cast<SpriteFrame*>(frame))
        setSpriteFrame(spriteFrame);
}

bool Sprite::getQuad(Quad* quad) const {
    if (!m_texture || m_rect.size.width <= 0.0f || m_rect.size.height <= 0.0f)
        return false;
    const float k = contentScale();
    const int x = toPixels(m_rect.origin.x, k);
    const int y = toPixels(m_rect.origin.y, k);
    const int w = toPixels(m_rect.size.width, k);
    const int h = toPixels(m_rect.size.height, k);
    // A tiny rectangle can round to nothing (0.2 points at scale 2 is 0.4, so 0), and w and h are
    // divisors below.
    if (w <= 0 || h <= 0)
        return false;
    const float qx = m_offsetPosition.x;
    const float qy = m_offsetPosition.y;
    // The box keeps its exact point size while the region is snapped, so the scale absorbs the
    // rounding: 10.25 points over 21 pixels.
    const float qw = m_rect.size.width;
    const float qh = m_rect.size.height;
    Affine toNode;
    if (!m_rectRotated) {
        // Region (u right, v down) onto the box: top edge of the region on the box's top edge.
        quad->region = {x, y, w, h};
        toNode = {qw / static_cast<float>(w), 0.0f, 0.0f, -qh / static_cast<float>(h), qx, qy + qh};
    } else {
        // Stored turned clockwise: the region is h wide and w high; its top-left corner holds
        // the picture's lower-left corner, its u axis runs up the picture, its v axis right.
        quad->region = {x, y, h, w};
        toNode = {0.0f, qh / static_cast<float>(h), qw / static_cast<float>(w), 0.0f, qx, qy};
    }
    // Mirrors in node space, after the region has been placed: x becomes width - x, so in a
    // content width of 100 a box from 25 to 85 ends up from 15 to 75.
    if (m_flippedX || m_flippedY) {
        Affine mirror;
        if (m_flippedX) {
            mirror.a = -1.0f;
            mirror.tx = m_contentSize.width;
        }
        if (m_flippedY) {
            mirror.d = -1.0f;
            mirror.ty = m_contentSize.height;
        }
        toNode = Affine::concat(toNode, mirror);
    }
    quad->regionToNode = toNode;
    return true;
}

void Sprite::draw(Renderer* renderer, const Affine& nodeToWorld) {
    Quad quad;
    // A true result also guarantees a texture, which the drawImage call relies on.
    if (!renderer || !getQuad(&quad))
        return;
    QuadStyle style;
    style.tint = m_color;
    style.opacity = m_opacity;
    style.blend = m_blend;
    renderer->drawImage(m_texture->getPixelSource(), quad.region,
                        Affine::concat(quad.regionToNode, nodeToWorld), style);
}

} // namespace vorlen::engine
