#pragma once

// A node that owns a drawing target of a size: nodes are drawn into it between begin() and
// end(), and it shows its pixels as a quad of its content size, tinted by its colour and opacity
// like a sprite.
//
// Decisions:
//  - Sizes are in points; the target has width and height x the content scale factor pixels
//    (each truncated to an integer, at least 1).
//  - The node is anchored at its centre (0.5, 0.5) and its content size is the given size.
//  - begin() makes the texture the current target of the shared renderer until end(); the
//    projection is the texture's own (points of the texture, origin at its bottom left). begin
//    and end nest; an end() without begin() does nothing.
//  - The pixels start transparent; clear() fills them with a straight-alpha colour.
//  - saveToFile writes PNG; a name ending in another image extension (.jpg, .jpeg, .tif, .tiff)
//    is refused with an error rather than written in a format its name does not announce.

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace vorlen::engine {

class Image;

class RenderTexture : public Node {
public:
    // An autoreleased render texture of that size in points; null when the size is outside the
    // limits.
    static RenderTexture* create(float widthInPoints, float heightInPoints);
    RenderTexture();
    ~RenderTexture() override;
    virtual bool initWithSize(float widthInPoints, float heightInPoints);

    RenderTarget* getTarget() const { return m_target.get(); }
    int getPixelWidth() const;
    int getPixelHeight() const;

    // Starts drawing into the texture (see above).
    void begin();
    // begin() after clearing with the colour.
    void beginWithClear(const Color4F& color);
    void end();
    bool isDrawing() const { return m_beginCount > 0; }
    // Fills the texture with a straight-alpha colour (works inside and outside begin/end).
    void clear(const Color4F& color);
    // Draws a node tree into the texture: begin, visit with the node's parent-to-world transform
    // (identity for a root), end.
    void drawNode(Node* node);

    // An autoreleased image of the texture's pixels (rows top-down, premultiplied).
    Image* newImage() const;
    // Writes the pixels as a PNG file. False with "<path>: <problem>" in *error and the log.
    bool saveToFile(const std::string& path, std::string* error = nullptr) const;

    void draw(Renderer* renderer, const Affine& nodeToWorld) override;

private:
    std::unique_ptr<RenderTarget> m_target;
    int m_beginCount = 0;
};

} // namespace vorlen::engine
