#pragma once

// An instant call that drives its target drawing layer: begins, continues or ends a stroke at
// the point of the current touch (in the layer's node space), or clears the board. Placed on
// the layer's touch linkers: begin on touch began, drag on touch moved, end on touch ended.
// When the layer follows the held graphic and its symbol holds another graphic, the point is
// that graphic's position instead, mapped into the layer's node space.
//
// Properties (after those of VLSInstantCallAction): 401 command (0 begin drawing, 1 drag, 2 end
// drawing, 3 reset board, 4 undo, 5 redo; 4, 5 and other values change nothing).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSDrawingLayer;

class VLSDrawingAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyCommand = 401;

    static constexpr std::int32_t kCommandBeginDrawing = 0;
    static constexpr std::int32_t kCommandDrag = 1;
    static constexpr std::int32_t kCommandEndDrawing = 2;
    static constexpr std::int32_t kCommandResetBoard = 3;
    static constexpr std::int32_t kCommandUndo = 4;
    static constexpr std::int32_t kCommandRedo = 5;

    explicit VLSDrawingAction(VLSCodeDictionary* properties = nullptr);
    ~VLSDrawingAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // See the class comment. Nothing when the target is not a drawing layer or the action has
    // no symbol.
    void actionCall() override;

    std::int32_t getCommand() const { return m_command; }
    void setCommand(std::int32_t command) { m_command = command; }

private:
    // Where the stroke goes, in the layer's node space.
    engine::Vec2 strokePoint(VLSDrawingLayer* layer, VLSSymbol* symbol);

    std::int32_t m_command = kCommandBeginDrawing;
};

} // namespace vorlen
