#include "engine/transitions/TransitionRenderer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/transitions/FadeColorTransition.h"
#include "engine/transitions/FlipTransition.h"
#include "engine/transitions/PageTurnTransition.h"
#include "engine/transitions/ProgressTransition.h"
#include "engine/transitions/RadialWipeTransition.h"
#include "engine/transitions/SplitTransition.h"
#include "engine/transitions/TileFadeTransition.h"
#include "engine/transitions/TransitionScene.h"
#include "engine/transitions/TurnOffTilesTransition.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace vorlen::engine {

namespace {

using Look = ProgressTransition::SceneLook;

std::uint8_t opacityByte(float opacity) {
    const float o = std::clamp(opacity, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(o * 255.0f + 0.5f);
}

// Everything one drawing of a transition needs.
struct Frame {
    Renderer& renderer;
    RenderTarget& target;
    // Transition space (window points, the transition's own node space) to world, and back.
    Affine world;
    Affine worldInverse;
    // Target pixels (rows top-down) to world points.
    Affine pixelsToWorld;
    Size window;
};

// The picture of one scene in an offscreen target of the current target's size, drawn as it
// would be drawn straight into the target (same transforms, no scissor box).
std::unique_ptr<RenderTarget> drawOffscreen(Frame& f, Scene* scene) {
    auto off = std::make_unique<RenderTarget>(f.target.getWidth(), f.target.getHeight(),
                                              f.target.getContentScale());
    if (!off->isValid() || !f.renderer.pushTarget(off.get()))
        return nullptr;
    f.renderer.setScissorEnabled(false);
    scene->visit(&f.renderer, f.world);
    f.renderer.popTarget();
    return off;
}

// The look as a transform of transition space: about the window centre, scale (with the extra
// squeeze of a flip), then turn clockwise, then move by the offset.
Affine lookTransform(const Frame& f, const Look& look, const Affine& squeeze) {
    const Vec2 c(f.window.width * 0.5f, f.window.height * 0.5f);
    Affine t = Affine::translation(-c.x, -c.y);
    t = Affine::concat(t, squeeze);
    t = Affine::concat(t, Affine::scaling(look.scaleX, look.scaleY));
    t = Affine::concat(t, Affine::rotationClockwise(look.rotation));
    return Affine::concat(t, Affine::translation(c.x + look.offset.x, c.y + look.offset.y));
}

bool isIdentity(const Affine& t) {
    return t == Affine::identity();
}

// Coverage per target pixel from a test on the pixel centre in transition space.
std::vector<std::uint8_t> makeMask(const Frame& f,
                                   const std::function<std::uint8_t(const Vec2&)>& coverage) {
    const int w = f.target.getWidth(), h = f.target.getHeight();
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h);
    const Affine toTransition = Affine::concat(f.pixelsToWorld, f.worldInverse);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask[static_cast<std::size_t>(y) * w + x] =
                coverage(toTransition.apply({x + 0.5f, y + 0.5f}));
    return mask;
}

// Draws a scene as its look says: straight into the target when the look changes nothing,
// otherwise through an offscreen picture composited with the look's transform and opacity, or
// pixel for pixel through a coverage mask.
void drawScene(Frame& f, Scene* scene, const Look& look, const Affine& squeeze = Affine::identity(),
               const std::vector<std::uint8_t>* mask = nullptr) {
    if (!scene || !look.visible)
        return;
    const std::uint8_t opacity = opacityByte(look.opacity);
    if (opacity == 0)
        return;
    const Affine l = lookTransform(f, look, squeeze);
    const bool plain = look.offset == Vec2() && look.scaleX == 1.0f && look.scaleY == 1.0f &&
                       look.rotation == 0.0f && isIdentity(squeeze);
    if (plain && opacity == 255 && !mask) {
        scene->visit(&f.renderer, f.world);
        return;
    }
    std::unique_ptr<RenderTarget> off = drawOffscreen(f, scene);
    if (!off)
        return;
    if (plain) {
        f.renderer.compositeTarget(*off, opacity, mask);
        return;
    }
    // Offscreen pixels -> world -> transition space -> look -> world.
    Affine regionToWorld =
        Affine::concat(Affine::concat(f.pixelsToWorld, f.worldInverse), Affine::concat(l, f.world));
    // Decision: a scene that is only moved is moved by whole target pixels. Moved by a fraction
    // of a pixel its edge column is partly covered, and where two moved scenes meet (a slide)
    // that column is drawn twice at partial coverage over the background: a seam darker than
    // both pages. Rounding half up on both sides keeps the scenes' edges on one pixel boundary.
    if (look.scaleX == 1.0f && look.scaleY == 1.0f && look.rotation == 0.0f &&
        isIdentity(squeeze)) {
        Affine toPixels = Affine::concat(regionToWorld, f.pixelsToWorld.inverted());
        constexpr float kSame = 1e-4f;
        if (std::abs(toPixels.a - 1.0f) < kSame && std::abs(toPixels.d - 1.0f) < kSame &&
            std::abs(toPixels.b) < kSame && std::abs(toPixels.c) < kSame) {
            toPixels =
                Affine::translation(std::floor(toPixels.tx + 0.5f), std::floor(toPixels.ty + 0.5f));
            regionToWorld = Affine::concat(toPixels, f.pixelsToWorld);
        }
    }
    QuadStyle style;
    style.opacity = opacity;
    f.renderer.drawImage(off->asSource(), {0, 0, off->getWidth(), off->getHeight()}, regionToWorld,
                         style);
}

// Index of the grid cell along one axis that holds coordinate v.
int cellOf(float v, float extent, int cells) {
    if (!(extent > 0.0f))
        return 0;
    const int i = static_cast<int>(std::floor(v / (extent / cells)));
    return std::clamp(i, 0, cells - 1);
}

// A flip's squeeze: the turn about the axis seen from straight ahead without perspective, i.e.
// the scene compressed across the axis by cos(angle).
Affine flipSqueeze(FlipTransition::Axis axis, float degrees) {
    const float c = static_cast<float>(std::cos(degrees * std::numbers::pi / 180.0));
    switch (axis) {
    case FlipTransition::Axis::Horizontal:
        return Affine::scaling(c, 1.0f);
    case FlipTransition::Axis::Vertical:
        return Affine::scaling(1.0f, c);
    case FlipTransition::Axis::Diagonal: {
        // Compression by c along n = (1, -1) / sqrt 2, across the lower-left to upper-right axis.
        const float k = (c - 1.0f) * 0.5f;
        return {1.0f + k, -k, -k, 1.0f + k, 0.0f, 0.0f};
    }
    }
    return Affine::identity();
}

// The page curl's edge: the page on top still shows where x + kCurlSlope * y < (w + kCurlSlope
// * h) * (1 - curl), a straight edge leaning like a corner lifted from the lower right.
constexpr float kCurlSlope = 0.5f;

void drawProgress(Frame& f, ProgressTransition& t) {
    Scene* in = t.getInScene();
    Scene* out = t.getOutScene();
    const Size win = f.window;

    if (auto* fade = dynamic_cast<FadeColorTransition*>(&t)) {
        drawScene(f, out, t.getOutLook());
        drawScene(f, in, t.getInLook());
        const float a = std::clamp(fade->getColorAlpha(), 0.0f, 1.0f);
        const Color3B& c = fade->getColor();
        f.renderer.drawSolidRect(Rect(0, 0, win.width, win.height), f.world,
                                 Color4F(c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a));
        return;
    }
    if (auto* flip = dynamic_cast<FlipTransition*>(&t)) {
        drawScene(f, out, t.getOutLook(), flipSqueeze(flip->getAxis(), flip->getOutAngle()));
        drawScene(f, in, t.getInLook(), flipSqueeze(flip->getAxis(), flip->getInAngle()));
        return;
    }
    if (auto* tiles = dynamic_cast<TileFadeTransition*>(&t)) {
        drawScene(f, in, t.getInLook());
        const int cols = tiles->getColumns(), rows = tiles->getRows();
        const std::vector<std::uint8_t> mask = makeMask(f, [&](const Vec2& p) {
            return opacityByte(
                tiles->getTileAlpha(cellOf(p.x, win.width, cols), cellOf(p.y, win.height, rows)));
        });
        drawScene(f, out, t.getOutLook(), Affine::identity(), &mask);
        return;
    }
    if (auto* off = dynamic_cast<TurnOffTilesTransition*>(&t)) {
        drawScene(f, in, t.getInLook());
        const int cols = off->getColumns(), rows = off->getRows();
        const std::vector<std::uint8_t> mask = makeMask(f, [&](const Vec2& p) {
            return off->isTileOn(cellOf(p.x, win.width, cols), cellOf(p.y, win.height, rows))
                       ? std::uint8_t{255}
                       : std::uint8_t{0};
        });
        drawScene(f, out, t.getOutLook(), Affine::identity(), &mask);
        return;
    }
    if (auto* radial = dynamic_cast<RadialWipeTransition*>(&t)) {
        drawScene(f, in, t.getInLook());
        const float swept = radial->getSweptDegrees();
        const Vec2 c(win.width * 0.5f, win.height * 0.5f);
        const std::vector<std::uint8_t> mask = makeMask(f, [&](const Vec2& p) {
            // Angle counter-clockwise from twelve o'clock, 0..360.
            const double dx = p.x - c.x, dy = p.y - c.y;
            double a = std::atan2(-dx, dy) * 180.0 / std::numbers::pi;
            if (a < 0.0)
                a += 360.0;
            return a >= swept ? std::uint8_t{255} : std::uint8_t{0};
        });
        drawScene(f, out, t.getOutLook(), Affine::identity(), &mask);
        return;
    }
    if (auto* split = dynamic_cast<SplitTransition*>(&t)) {
        drawScene(f, in, t.getInLook());
        if (!out)
            return;
        std::unique_ptr<RenderTarget> pic = drawOffscreen(f, out);
        if (!pic)
            return;
        const Affine toPixels = f.pixelsToWorld.inverted();
        for (int i = 0; i < split->getStripCount(); ++i) {
            // The strip's pixels in the offscreen picture, edges rounded so neighbours meet.
            const Rect r = f.world.applyToRect(split->getStripRect(i));
            const Vec2 a = toPixels.apply({r.getMinX(), r.getMaxY()});
            const Vec2 b = toPixels.apply({r.getMaxX(), r.getMinY()});
            const int x0 = std::max(0, static_cast<int>(std::lround(std::min(a.x, b.x))));
            const int y0 = std::max(0, static_cast<int>(std::lround(std::min(a.y, b.y))));
            const int x1 =
                std::min(pic->getWidth(), static_cast<int>(std::lround(std::max(a.x, b.x))));
            const int y1 =
                std::min(pic->getHeight(), static_cast<int>(std::lround(std::max(a.y, b.y))));
            if (x0 >= x1 || y0 >= y1)
                continue;
            const Vec2 move = split->getStripOffset(i);
            const Affine regionToWorld = Affine::concat(
                Affine::concat(Affine::translation(float(x0), float(y0)), f.pixelsToWorld),
                Affine::concat(Affine::concat(f.worldInverse, Affine::translation(move.x, move.y)),
                               f.world));
            f.renderer.drawImage(pic->asSource(), {x0, y0, x1 - x0, y1 - y0}, regionToWorld);
        }
        return;
    }
    if (auto* page = dynamic_cast<PageTurnTransition*>(&t)) {
        Scene* top = page->isInSceneOnTop() ? in : out;
        Scene* bottom = page->isInSceneOnTop() ? out : in;
        drawScene(f, bottom, {});
        const float edge = (win.width + kCurlSlope * win.height) * (1.0f - page->getCurl());
        const std::vector<std::uint8_t> mask = makeMask(f, [&](const Vec2& p) {
            return p.x + kCurlSlope * p.y < edge ? std::uint8_t{255} : std::uint8_t{0};
        });
        drawScene(f, top, {}, Affine::identity(), &mask);
        return;
    }
    // Every other kind is described by its looks alone.
    Scene* bottom = t.isInSceneOnTop() ? out : in;
    Scene* top = t.isInSceneOnTop() ? in : out;
    drawScene(f, bottom, bottom == in ? t.getInLook() : t.getOutLook());
    drawScene(f, top, top == in ? t.getInLook() : t.getOutLook());
}

} // namespace

void TransitionRenderer::draw(Renderer& renderer, TransitionScene& transition,
                              const Affine& parentToWorld) {
    if (!transition.isVisible())
        return;
    RenderTarget& target = renderer.getCurrentTarget();
    const Affine world = Affine::concat(transition.getNodeToParentTransform(), parentToWorld);
    if (auto* progress = dynamic_cast<ProgressTransition*>(&transition);
        progress && target.isValid() && world.isInvertible()) {
        const float s = target.getContentScale();
        Frame f{renderer,
                target,
                world,
                world.inverted(),
                {1.0f / s, 0.0f, 0.0f, -1.0f / s, 0.0f, target.getHeight() / s},
                progress->getWindowSize()};
        drawProgress(f, *progress);
    } else {
        Scene* bottom =
            transition.isInSceneOnTop() ? transition.getOutScene() : transition.getInScene();
        Scene* top =
            transition.isInSceneOnTop() ? transition.getInScene() : transition.getOutScene();
        if (bottom)
            bottom->visit(&renderer, world);
        if (top)
            top->visit(&renderer, world);
    }
    // The transition's own children, on top.
    const std::vector<Ref<Node>> children(transition.getChildren());
    for (Node* child : children)
        child->visit(&renderer, world);
}

} // namespace vorlen::engine
