#include "vorlen/graphics/VLSCCDrawingLayer.h"

#include "engine/base/Autoreleased.h"
#include "engine/render/GlShim.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "vorlen/core/VLSLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorlen {

namespace {

// Z-orders on the board: the background below the layer's own children, the strokes (added
// when the first one begins) with them, in order of arrival.
constexpr int kBackgroundZOrder = -1;
constexpr int kStrokesZOrder = 0;

// Keys of the background textures: one process-wide counter, one key per canvas.
long g_backgroundKeyCounter = 0;

float distance(const engine::Vec2& a, const engine::Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

VLSCCDrawingLayer* VLSCCDrawingLayer::create(const engine::Color4F& background,
                                             const engine::Size& size, std::int32_t initialPenWidth,
                                             VLSGraphic* owner) {
    return engine::makeAutoreleased<VLSCCDrawingLayer>([&](VLSCCDrawingLayer& layer) {
        layer.setOwner(owner);
        return layer.initWithCanvas(background, size, initialPenWidth);
    });
}

VLSCCDrawingLayer::~VLSCCDrawingLayer() {
    for (const std::string& name : m_textureNames)
        engine::TextureCache::shared().removeTextureForKey(name);
}

bool VLSCCDrawingLayer::initWithCanvas(const engine::Color4F& background, const engine::Size& size,
                                       std::int32_t initialPenWidth) {
    if (!init())
        return false;
    m_penColor = {0.0f, 0.0f, 0.0f, 1.0f};
    m_penWidth = 5.0f;
    m_featherWidth = 5.0f;
    m_backgroundColor = background;
    m_canvasSize = size;
    m_initialPenWidth = initialPenWidth;

    // The background: a picture of the colour, as large as the board. The renderer samples
    // beyond a picture's edge as transparent, so a single pixel stretched over the board would
    // fade towards its edges instead of filling it evenly.
    engine::RenderTexture* pixel = engine::RenderTexture::create(size.width, size.height);
    if (!pixel)
        return false;
    pixel->clear(background);
    char key[64];
    std::snprintf(key, sizeof key, "VLSCCDrawingLayer_b%ld", g_backgroundKeyCounter++);
    engine::Texture* texture = engine::TextureCache::shared().addImage(pixel->newImage(), key);
    if (!texture)
        return false;
    m_textureNames.emplace_back(key);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    if (!sprite)
        return false;
    const engine::Size unit = texture->getContentSize();
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setScaleX(unit.width > 0.0f ? size.width / unit.width : size.width);
    sprite->setScaleY(unit.height > 0.0f ? size.height / unit.height : size.height);
    sprite->setPosition({size.width / 2.0f, size.height / 2.0f});
    m_backgroundSprite.reset(sprite);
    addChild(sprite, kBackgroundZOrder);
    return true;
}

void VLSCCDrawingLayer::addPoint(const engine::Vec2& point, bool startsLine) {
    m_rawPoints.push_back({point, m_penWidth, startsLine});
    // A fresh line starts with three equal points, the context the smoothing needs.
    if (m_rawPoints.size() <= 2) {
        const LinePoint copy = m_rawPoints.back();
        m_rawPoints.push_back(copy);
        m_rawPoints.push_back(copy);
    }
}

void VLSCCDrawingLayer::startLine(const engine::Vec2& point) {
    if (m_lineInProgress)
        drawPass();
    m_lineInProgress = true;
    if (!m_renderTexture) {
        engine::RenderTexture* texture =
            engine::RenderTexture::create(m_canvasSize.width, m_canvasSize.height);
        if (texture) {
            texture->setAnchorPoint({0.5f, 0.5f});
            texture->setPosition({m_canvasSize.width / 2.0f, m_canvasSize.height / 2.0f});
            m_renderTexture.reset(texture);
            addChild(texture, kStrokesZOrder);
        }
    }
    addPoint(point, true);
}

void VLSCCDrawingLayer::movePoint(const engine::Vec2& point) {
    addPoint(point, false);
    // A board that is not drawn for a long drag still keeps a bounded buffer.
    if (m_rawPoints.size() >= kVLSDrawingRawPointsMax)
        drawPass();
}

void VLSCCDrawingLayer::endLine(const engine::Vec2&) {
    drawPass();
    m_lineInProgress = false;
}

void VLSCCDrawingLayer::resetTexture() {
    // Decision: only what the canvas put on the board goes (the render texture and the
    // background, which comes back); the nodes of the layer's own child graphics stay, or a
    // drawing layer could never show a child: every showing of a page clears the board.
    if (m_renderTexture) {
        m_renderTexture->removeFromParent();
        m_renderTexture.reset();
    }
    if (m_backgroundSprite && m_backgroundSprite->getParent() != this) {
        m_backgroundSprite->removeFromParent();
        addChild(m_backgroundSprite.get(), kBackgroundZOrder);
    }
    for (const std::string& name : m_textureNames)
        engine::TextureCache::shared().removeTextureForKey(name);
    m_textureNames.clear();
    m_rawPoints.clear();
    m_endCapPoints.clear();
    m_lineInProgress = false;
}

void VLSCCDrawingLayer::calculateSmoothLinePoints(std::vector<LinePoint>& out) {
    std::vector<LinePoint>& raw = m_rawPoints;
    if (raw.size() < 3)
        return;
    if (raw[2].startsLine) {
        // A line's first point leaves a dot: the point and four neighbours a hair apart, so the
        // caps between them face both ways.
        const LinePoint start = raw[2];
        out.push_back(start);
        for (float dx : {0.01f, -0.01f, 0.02f, -0.02f})
            out.push_back({start.pos + engine::Vec2(dx, 0.0f), start.width, false});
        // Decision: the copy that restores the context is the line's first point, put before
        // the points that follow it, so the first curve piece starts where the line does. A
        // copy of the last point appended after them would leave out the piece between the
        // first two points whenever more than one point arrived between two passes.
        raw.erase(raw.begin(), raw.begin() + 2);
        raw.insert(raw.begin(), start);
        if (raw.size() < 3)
            return;
    }
    for (std::size_t i = 2; i < raw.size(); ++i) {
        const LinePoint& p0 = raw[i - 2];
        const LinePoint& p1 = raw[i - 1];
        const LinePoint& p2 = raw[i];
        const engine::Vec2 m1 = (p0.pos + p1.pos) * 0.5f;
        const engine::Vec2 m2 = (p1.pos + p2.pos) * 0.5f;
        const float w1 = (p0.width + p1.width) * 0.5f;
        const float w2 = (p1.width + p2.width) * 0.5f;
        const float half = std::floor(distance(m1, m2) * 0.5f);
        // Compared as floats, so a huge length is not converted first; NaN takes the fewest.
        int n = kSegmentSamplesMin;
        if (half >= static_cast<float>(kSegmentSamplesMax))
            n = kSegmentSamplesMax;
        else if (half > static_cast<float>(kSegmentSamplesMin))
            n = static_cast<int>(half);
        for (int k = 0; k < n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            const float a = (1.0f - t) * (1.0f - t);
            const float b = 2.0f * (1.0f - t) * t;
            const float c = t * t;
            out.push_back({m1 * a + p1.pos * b + m2 * c, a * w1 + b * p1.width + c * w2, false});
        }
        out.push_back({m2, w2, false});
    }
    raw.erase(raw.begin(), raw.end() - 2);
}

void VLSCCDrawingLayer::visit(engine::Renderer* renderer, const engine::Affine& parentToWorld) {
    // The pending strokes reach the texture before it is drawn in this same visit.
    if (isVisible())
        drawPass();
    VLSCCNode::visit(renderer, parentToWorld);
}

void VLSCCDrawingLayer::drawPass() {
    if (!m_renderTexture) {
        // No texture to draw into (its size was refused): the points are dropped, not hoarded.
        if (m_rawPoints.size() > 2)
            m_rawPoints.erase(m_rawPoints.begin(), m_rawPoints.end() - 2);
        return;
    }
    engine::GlShim& gl = engine::GlShim::shared();
    const bool scissor = gl.isEnabled(engine::GlShim::Capability::ScissorTest);
    if (scissor)
        gl.disable(engine::GlShim::Capability::ScissorTest);
    m_renderTexture->begin();
    m_smoothed.clear();
    calculateSmoothLinePoints(m_smoothed);
    if (!m_smoothed.empty())
        drawLines(m_smoothed);
    m_renderTexture->end();
    if (scissor)
        gl.enable(engine::GlShim::Capability::ScissorTest);
}

void VLSCCDrawingLayer::drawLines(const std::vector<LinePoint>& points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        m_endCapPoints.push_back(points[i - 1]);
        m_endCapPoints.push_back(points[i]);
    }
    engine::GlShim& gl = engine::GlShim::shared();
    gl.enable(engine::GlShim::Capability::Blend);
    gl.blendFunc(engine::BlendFactor::SrcAlpha, engine::BlendFactor::One);
    gl.blendFuncSeparate(engine::BlendFactor::SrcAlpha, engine::BlendFactor::OneMinusSrcAlpha,
                         engine::BlendFactor::One, engine::BlendFactor::OneMinusSrcAlpha);
    for (std::size_t i = 0; i + 1 < m_endCapPoints.size(); i += 2) {
        const LinePoint& a = m_endCapPoints[i];
        const LinePoint& b = m_endCapPoints[i + 1];
        const float length = distance(a.pos, b.pos);
        // A step of no length has no direction: its cap would be all NaN and draw nothing.
        if (!(length > 0.0f) || !std::isfinite(length))
            continue;
        fillLineEndPointAt(b.pos, (b.pos - a.pos) / length, b.width / 2.0f);
    }
    m_endCapPoints.clear();
}

void VLSCCDrawingLayer::fillLineEndPointAt(const engine::Vec2& centre,
                                           const engine::Vec2& direction, float radius) {
    const engine::Vec2 q(-direction.y, direction.x);
    double angle = std::acos(std::clamp(static_cast<double>(q.y), -1.0, 1.0));
    if (q.x < 0.0f)
        angle = -angle;
    const float f = m_featherWidth;
    const engine::Color4F& c = m_penColor;
    auto solid = [&](const engine::Vec2& p, float z) {
        return LineVertex{p.x, p.y, z, c.r, c.g, c.b, c.a};
    };
    auto clear = [&](const engine::Vec2& p, float z) {
        return LineVertex{p.x, p.y, z, c.r, c.g, c.b, 0.0f};
    };

    m_capVertices.resize(kCapVertexCount);
    LineVertex* out = m_capVertices.data();
    engine::Vec2 previous = centre;
    engine::Vec2 previousDirection(0.0f, 1.0f);
    for (int slice = 0; slice < kCapSlices; ++slice) {
        const engine::Vec2 e(static_cast<float>(std::sin(angle)),
                             static_cast<float>(std::cos(angle)));
        const engine::Vec2 edge = centre + e * radius;
        *out++ = solid(centre, 1.0f);
        *out++ = solid(previous, 1.0f);
        *out++ = solid(centre + e * (radius + 3.0f), 1.0f);
        *out++ = clear(previous + previousDirection * f, 2.0f);
        *out++ = solid(previous, 2.0f);
        *out++ = clear(edge + e * f, 2.0f);
        *out++ = solid(previous, 2.0f);
        *out++ = solid(edge, 2.0f);
        *out++ = clear(edge + e * f, 2.0f);
        previous = edge;
        previousDirection = e;
        angle += kCapSliceAngle;
    }

    engine::GlShim& gl = engine::GlShim::shared();
    gl.useProgram(engine::GlShim::Program::PositionColor);
    gl.setModelView(engine::Affine::identity());
    gl.setMatrixUniforms();
    gl.vertexAttribPointer(engine::GlShim::kAttribPosition, 3, sizeof(LineVertex),
                           &m_capVertices[0].x);
    gl.vertexAttribPointer(engine::GlShim::kAttribColor, 4, sizeof(LineVertex),
                           &m_capVertices[0].r);
    gl.enableVertexAttribArray(engine::GlShim::kAttribPosition);
    gl.enableVertexAttribArray(engine::GlShim::kAttribColor);
    gl.drawTriangles(0, kCapVertexCount);
    // The arrays point into this canvas: nothing drawn later may read them.
    gl.disableVertexAttribArray(engine::GlShim::kAttribPosition);
    gl.disableVertexAttribArray(engine::GlShim::kAttribColor);
    gl.vertexAttribPointer(engine::GlShim::kAttribPosition, 0, 0, nullptr);
    gl.vertexAttribPointer(engine::GlShim::kAttribColor, 0, 0, nullptr);
}

} // namespace vorlen
