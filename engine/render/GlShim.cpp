/*
 * Translates GL-style state calls into work for the shared CPU renderer. Scissor state and blend
 * factors live in Renderer, while the blend switch, program, matrices and attribute arrays are
 * kept here. A draw takes effect only after useProgram, vertexAttribPointer and
 * enableVertexAttribArray for positions; setMatrixUniforms must also have run for a projection to
 * apply. drawTriangles then reads the caller's arrays, transforms the positions and hands the
 * triangles to the rasterizer.
 */
#include "engine/render/GlShim.h"

#include "engine/base/Limits.h"
#include "engine/system/Log.h"

#include <cstring>
#include <memory>
#include <vector>

namespace vorlen::engine {

namespace {

// Made by the first shared() call. purgeShared destroys it, so references obtained earlier must
// not be used afterwards.
std::unique_ptr<GlShim> g_shim;

// Copies the bytes because a caller's stride or pointer need not be aligned for a float.
float readFloat(const unsigned char* p) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

GlShim& GlShim::shared() {
    if (!g_shim)
        g_shim = std::make_unique<GlShim>();
    return *g_shim;
}

void GlShim::purgeShared() {
    g_shim.reset();
}

void GlShim::enable(Capability cap) {
    if (cap == Capability::ScissorTest)
        Renderer::shared().setScissorEnabled(true);
    else
        m_blendEnabled = true;
}

void GlShim::disable(Capability cap) {
    if (cap == Capability::ScissorTest)
        Renderer::shared().setScissorEnabled(false);
    else
        m_blendEnabled = false;
}

bool GlShim::isEnabled(Capability cap) const {
    return cap == Capability::ScissorTest ? Renderer::shared().isScissorEnabled() : m_blendEnabled;
}

void GlShim::scissor(int x, int y, int width, int height) {
    Renderer::shared().setScissorBox({x, y, width, height});
}

ScissorBox GlShim::getScissorBox() const {
    return Renderer::shared().getScissorBox();
}

// Sets only the factors. They stay in the renderer while blending is disabled and apply again once
// it is enabled.
void GlShim::blendFunc(BlendFactor src, BlendFactor dst) {
    Renderer::shared().setBlendState(BlendState::of(src, dst));
}

void GlShim::blendFuncSeparate(BlendFactor srcRgb, BlendFactor dstRgb, BlendFactor srcAlpha,
                               BlendFactor dstAlpha) {
    Renderer::shared().setBlendState({srcRgb, dstRgb, srcAlpha, dstAlpha});
}

void GlShim::useProgram(Program program) {
    m_program = program;
}

void GlShim::setMatrixUniforms() {
    // A snapshot: changing the model-view or the render target later has no effect on draws until
    // this is called again.
    m_mvp = Affine::concat(m_modelView, Renderer::shared().getProjection());
}

void GlShim::vertexAttribPointer(unsigned index, int size, std::size_t stride,
                                 const void* pointer) {
    if (index >= 2)
        return;
    m_attribs[index].size = size;
    m_attribs[index].stride = stride;
    // Only the address is kept. The array is read in drawTriangles and must live until then.
    m_attribs[index].pointer = static_cast<const unsigned char*>(pointer);
}

void GlShim::enableVertexAttribArray(unsigned index) {
    if (index < 2)
        m_attribs[index].enabled = true;
}

void GlShim::disableVertexAttribArray(unsigned index) {
    if (index < 2)
        m_attribs[index].enabled = false;
}

void GlShim::drawTriangles(std::size_t first, std::size_t count) {
    const Attrib& pos = m_attribs[kAttribPosition];
    const Attrib& col = m_attribs[kAttribColor];
    if (m_program != Program::PositionColor || !pos.enabled || !pos.pointer || pos.size < 2 ||
        pos.size > 3)
        return;
    // Checking both values separately keeps first + i from overflowing in the loop below.
    if (count > kGlDrawVerticesMax || first > kGlDrawVerticesMax) {
        log("GlShim: a draw of %zu vertices is over the limit", count);
        return;
    }
    const bool hasColor = col.enabled && col.pointer && col.size >= 3 && col.size <= 4;
    // For example three tightly packed floats give 12 bytes from one vertex to the next.
    const std::size_t posStride = pos.stride ? pos.stride : sizeof(float) * pos.size;
    const std::size_t colStride = col.stride ? col.stride : sizeof(float) * col.size;
    // Drops the vertices of an incomplete last triangle: a count of 8 draws 6.
    std::vector<ColorVertex> vertices(count - count % 3);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const unsigned char* p = pos.pointer + (first + i) * posStride;
        const Vec2 q = m_mvp.apply({readFloat(p), readFloat(p + 4)});
        ColorVertex& v = vertices[i];
        v.x = q.x;
        v.y = q.y;
        if (hasColor) {
            const unsigned char* c = col.pointer + (first + i) * colStride;
            v.r = readFloat(c);
            v.g = readFloat(c + 4);
            v.b = readFloat(c + 8);
            v.a = col.size == 4 ? readFloat(c + 12) : 1.0f;
        } else {
            // GL's current value of a disabled attribute array: (0, 0, 0, 1).
            v.r = v.g = v.b = 0.0f;
            v.a = 1.0f;
        }
    }
    Renderer& renderer = Renderer::shared();
    renderer.rasterizeTriangles(vertices.data(), vertices.size(),
                                m_blendEnabled ? renderer.getBlendState() : BlendState::replace());
}

} // namespace vorlen::engine
