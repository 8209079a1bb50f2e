#pragma once

// The CPU renderer: draws images, shapes and triangles into 8-bit RGBA targets with premultiplied
// alpha.
//
// Coordinates. Drawing calls take world coordinates in points with the origin at the bottom left
// and y up, as the scene graph uses them. The current target's projection maps them to pixels:
//     pixel x = world x * content scale,  pixel y (from the top) = target height - world y * scale
// Rows are stored top-down (the first row is the top of the picture), so a target saves to an
// image file without flipping. The scissor box, like GL's, is in target pixels with the origin
// at the bottom left.
//
// Pixels are covered by their centres: a pixel belongs to a shape when its centre (x + 0.5,
// y + 0.5) lies inside, with the top-left rule deciding centres that fall exactly on an edge
// (solid rectangles, triangles). Textured quads are sampled with bilinear filtering through the
// inverse of their transform (pixels outside the image region count as transparent), so the
// edges of a rotated sprite are smoothed over one pixel.
//
// Colour. Images and targets hold premultiplied RGBA. A textured quad's fragment is the image
// sample times its tint and opacity: (r, g, b, a) * (tint.r * o, tint.g * o, tint.b * o, o) with
// tint and opacity in 0..1. The fragment is then combined with the target through the blend
// state, with GL's equation: result = fragment * srcFactor + target * dstFactor, clamped to
// 0..1. Premultiplied OVER (One, OneMinusSrcAlpha) and ADD (One, One) take the compositor's fast
// paths; other blend states are computed per pixel with the same equation.
//
// Targets. The renderer owns one screen target; render textures and transitions bring their own
// targets and push them for the time they draw into them. Pushing saves the scissor state and the
// blend state; popping restores them (the state itself stays in force while the target is
// current, as GL's does). All drawing is single-threaded and deterministic.

#include "engine/base/Affine.h"
#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

union pixman_image;

namespace vorlen::engine {

class Image;

// GL's blend factors.
enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};

// The factors for colour and for alpha, as GL's separate blend function sets them.
struct BlendState {
    BlendFactor srcRgb = BlendFactor::One;
    BlendFactor dstRgb = BlendFactor::OneMinusSrcAlpha;
    BlendFactor srcAlpha = BlendFactor::One;
    BlendFactor dstAlpha = BlendFactor::OneMinusSrcAlpha;

    // The same factors for colour and alpha.
    static constexpr BlendState of(BlendFactor src, BlendFactor dst) {
        return {src, dst, src, dst};
    }
    // Premultiplied "over": the default of every drawing call.
    static constexpr BlendState premultipliedOver() { return {}; }
    // Straight-alpha "over" on a premultiplied target: colour (SrcAlpha, OneMinusSrcAlpha), alpha
    // (One, OneMinusSrcAlpha).
    static constexpr BlendState straightOver() {
        return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendFactor::One,
                BlendFactor::OneMinusSrcAlpha};
    }
    // Additive: (One, One).
    static constexpr BlendState additive() { return of(BlendFactor::One, BlendFactor::One); }
    // Replace: (One, Zero).
    static constexpr BlendState replace() { return of(BlendFactor::One, BlendFactor::Zero); }

    constexpr bool operator==(const BlendState&) const = default;
};

// Premultiplied RGBA pixels, rows top-down, `stride` bytes apart (0 means 4 x width). The
// renderer only reads them during the call that is given them.
struct PixelSource {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;

    bool isValid() const { return pixels && width > 0 && height > 0; }
};

// A rectangle of whole pixels, x and y from the top left of an image.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const PixelRect&) const = default;
};

// The scissor box: target pixels, origin at the bottom left (as GL's).
struct ScissorBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const ScissorBox&) const = default;
};

// How a textured quad is drawn.
struct QuadStyle {
    Color3B tint{255, 255, 255};
    std::uint8_t opacity = 255;
    BlendState blend = BlendState::premultipliedOver();
};

// A vertex of a triangle drawn with per-vertex colour: position (in the space the call names)
// and the fragment colour in 0..1 that the blend state combines with the target.
struct ColorVertex {
    float x = 0.0f;
    float y = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// A drawing target: premultiplied RGBA pixels of a size, rows top-down, and the content scale
// (pixels per point) its projection uses.
class RenderTarget {
public:
    // A transparent target of that pixel size. A size outside 1..kRenderTargetSideMax per side
    // gives an invalid target that draws nothing.
    RenderTarget(int widthInPixels, int heightInPixels, float contentScale = 1.0f);
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    bool isValid() const { return m_image != nullptr; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    float getContentScale() const { return m_contentScale; }
    // The size in points: pixels / content scale.
    Size getSizeInPoints() const;

    std::uint8_t* getPixels() { return m_pixels.data(); }
    const std::uint8_t* getPixels() const { return m_pixels.data(); }
    std::size_t getStride() const { return static_cast<std::size_t>(m_width) * 4; }
    PixelSource asSource() const;

    // Fills every pixel with a straight-alpha colour (premultiplied on the way in), ignoring the
    // scissor box.
    void clear(const Color4F& color);
    // The premultiplied pixel at (x, y), y counted from the top; all zero outside.
    Color4B pixelAt(int x, int yFromTop) const;
    // The same with y counted from the bottom (GL's convention).
    Color4B pixelAtGL(int x, int yFromBottom) const;

    // An autoreleased image holding a copy of the pixels (rows top-down); null when invalid.
    Image* newImage() const;
    // Writes the pixels as a PNG file (the fast form of PngSettings). False, with the message
    // "<path>: <problem>" in *error and the log, on failure.
    bool savePng(const std::string& path, std::string* error = nullptr) const;

    pixman_image* getPixmanImage() const { return m_image; }

private:
    int m_width = 0;
    int m_height = 0;
    float m_contentScale = 1.0f;
    std::vector<std::uint8_t> m_pixels;
    pixman_image* m_image = nullptr;
};

class Renderer {
public:
    // The process-wide renderer (its screen target follows the director's window).
    static Renderer& shared();
    // Destroys the shared renderer; the next shared() creates a fresh one.
    static void purgeShared();

    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // --- Targets ----------------------------------------------------------------------------
    // Makes the screen target that size (pixels) and content scale, keeping it when unchanged.
    // With no target pushed, the screen is the current target.
    void setScreenSize(int widthInPixels, int heightInPixels, float contentScale);
    RenderTarget& getScreen() { return *m_screen; }
    // Makes `target` current until the matching popTarget; saves scissor and blend state. A
    // null target is refused (false).
    bool pushTarget(RenderTarget* target);
    // Restores the previous target and its saved state; false when nothing was pushed.
    bool popTarget();
    RenderTarget& getCurrentTarget();
    std::size_t getPushedTargetCount() const { return m_stack.size(); }
    // World points to current target pixels (rows top-down), see the header comment.
    Affine getProjection();

    // --- State ------------------------------------------------------------------------------
    void setScissorEnabled(bool enabled) { m_scissorEnabled = enabled; }
    bool isScissorEnabled() const { return m_scissorEnabled; }
    // Negative sizes are taken as 0 (nothing passes).
    void setScissorBox(const ScissorBox& box);
    const ScissorBox& getScissorBox() const { return m_scissorBox; }
    // The blend state of triangles drawn through drawTriangles (straight-alpha "over" at start).
    void setBlendState(const BlendState& state) { m_blend = state; }
    const BlendState& getBlendState() const { return m_blend; }

    // --- Drawing ----------------------------------------------------------------------------
    // Fills the whole current target (ignoring the scissor box) with a straight-alpha colour.
    void clear(const Color4F& color);

    // Draws `region` of the image (pixels, from the image's top left) through `regionToWorld`,
    // which maps region coordinates (pixels, x right, y DOWN from the region's top-left corner)
    // to world points. An empty region or an invalid source draws nothing.
    void drawImage(const PixelSource& source, const PixelRect& region, const Affine& regionToWorld,
                   const QuadStyle& style = {});
    // Convenience: draws `region` stretched over `dest` (node points, y up) of a node whose
    // node-to-world transform is given; the region's top edge lands on dest's top edge.
    void drawImageInRect(const PixelSource& source, const PixelRect& region, const Rect& dest,
                         const Affine& nodeToWorld, const QuadStyle& style = {});

    // Fills `rect` (node points) through the node-to-world transform with a premultiplied colour
    // (0..1), combined through `blend`.
    void drawSolidRect(const Rect& rect, const Affine& nodeToWorld, const Color4F& premultiplied,
                       const BlendState& blend = BlendState::premultipliedOver());

    // Triangles with per-vertex colour, every three vertices one triangle (a remainder is
    // ignored), positions in world points mapped through `toWorld` and the projection, the
    // colour interpolated across each triangle. The current blend state applies.
    void drawTriangles(const ColorVertex* vertices, std::size_t count, const Affine& toWorld);
    // The same with positions already in current target pixels (x right, y DOWN) and an
    // explicit blend state: the rasteriser itself.
    void rasterizeTriangles(const ColorVertex* vertices, std::size_t count,
                            const BlendState& blend);

    // Composites a whole target of the same pixel size onto the current one with an opacity,
    // pixel for pixel (premultiplied OVER, the scissor box applies). `mask`, when given, holds
    // one coverage byte per pixel (rows top-down) that multiplies the opacity.
    void compositeTarget(const RenderTarget& source, std::uint8_t opacity,
                         const std::vector<std::uint8_t>* mask = nullptr);

    // --- Screen ----------------------------------------------------------------------------
    // An autoreleased copy of the screen (rows top-down, premultiplied); null before the screen
    // has a size.
    Image* newScreenImage() const;
    // Writes the screen as a PNG file (the fast form of PngSettings).
    bool saveScreenPng(const std::string& path, std::string* error = nullptr) const;

private:
    struct SavedState {
        RenderTarget* target = nullptr;
        bool scissorEnabled = false;
        ScissorBox scissorBox;
        BlendState blend;
    };

    // Pixel rectangle (top-down) that drawing may touch: the target, cut by the scissor box.
    bool drawableBox(int* x0, int* y0, int* x1, int* y1);

    std::unique_ptr<RenderTarget> m_screen;
    std::vector<SavedState> m_stack;
    bool m_scissorEnabled = false;
    ScissorBox m_scissorBox;
    BlendState m_blend = BlendState::straightOver();
};

} // namespace vorlen::engine
