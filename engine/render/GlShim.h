#pragma once

// The GL calls the player makes itself, carried out on the CPU renderer (Renderer::shared()):
// the scissor test (enable, box, query), the blend function, the position-colour program with
// the current projection, vertex attribute pointers and drawing triangles.
//
// Decisions:
//  - Blending starts enabled with straight-alpha "over" (colour SrcAlpha / OneMinusSrcAlpha,
//    alpha One / OneMinusSrcAlpha), which is what the engine keeps between its own draws; with
//    blending disabled, fragments replace the target's pixels.
//  - The position-colour program maps positions through its model-view transform (identity
//    unless set) and the projection of the target that is current when its matrix uniforms are
//    set; z is ignored, so no depth clips anything.
//  - Positions may have 2 or 3 floats, colours 3 or 4 (a missing alpha is 1); strides of 0 mean
//    tightly packed. A draw without the program, without an enabled position array, or with a
//    count past the limit draws nothing.
//  - The scissor box is in target pixels with the origin at the bottom left, as given (callers
//    convert points to pixels themselves if they want to).

#include "engine/base/Affine.h"
#include "engine/render/Renderer.h"

#include <cstddef>

namespace vorlen::engine {

class GlShim {
public:
    enum class Capability { ScissorTest, Blend };
    enum class Program { None, PositionColor };
    // GL's attribute slots of the position-colour program.
    static constexpr unsigned kAttribPosition = 0;
    static constexpr unsigned kAttribColor = 1;

    // The shim of the shared renderer.
    static GlShim& shared();
    // Forgets program, attribute arrays and the blend switch (with Renderer::purgeShared).
    static void purgeShared();

    void enable(Capability cap);
    void disable(Capability cap);
    bool isEnabled(Capability cap) const;

    void scissor(int x, int y, int width, int height);
    ScissorBox getScissorBox() const;

    void blendFunc(BlendFactor src, BlendFactor dst);
    void blendFuncSeparate(BlendFactor srcRgb, BlendFactor dstRgb, BlendFactor srcAlpha,
                           BlendFactor dstAlpha);

    void useProgram(Program program);
    Program getProgram() const { return m_program; }
    // Model-view transform of the program's next matrix upload (identity by default).
    void setModelView(const Affine& modelView) { m_modelView = modelView; }
    // Sets the program's matrix uniforms: model-view x the current target's projection.
    void setMatrixUniforms();
    const Affine& getMatrix() const { return m_mvp; }

    // Float attribute arrays: `size` floats per vertex, `stride` bytes between vertices.
    void vertexAttribPointer(unsigned index, int size, std::size_t stride, const void* pointer);
    void enableVertexAttribArray(unsigned index);
    void disableVertexAttribArray(unsigned index);

    // Draws vertices first .. first + count - 1 as triangles into the current target.
    void drawTriangles(std::size_t first, std::size_t count);

private:
    struct Attrib {
        int size = 0;
        std::size_t stride = 0;
        const unsigned char* pointer = nullptr;
        bool enabled = false;
    };

    bool m_blendEnabled = true;
    Program m_program = Program::None;
    Affine m_modelView;
    Affine m_mvp;
    Attrib m_attribs[2];
};

} // namespace vorlen::engine
