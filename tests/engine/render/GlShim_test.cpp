#include "engine/base/Limits.h"
#include "engine/scene/RenderTexture.h"
#include "tests/engine/RenderTestSupport.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

using namespace render_test;

// The drawing layer's vertex: x, y, z, r, g, b, a (28 bytes).
struct LineVertex {
    float x, y, z, r, g, b, a;
};
static_assert(sizeof(LineVertex) == 28);

class GlShimTest : public RenderTest {
protected:
    GlShim& gl() { return GlShim::shared(); }
    // Sets up the position-colour program over the vertices, as the drawing layer does.
    void bind(const LineVertex* v) {
        gl().useProgram(GlShim::Program::PositionColor);
        gl().setMatrixUniforms();
        gl().vertexAttribPointer(GlShim::kAttribPosition, 3, sizeof(LineVertex), &v->x);
        gl().vertexAttribPointer(GlShim::kAttribColor, 4, sizeof(LineVertex), &v->r);
        gl().enableVertexAttribArray(GlShim::kAttribPosition);
        gl().enableVertexAttribArray(GlShim::kAttribColor);
    }
};

TEST_F(GlShimTest, TheScissorSwitchAndBoxAreTheRenderersAndCanBeQueried) {
    EXPECT_FALSE(gl().isEnabled(GlShim::Capability::ScissorTest));
    gl().enable(GlShim::Capability::ScissorTest);
    gl().scissor(3, 4, 5, 6);
    EXPECT_TRUE(gl().isEnabled(GlShim::Capability::ScissorTest));
    EXPECT_TRUE(renderer().isScissorEnabled());
    EXPECT_EQ(gl().getScissorBox(), (ScissorBox{3, 4, 5, 6}));
    // Switched off around a pass and back on, as the drawing layer's draw pass does.
    const bool was = gl().isEnabled(GlShim::Capability::ScissorTest);
    gl().disable(GlShim::Capability::ScissorTest);
    EXPECT_FALSE(renderer().isScissorEnabled());
    if (was)
        gl().enable(GlShim::Capability::ScissorTest);
    EXPECT_TRUE(renderer().isScissorEnabled());
    EXPECT_EQ(renderer().getScissorBox(), (ScissorBox{3, 4, 5, 6}));
}

TEST_F(GlShimTest, StrokesInARenderTextureBlendStraightColourOverItsPixels) {
    RenderTexture* rt = RenderTexture::create(20, 10);
    ASSERT_NE(rt, nullptr);
    rt->clear(Color4F(1, 1, 1, 1));
    rt->begin();
    // Source-alpha/one first, overridden by the separate function right after.
    gl().blendFunc(BlendFactor::SrcAlpha, BlendFactor::One);
    gl().blendFuncSeparate(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendFactor::One,
                           BlendFactor::OneMinusSrcAlpha);
    // A solid triangle (z = 1) at half alpha and a feather triangle (z = 2) whose far vertex has
    // alpha 0, in the texture's points.
    const LineVertex v[6] = {{0, 0, 1, 1, 0, 0, 0.5f},  {10, 0, 1, 1, 0, 0, 0.5f},
                             {0, 10, 1, 1, 0, 0, 0.5f}, {10, 0, 2, 0, 0, 1, 1},
                             {20, 0, 2, 0, 0, 1, 0},    {10, 10, 2, 0, 0, 1, 1}};
    bind(v);
    gl().drawTriangles(0, 6);
    rt->end();
    const RenderTarget& t = *rt->getTarget();
    // Straight red at 0.5 over white: colour 0.5 red + 0.5 white, alpha 1.
    EXPECT_TRUE(near(t.pixelAtGL(2, 2), {255, 127.5, 127.5, 255}, 1));
    // Outside both triangles: white.
    EXPECT_TRUE(near(t.pixelAtGL(8, 8), {255, 255, 255, 255}, 0));
    // Feather: alpha falls from 1 at x = 10 to 0 at x = 20 along the bottom edge.
    for (int x : {10, 13, 16}) {
        const double a = 1.0 - (x + 0.5 - 10.0) / 10.0; // barycentric weight at the centre
        const double w = 255.0 * (1.0 - a);
        EXPECT_TRUE(near(t.pixelAtGL(x, 0), {w, w, 255, 255}, 2)) << x;
    }
}

TEST_F(GlShimTest, WithBlendingOffFragmentsReplaceThePixels) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->clear(Color4F(1, 1, 1, 1));
    rt->begin();
    gl().disable(GlShim::Capability::Blend);
    const LineVertex v[3] = {
        {0, 0, 1, 0, 1, 0, 0.25f}, {8, 0, 1, 0, 1, 0, 0.25f}, {0, 8, 1, 0, 1, 0, 0.25f}};
    bind(v);
    gl().drawTriangles(0, 3);
    rt->end();
    EXPECT_TRUE(near(rt->getTarget()->pixelAtGL(1, 1), {0, 255, 0, 63.75}, 1));
}

TEST_F(GlShimTest, DrawsWithoutTheProgramOrPositionsOrBeyondTheLimitDrawNothing) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->begin();
    const LineVertex v[3] = {{0, 0, 1, 1, 1, 1, 1}, {8, 0, 1, 1, 1, 1, 1}, {0, 8, 1, 1, 1, 1, 1}};
    gl().vertexAttribPointer(GlShim::kAttribPosition, 3, sizeof(LineVertex), &v->x);
    gl().enableVertexAttribArray(GlShim::kAttribPosition);
    gl().drawTriangles(0, 3); // no program
    gl().useProgram(GlShim::Program::PositionColor);
    gl().setMatrixUniforms();
    gl().disableVertexAttribArray(GlShim::kAttribPosition);
    gl().drawTriangles(0, 3); // no positions
    gl().enableVertexAttribArray(GlShim::kAttribPosition);
    gl().drawTriangles(0, kGlDrawVerticesMax + 3); // over the limit (never read)
    EXPECT_EQ(rt->getTarget()->pixelAtGL(1, 1).a, 0);
    // Without a colour array the colour is (0, 0, 0, 1).
    gl().drawTriangles(0, 3);
    rt->end();
    EXPECT_EQ(rt->getTarget()->pixelAtGL(1, 1), Color4B(0, 0, 0, 255));
}

// A draw of exactly the most vertices is drawn (one visible triangle, the rest degenerate at the
// origin); one vertex more draws nothing.
TEST_F(GlShimTest, ADrawOfTheMostVerticesIsDrawnAndOneMoreDrawsNothing) {
    std::vector<float> positions(2 * (kGlDrawVerticesMax + 1), 0.0f);
    const float triangle[6] = {0, 0, 8, 0, 0, 8};
    std::copy(std::begin(triangle), std::end(triangle), positions.begin());
    for (const std::size_t count : {kGlDrawVerticesMax, kGlDrawVerticesMax + 1}) {
        SCOPED_TRACE(count);
        RenderTexture* rt = RenderTexture::create(8, 8);
        ASSERT_NE(rt, nullptr);
        rt->begin();
        gl().useProgram(GlShim::Program::PositionColor);
        gl().setMatrixUniforms();
        gl().vertexAttribPointer(GlShim::kAttribPosition, 2, 0, positions.data());
        gl().enableVertexAttribArray(GlShim::kAttribPosition);
        gl().drawTriangles(0, count);
        rt->end();
        EXPECT_EQ(rt->getTarget()->pixelAtGL(1, 1).a, count <= kGlDrawVerticesMax ? 255 : 0);
    }
}

TEST_F(GlShimTest, TheMatrixIsTheTargetProjectionCurrentWhenTheUniformsAreSet) {
    renderer().setScreenSize(kWidth, kHeight, 1.0f);
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->begin();
    gl().setMatrixUniforms();
    EXPECT_EQ(gl().getMatrix(), (Affine{1, 0, 0, -1, 0, 8}));
    rt->end();
    gl().setModelView(Affine::translation(2, 3));
    gl().setMatrixUniforms();
    EXPECT_EQ(gl().getMatrix(), (Affine{1, 0, 0, -1, 2, float(kHeight - 3)}));
}

} // namespace
