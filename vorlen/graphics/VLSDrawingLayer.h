#pragma once

// A graphic group the reader paints on with the finger. Its node is a VLSCCDrawingLayer (the
// canvas: background and strokes); drawing actions on the layer's touch linkers begin, continue
// and end strokes and clear the board, pen change actions set the pen's colour and width. Every
// showing of the page starts with an empty board.
//
// Bad input: a pen width outside kVLSPenWidthMin .. kVLSPenWidthMax is clamped to it (one log
// line), one that is not a number is ignored (one log line); a stroke point that is not a number
// is dropped and one far beyond the board is clamped to kVLSDrawingPointReach board sizes past
// its edge (one log line per stroke).
//
// Properties (after those of VLSGraphicGroup): 401 background colour (colour string; default
// opaque white), 402 initial pen width (integer, kept by the canvas, not used for drawing), 403
// follow held graphic (strokes follow the graphic that holds the touch instead of the touch).

#include "engine/base/Geometry.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSGeometry.h"
#include "vorlen/graphics/VLSGraphicGroup.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSCCDrawingLayer;
class VLSCodeDictionary;
class VLSResource;

class VLSDrawingLayer : public VLSGraphicGroup {
public:
    static constexpr std::uint32_t kPropertyBackgroundColor = 401;
    static constexpr std::uint32_t kPropertyInitialPenWidth = 402;
    static constexpr std::uint32_t kPropertyFollowHeldGraphic = 403;

    explicit VLSDrawingLayer(VLSCodeDictionary* properties = nullptr);
    ~VLSDrawingLayer() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The group's replica plus background colour, initial pen width and follow flag.
    VLSResource* replicate(VLSResource* target) override;
    // Once, the canvas: background colour (bytes / 255), the board the size of the layer (in
    // points, unscaled), the initial pen width, this layer as owner; then the group's node tree.
    engine::Node* createNode() override;
    // The group's initNode, then the board is cleared.
    bool initNode() override;

    // Strokes in the canvas's space (the layer's node space).
    virtual void beginDrawing(const engine::Vec2& point);
    virtual void drag(const engine::Vec2& point);
    virtual void endDrawing(const engine::Vec2& point);
    // Nothing: the board keeps no history.
    virtual void undoDrawing();
    virtual void redoDrawing();
    // The canvas (the node, created when missing); null when it could not be made.
    virtual VLSCCDrawingLayer* getCCDrawingLayer();

    // Clears the board, keeping the background.
    void resetBoard();
    // The canvas's pen width truncated to an integer (0 without a canvas).
    int getPenWidth();
    // The canvas's pen width for new points; see the class comment for bad widths.
    void setPenWidth(float width);
    // The canvas's pen colour, each component x 255 truncated.
    VLSColor4B getPenColor();
    void setPenColor(const VLSColor4B& color);

    const VLSColor4B& getBackgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const VLSColor4B& color) { m_backgroundColor = color; }
    std::int32_t getInitialPenWidth() const { return m_initialPenWidth; }
    void setInitialPenWidth(std::int32_t width) { m_initialPenWidth = width; }
    bool getFollowHeldGraphic() const { return m_followHeldGraphic; }
    void setFollowHeldGraphic(bool on) { m_followHeldGraphic = on; }

private:
    // The point as the canvas takes it: false (dropped) when it is not a number; clamped when
    // far beyond the board. Logs once per stroke.
    bool acceptPoint(engine::Vec2& point);
    // One log line naming the layer's file and resource.
    void logProblem(const std::string& problem);

    VLSColor4B m_backgroundColor{255, 255, 255, 255};
    std::int32_t m_initialPenWidth = 0;
    bool m_followHeldGraphic = false;
    // A far or broken point of the current stroke was already logged.
    bool m_strokeLogged = false;
};

} // namespace vorlen
