#pragma once

// Shared pieces of the rendering tests: a fixture with a fresh director (small window), renderer
// and GL shim; pixel pictures made in memory; a node that draws a picture over its content rect;
// expected colours computed from the compositing formulas; a tolerant pixel comparison.

#include "engine/base/ReleasePool.h"
#include "engine/render/GlShim.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/system/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace render_test {

using namespace vorlen::engine;

// Premultiplied colour in 0..255 as doubles, for expected values.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// A straight colour (bytes) premultiplied, as doubles.
inline Rgba premul(double r, double g, double b, double a) {
    return {r * a / 255.0, g * a / 255.0, b * a / 255.0, a};
}

// Premultiplied "over": s + d * (1 - s.a).
inline Rgba over(const Rgba& s, const Rgba& d) {
    const double k = 1.0 - s.a / 255.0;
    return {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
}

// A premultiplied source scaled by a tint (bytes) and an opacity (byte).
inline Rgba tinted(const Rgba& s, double tr, double tg, double tb, double opacity) {
    const double o = opacity / 255.0;
    return {s.r * tr / 255.0 * o, s.g * tg / 255.0 * o, s.b * tb / 255.0 * o, s.a * o};
}

inline Rgba mix(const Rgba& x, const Rgba& y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

inline ::testing::AssertionResult near(const Color4B& got, const Rgba& want, double tol = 2.0) {
    const double g[4] = {double(got.r), double(got.g), double(got.b), double(got.a)};
    const double w[4] = {want.r, want.g, want.b, want.a};
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(g[i] - w[i]) > tol)
            return ::testing::AssertionFailure()
                   << "got (" << g[0] << ", " << g[1] << ", " << g[2] << ", " << g[3] << ") want ("
                   << w[0] << ", " << w[1] << ", " << w[2] << ", " << w[3] << ")";
    }
    return ::testing::AssertionSuccess();
}

// A picture of premultiplied RGBA bytes, rows top-down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> px;

    Picture(int w, int h) : width(w), height(h), px(static_cast<std::size_t>(w) * h * 4, 0) {}
    void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
    void fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                set(x, y, r, g, b, a);
    }
    PixelSource source() const { return {px.data(), width, height, 0}; }
    PixelRect all() const { return {0, 0, width, height}; }
};

// A node that draws a picture over its content rect, tinted by its colour and opacity.
class PictureNode : public Node {
public:
    explicit PictureNode(const Picture* picture) : m_picture(picture) {
        init();
        setContentSize({float(picture->width), float(picture->height)});
        setAnchorPoint({0.5f, 0.5f});
    }
    void draw(Renderer* renderer, const Affine& nodeToWorld) override {
        QuadStyle style;
        style.tint = m_color;
        style.opacity = m_opacity;
        renderer->drawImageInRect(m_picture->source(), m_picture->all(),
                                  Rect(0, 0, m_contentSize.width, m_contentSize.height),
                                  nodeToWorld, style);
    }

private:
    const Picture* m_picture;
};

// A node that fills its content rect with a premultiplied colour.
class FillNode : public Node {
public:
    FillNode(const Size& size, const Color4F& premultiplied) : m_color4(premultiplied) {
        init();
        setContentSize(size);
    }
    void draw(Renderer* renderer, const Affine& nodeToWorld) override {
        renderer->drawSolidRect(Rect(0, 0, m_contentSize.width, m_contentSize.height), nodeToWorld,
                                m_color4);
    }

private:
    Color4F m_color4;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        Director::shared().setOpenGLView(GLView::create(Size(kWidth, kHeight)));
    }
    void TearDown() override { reset(); }
    static void reset() {
        Director::purgeShared();
        Renderer::purgeShared();
        GlShim::purgeShared();
        Clock::shared().reset();
        ReleasePool::current().drain();
    }
    Renderer& renderer() { return Renderer::shared(); }
    RenderTarget& screen() { return Renderer::shared().getScreen(); }

    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
};

} // namespace render_test
