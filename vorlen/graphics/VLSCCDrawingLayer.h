#pragma once

// The node of a drawing layer: a board of a size with a background sprite and, once the first
// stroke begins, a render texture into which smoothed strokes are drawn.
//
// Strokes. startLine, movePoint and endLine add raw points (each with the pen width of the
// moment). Every draw pass (each time the node is visited, and from startLine and endLine) turns
// the raw points gathered since the last pass into a quadratic curve through their midpoints,
// sampled densely, and renders every sample as a round half-cap facing the way the curve goes,
// with a feathered rim whose alpha falls to 0 (the anti-aliased edge); the chain of overlapping
// caps is the stroke. A line's first point also leaves a round dot, so a tap shows one.
//
// Coordinates are the node's own points: (0, 0) is the board's bottom-left corner. The
// background sprite and the render texture are centred on the board and cover it.
//
// Drawing goes through the GL calls of the engine's shim: the position-colour program, vertices
// of 28 bytes (x, y, z, r, g, b, a), blending source alpha / one minus source alpha for colour
// and one / one minus source alpha for alpha; the scissor test is off while drawing into the
// texture, so a clipping parent does not cut the strokes kept on the board.

#include "engine/base/Affine.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "vorlen/graphics/VLSCCNode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlen {

namespace engine {
class Renderer;
class RenderTexture;
class Sprite;
} // namespace engine

class VLSGraphic;

class VLSCCDrawingLayer : public VLSCCNode {
public:
    // One input or smoothed point: where, how wide, and whether it starts a line.
    struct LinePoint {
        engine::Vec2 pos;
        float width = 0.0f;
        bool startsLine = false;
    };
    // The vertex layout handed to the GL shim: position (3 floats), colour (4 floats).
    struct LineVertex {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };
    static_assert(sizeof(LineVertex) == 28, "the position-colour layout is 28 bytes");

    // Slices of a cap, the angle each advances, and the vertices a cap is drawn with.
    static constexpr int kCapSlices = 64;
    static constexpr double kCapSliceAngle = 0.049866550056980846;
    static constexpr std::size_t kCapVertexCount = 576;
    // Smoothed samples per curve piece: half the length between its midpoints, within these.
    static constexpr int kSegmentSamplesMin = 32;
    static constexpr int kSegmentSamplesMax = 128;

    // A new canvas (autoreleased) with that background colour (components 0..1), board size in
    // points and stored initial pen width, owned by the graphic (not retained). Null when the
    // background cannot be made.
    static VLSCCDrawingLayer* create(const engine::Color4F& background, const engine::Size& size,
                                     std::int32_t initialPenWidth, VLSGraphic* owner);
    VLSCCDrawingLayer() = default;
    // Removes the textures this canvas put into the texture cache.
    ~VLSCCDrawingLayer() override;

    bool initWithCanvas(const engine::Color4F& background, const engine::Size& size,
                        std::int32_t initialPenWidth);

    // Strokes (see the class comment). endLine does not use its point.
    void startLine(const engine::Vec2& point);
    void movePoint(const engine::Vec2& point);
    void endLine(const engine::Vec2& point);
    // Clears the board: every child goes, the textures this canvas cached are removed, the
    // background sprite comes back and the render texture is released (the next stroke makes a
    // new one). Raw points are dropped and no line is in progress.
    void resetTexture();

    // Turns the raw points into smoothed points appended to out, keeping the last two raw points
    // as the context of the next pass. Nothing with fewer than three raw points.
    void calculateSmoothLinePoints(std::vector<LinePoint>& out);

    // The draw pass, then the usual visit (the children show the board).
    void visit(engine::Renderer* renderer, const engine::Affine& parentToWorld) override;

    const engine::Color4F& getPenColor() const { return m_penColor; }
    void setPenColor(const engine::Color4F& color) { m_penColor = color; }
    float getPenWidth() const { return m_penWidth; }
    void setPenWidth(float width) { m_penWidth = width; }
    const engine::Color4F& getBackgroundColor() const { return m_backgroundColor; }
    const engine::Size& getCanvasSize() const { return m_canvasSize; }
    std::int32_t getInitialPenWidth() const { return m_initialPenWidth; }
    float getFeatherWidth() const { return m_featherWidth; }
    bool isLineInProgress() const { return m_lineInProgress; }
    const std::vector<LinePoint>& getRawPoints() const { return m_rawPoints; }
    engine::RenderTexture* getRenderTexture() const { return m_renderTexture.get(); }
    engine::Sprite* getBackgroundSprite() const { return m_backgroundSprite.get(); }
    const std::vector<std::string>& getTextureNames() const { return m_textureNames; }

private:
    void addPoint(const engine::Vec2& point, bool startsLine);
    // Renders the pending strokes into the render texture (when there is one).
    void drawPass();
    void drawLines(const std::vector<LinePoint>& points);
    void fillLineEndPointAt(const engine::Vec2& centre, const engine::Vec2& direction,
                            float radius);

    engine::Color4F m_penColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_penWidth = 5.0f;
    engine::Color4F m_backgroundColor;
    engine::Size m_canvasSize;
    std::int32_t m_initialPenWidth = 0;
    std::vector<LinePoint> m_rawPoints;
    std::vector<LinePoint> m_endCapPoints;
    float m_featherWidth = 5.0f;
    bool m_lineInProgress = false;
    engine::Ref<engine::RenderTexture> m_renderTexture;
    engine::Ref<engine::Sprite> m_backgroundSprite;
    std::vector<std::string> m_textureNames;
    // The smoothed points and the cap vertices of a pass, kept so passes do not allocate.
    std::vector<LinePoint> m_smoothed;
    std::vector<LineVertex> m_capVertices;
};

} // namespace vorlen
