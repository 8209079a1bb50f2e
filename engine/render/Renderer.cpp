#include "engine/render/Renderer.h"

#include "engine/base/Limits.h"
#include "engine/render/Image.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <pixman.h>
#include <utility>

namespace vorlen::engine {

namespace {

std::unique_ptr<Renderer> g_shared;

// A pixman image that is released at scope end.
struct PixmanRef {
    pixman_image_t* image = nullptr;
    explicit PixmanRef(pixman_image_t* i) : image(i) {}
    PixmanRef(const PixmanRef&) = delete;
    PixmanRef& operator=(const PixmanRef&) = delete;
    ~PixmanRef() {
        if (image)
            pixman_image_unref(image);
    }
};

std::uint8_t toByte(float v) {
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

// Pixels are R, G, B, A bytes, but pixman is told they are its a8r8g8b8 (B, G, R, A in memory on
// a little-endian machine): its fastest paths (bilinear affine fetches above all) exist for that
// format only. Every operation used here treats the three colour channels alike, so the swap of
// red and blue cancels out and the bytes come out as for the RGBA format; only solid colours and
// component-alpha masks must swap red and blue themselves (pixmanColor does).
static_assert(std::endian::native == std::endian::little);
constexpr pixman_format_code_t kPixelFormat = PIXMAN_a8r8g8b8;

// A solid pixman colour from premultiplied bytes, red and blue swapped (see kPixelFormat).
pixman_color_t pixmanColor(unsigned r, unsigned g, unsigned b, unsigned a) {
    return {static_cast<std::uint16_t>(b * 257u), static_cast<std::uint16_t>(g * 257u),
            static_cast<std::uint16_t>(r * 257u), static_cast<std::uint16_t>(a * 257u)};
}

// The factor's value for one channel. s and d are the fragment and target pixels (0..1), c the
// channel (0..2 colour, 3 alpha).
float factorValue(BlendFactor f, const float* s, const float* d, int c) {
    switch (f) {
    case BlendFactor::Zero:
        return 0.0f;
    case BlendFactor::One:
        return 1.0f;
    case BlendFactor::SrcColor:
        return s[c];
    case BlendFactor::OneMinusSrcColor:
        return 1.0f - s[c];
    case BlendFactor::SrcAlpha:
        return s[3];
    case BlendFactor::OneMinusSrcAlpha:
        return 1.0f - s[3];
    case BlendFactor::DstColor:
        return d[c];
    case BlendFactor::OneMinusDstColor:
        return 1.0f - d[c];
    case BlendFactor::DstAlpha:
        return d[3];
    case BlendFactor::OneMinusDstAlpha:
        return 1.0f - d[3];
    }
    return 0.0f;
}

// GL's blend equation on one pixel: dst = clamp(s * Fs + d * Fd), colour and alpha with their
// own factors.
void blendPixel(std::uint8_t* px, const float* s, const BlendState& blend) {
    const float d[4] = {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
    for (int c = 0; c < 4; ++c) {
        const BlendFactor fs = c < 3 ? blend.srcRgb : blend.srcAlpha;
        const BlendFactor fd = c < 3 ? blend.dstRgb : blend.dstAlpha;
        const float v = s[c] * factorValue(fs, s, d, c) + d[c] * factorValue(fd, s, d, c);
        px[c] = toByte(v);
    }
}

// The pixman operator that computes the blend state exactly on premultiplied pixels, if any.
bool fastOperator(const BlendState& b, pixman_op_t* op) {
    if (b == BlendState::premultipliedOver()) {
        *op = PIXMAN_OP_OVER;
        return true;
    }
    if (b == BlendState::additive()) {
        *op = PIXMAN_OP_ADD;
        return true;
    }
    if (b == BlendState::replace()) {
        *op = PIXMAN_OP_SRC;
        return true;
    }
    return false;
}

// A whole pixel coordinate as an int. Decision: clamped on both sides (NaN as 0) before the
// conversion; quads far off the target would otherwise overflow it.
int toPixelIndex(double v) {
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, -kPixelCoordinateMax, kPixelCoordinateMax));
}

// Pixel columns (or rows) whose centres lie in [lo, hi): ceil(lo - 0.5) .. ceil(hi - 0.5) - 1.
void centreSpan(double lo, double hi, int* first, int* end) {
    *first = toPixelIndex(std::ceil(lo - 0.5));
    *end = toPixelIndex(std::ceil(hi - 0.5));
}

// Largest magnitude a 16.16 fixed-point transform entry holds.
constexpr double kFixedMax = 32767.0;

// The inverse of an affine transform in double precision (the float Affine loses too much for
// large targets). False when singular.
bool invertDouble(const Affine& t, double out[6]) {
    const double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
    if (det == 0.0 || !std::isfinite(det))
        return false;
    const double ia = t.d / det, ib = -t.b / det, ic = -t.c / det, id = t.a / det;
    out[0] = ia;
    out[1] = ib;
    out[2] = ic;
    out[3] = id;
    out[4] = -(ia * t.tx + ic * t.ty);
    out[5] = -(ib * t.tx + id * t.ty);
    return true;
}

// A box of target pixels, [x0, x1) × [y0, y1), rows top-down.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// The pixels a quad of region pixels may touch through toPixels: its bounding box, one pixel
// wider for the filter, cut to the drawable box. False when nothing is left or the quad is not
// finite.
bool quadBox(const Affine& toPixels, const PixelRect& region, const PixelBox& drawable,
             PixelBox* box) {
    const double w = region.width, h = region.height;
    const double cx[4] = {0, w, 0, w}, cy[4] = {0, 0, h, h};
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int i = 0; i < 4; ++i) {
        const double px = toPixels.a * cx[i] + toPixels.c * cy[i] + toPixels.tx;
        const double py = toPixels.b * cx[i] + toPixels.d * cy[i] + toPixels.ty;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) ||
        !std::isfinite(maxY))
        return false;
    box->x0 = std::max(drawable.x0, toPixelIndex(std::floor(minX)) - 1);
    box->y0 = std::max(drawable.y0, toPixelIndex(std::floor(minY)) - 1);
    box->x1 = std::min(drawable.x1, toPixelIndex(std::ceil(maxX)) + 1);
    box->y1 = std::min(drawable.y1, toPixelIndex(std::ceil(maxY)) + 1);
    return box->x0 < box->x1 && box->y0 < box->y1;
}

// A new pixman picture (the caller unrefs it) of the source's region, sampled through `inv`
// (target pixels to region pixels) from the box's corner; null when it cannot be made or the
// transform does not fit the compositor's fixed point.
pixman_image_t* newSampledRegion(const PixelSource& source, const PixelRect& region,
                                 const double inv[6], const PixelBox& box) {
    const std::size_t stride =
        source.stride ? source.stride : static_cast<std::size_t>(source.width) * 4;
    auto* first = const_cast<std::uint8_t*>(source.pixels) +
                  static_cast<std::size_t>(region.y) * stride +
                  static_cast<std::size_t>(region.x) * 4;
    PixmanRef src(pixman_image_create_bits(kPixelFormat, region.width, region.height,
                                           reinterpret_cast<std::uint32_t*>(first),
                                           static_cast<int>(stride)));
    if (!src.image)
        return nullptr;
    // The transform maps box pixels (origin at the box's corner, so the translation stays small
    // wherever the box lies) to region pixels; composites read the source from (0, 0).
    const double boxTx = inv[0] * box.x0 + inv[2] * box.y0 + inv[4];
    const double boxTy = inv[1] * box.x0 + inv[3] * box.y0 + inv[5];
    if (!(std::fabs(boxTx) < kFixedMax) || !(std::fabs(boxTy) < kFixedMax))
        return nullptr;
    pixman_transform_t m;
    m.matrix[0][0] = pixman_double_to_fixed(inv[0]);
    m.matrix[0][1] = pixman_double_to_fixed(inv[2]);
    m.matrix[0][2] = pixman_double_to_fixed(boxTx);
    m.matrix[1][0] = pixman_double_to_fixed(inv[1]);
    m.matrix[1][1] = pixman_double_to_fixed(inv[3]);
    m.matrix[1][2] = pixman_double_to_fixed(boxTy);
    m.matrix[2][0] = 0;
    m.matrix[2][1] = 0;
    m.matrix[2][2] = pixman_fixed_1;
    const bool integerShift = inv[0] == 1.0 && inv[1] == 0.0 && inv[2] == 0.0 && inv[3] == 1.0 &&
                              boxTx == std::floor(boxTx) && boxTy == std::floor(boxTy);
    pixman_image_set_transform(src.image, &m);
    // Sampling at exact pixel centres gives the same pixels with either filter; nearest is
    // faster.
    pixman_image_set_filter(
        src.image, integerShift ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src.image, PIXMAN_REPEAT_NONE);
    return std::exchange(src.image, nullptr);
}

// Any blend state without a compositor operator: the fragments (the sampled region through
// `mask`) go to a scratch picture, then through the blend equation, only where the pixel centre
// lies inside the quad.
void blendSampledRegion(RenderTarget& target, pixman_image_t* sampled, pixman_image_t* mask,
                        const double inv[6], const PixelRect& region, const PixelBox& box,
                        const BlendState& blend) {
    const int cw = box.x1 - box.x0, ch = box.y1 - box.y0;
    const double w = region.width, h = region.height;
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(cw) * ch * 4, 0);
    PixmanRef tmp(pixman_image_create_bits(
        kPixelFormat, cw, ch, reinterpret_cast<std::uint32_t*>(scratch.data()), cw * 4));
    if (!tmp.image)
        return;
    pixman_image_composite32(PIXMAN_OP_SRC, sampled, mask, tmp.image, 0, 0, 0, 0, 0, 0, cw, ch);
    for (int y = box.y0; y < box.y1; ++y) {
        std::uint8_t* row = target.getPixels() + static_cast<std::size_t>(y) * target.getStride();
        const std::uint8_t* srow = scratch.data() + static_cast<std::size_t>(y - box.y0) * cw * 4;
        for (int x = box.x0; x < box.x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double u = inv[0] * px + inv[2] * py + inv[4];
            const double v = inv[1] * px + inv[3] * py + inv[5];
            if (u < 0.0 || v < 0.0 || u >= w || v >= h)
                continue;
            const std::uint8_t* sp = srow + static_cast<std::size_t>(x - box.x0) * 4;
            const float s[4] = {sp[0] / 255.0f, sp[1] / 255.0f, sp[2] / 255.0f, sp[3] / 255.0f};
            blendPixel(row + static_cast<std::size_t>(x) * 4, s, blend);
        }
    }
}

} // namespace

// --- RenderTarget -------------------------------------------------------------------------------

RenderTarget::RenderTarget(int widthInPixels, int heightInPixels, float contentScale)
    : m_contentScale(contentScale > 0.0f ? contentScale : 1.0f) {
    if (widthInPixels < 1 || heightInPixels < 1 || widthInPixels > kRenderTargetSideMax ||
        heightInPixels > kRenderTargetSideMax ||
        static_cast<long long>(widthInPixels) * heightInPixels > kRenderTargetPixelsMax) {
        // 0 x 0 is the screen before it has a size: empty, not an error.
        if (widthInPixels != 0 || heightInPixels != 0)
            log("RenderTarget: size %d x %d is outside the limits", widthInPixels, heightInPixels);
        return;
    }
    m_width = widthInPixels;
    m_height = heightInPixels;
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height * 4, 0);
    m_image = pixman_image_create_bits(kPixelFormat, m_width, m_height,
                                       reinterpret_cast<std::uint32_t*>(m_pixels.data()),
                                       static_cast<int>(getStride()));
    if (!m_image) {
        m_width = m_height = 0;
        m_pixels.clear();
    }
}

RenderTarget::~RenderTarget() {
    if (m_image)
        pixman_image_unref(m_image);
}

Size RenderTarget::getSizeInPoints() const {
    return {m_width / m_contentScale, m_height / m_contentScale};
}

PixelSource RenderTarget::asSource() const {
    return {m_pixels.data(), m_width, m_height, getStride()};
}

void RenderTarget::clear(const Color4F& color) {
    if (!m_image)
        return;
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    const std::uint8_t px[4] = {toByte(std::clamp(color.r, 0.0f, 1.0f) * a),
                                toByte(std::clamp(color.g, 0.0f, 1.0f) * a),
                                toByte(std::clamp(color.b, 0.0f, 1.0f) * a), toByte(a)};
    // The compositor's word fill: one 32-bit store per pixel, not four byte copies.
    std::uint32_t word = 0;
    std::memcpy(&word, px, sizeof word);
    if (m_width > 0 && m_height > 0 &&
        !pixman_fill(reinterpret_cast<std::uint32_t*>(m_pixels.data()), m_width, 32, 0, 0, m_width,
                     m_height, word)) {
        for (std::size_t i = 0; i + 4 <= m_pixels.size(); i += 4)
            std::memcpy(m_pixels.data() + i, px, 4);
    }
}

Color4B RenderTarget::pixelAt(int x, int yFromTop) const {
    if (x < 0 || yFromTop < 0 || x >= m_width || yFromTop >= m_height)
        return {0, 0, 0, 0};
    const std::uint8_t* p = m_pixels.data() + static_cast<std::size_t>(yFromTop) * getStride() +
                            static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Color4B RenderTarget::pixelAtGL(int x, int yFromBottom) const {
    return pixelAt(x, m_height - 1 - yFromBottom);
}

Image* RenderTarget::newImage() const {
    if (!m_image)
        return nullptr;
    return Image::createWithPixels(m_pixels.data(), m_width, m_height, getStride());
}

bool RenderTarget::savePng(const std::string& path, std::string* error) const {
    if (!m_image) {
        const std::string message = path + ": nothing to save (the target has no pixels)";
        log("%s", message.c_str());
        if (error)
            *error = message;
        return false;
    }
    const Image::PngSettings settings; // the fast form
    return Image::writePngFile(path, m_pixels.data(), m_width, m_height, getStride(), settings,
                               error);
}

// --- Renderer: targets and state
// ------------------------------------------------------------------

Renderer& Renderer::shared() {
    if (!g_shared)
        g_shared = std::make_unique<Renderer>();
    return *g_shared;
}

void Renderer::purgeShared() {
    g_shared.reset();
}

Renderer::Renderer() : m_screen(std::make_unique<RenderTarget>(0, 0, 1.0f)) {}

Renderer::~Renderer() = default;

void Renderer::setScreenSize(int widthInPixels, int heightInPixels, float contentScale) {
    if (m_screen->isValid() && m_screen->getWidth() == widthInPixels &&
        m_screen->getHeight() == heightInPixels && m_screen->getContentScale() == contentScale)
        return;
    // A pushed screen must not dangle: resizing is refused while it is on the stack.
    for (const SavedState& s : m_stack) {
        if (s.target == m_screen.get()) {
            log("Renderer: the screen cannot be resized while it is being drawn into");
            return;
        }
    }
    m_screen = std::make_unique<RenderTarget>(widthInPixels, heightInPixels, contentScale);
}

bool Renderer::pushTarget(RenderTarget* target) {
    if (!target)
        return false;
    m_stack.push_back({target, m_scissorEnabled, m_scissorBox, m_blend});
    return true;
}

bool Renderer::popTarget() {
    if (m_stack.empty())
        return false;
    const SavedState s = m_stack.back();
    m_stack.pop_back();
    m_scissorEnabled = s.scissorEnabled;
    m_scissorBox = s.scissorBox;
    m_blend = s.blend;
    return true;
}

RenderTarget& Renderer::getCurrentTarget() {
    return m_stack.empty() ? *m_screen : *m_stack.back().target;
}

Affine Renderer::getProjection() {
    const RenderTarget& t = getCurrentTarget();
    const float s = t.getContentScale();
    return {s, 0.0f, 0.0f, -s, 0.0f, static_cast<float>(t.getHeight())};
}

void Renderer::setScissorBox(const ScissorBox& box) {
    m_scissorBox = {box.x, box.y, std::max(box.width, 0), std::max(box.height, 0)};
}

bool Renderer::drawableBox(int* x0, int* y0, int* x1, int* y1) {
    const RenderTarget& t = getCurrentTarget();
    if (!t.isValid())
        return false;
    *x0 = 0;
    *y0 = 0;
    *x1 = t.getWidth();
    *y1 = t.getHeight();
    if (m_scissorEnabled) {
        // Bottom-left origin to rows top-down; 64-bit sums so that huge boxes do not wrap.
        const long long sx0 = m_scissorBox.x;
        const long long sx1 = sx0 + m_scissorBox.width;
        const long long sy1 = t.getHeight() - static_cast<long long>(m_scissorBox.y);
        const long long sy0 = sy1 - m_scissorBox.height;
        *x0 = static_cast<int>(std::max<long long>(*x0, sx0));
        *x1 = static_cast<int>(std::min<long long>(*x1, sx1));
        *y0 = static_cast<int>(std::max<long long>(*y0, sy0));
        *y1 = static_cast<int>(std::min<long long>(*y1, sy1));
    }
    return *x0 < *x1 && *y0 < *y1;
}

// --- Drawing
// --------------------------------------------------------------------------------------

void Renderer::clear(const Color4F& color) {
    getCurrentTarget().clear(color);
}

void Renderer::drawImage(const PixelSource& source, const PixelRect& region,
                         const Affine& regionToWorld, const QuadStyle& style) {
    if (!source.isValid() || region.width <= 0 || region.height <= 0 || region.x < 0 ||
        region.y < 0 || region.x > source.width - region.width ||
        region.y > source.height - region.height)
        return;
    if (style.opacity == 0 && style.blend == BlendState::premultipliedOver())
        return;
    RenderTarget& target = getCurrentTarget();
    PixelBox drawable;
    if (!drawableBox(&drawable.x0, &drawable.y0, &drawable.x1, &drawable.y1))
        return;
    const Affine toPixels = Affine::concat(regionToWorld, getProjection());
    double inv[6];
    if (!invertDouble(toPixels, inv))
        return;
    // The compositor's transforms are 16.16 fixed point: a quad shrunk so far that one target
    // pixel spans more than that many image pixels is not drawn.
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(inv[i]) < kFixedMax))
            return;
    PixelBox box;
    if (!quadBox(toPixels, region, drawable, &box))
        return;
    PixmanRef src(newSampledRegion(source, region, inv, box));
    if (!src.image)
        return;

    const unsigned o = style.opacity;
    const bool tinted = !(style.tint == Color3B(255, 255, 255));
    const unsigned tr = premultiplySample(style.tint.r, static_cast<std::uint8_t>(o));
    const unsigned tg = premultiplySample(style.tint.g, static_cast<std::uint8_t>(o));
    const unsigned tb = premultiplySample(style.tint.b, static_cast<std::uint8_t>(o));
    pixman_color_t alphaColor = pixmanColor(o, o, o, o);
    pixman_color_t tintColor = pixmanColor(tr, tg, tb, o);
    PixmanRef alphaMask(o < 255 ? pixman_image_create_solid_fill(&alphaColor) : nullptr);
    PixmanRef tintMask(tinted ? pixman_image_create_solid_fill(&tintColor) : nullptr);
    if (tintMask.image)
        pixman_image_set_component_alpha(tintMask.image, 1);
    pixman_image_t* dst = target.getPixmanImage();
    const int x0 = box.x0, y0 = box.y0, cw = box.x1 - box.x0, ch = box.y1 - box.y0;

    pixman_op_t op;
    if (fastOperator(style.blend, &op) && (op != PIXMAN_OP_SRC)) {
        if (!tinted) {
            pixman_image_composite32(op, src.image, alphaMask.image, dst, 0, 0, 0, 0, x0, y0, cw,
                                     ch);
        } else if (op == PIXMAN_OP_ADD) {
            pixman_image_composite32(PIXMAN_OP_ADD, src.image, tintMask.image, dst, 0, 0, 0, 0, x0,
                                     y0, cw, ch);
        } else {
            // Tinted "over": the target keeps (1 - fragment alpha) of itself, then the tinted
            // colour is added. A component-alpha OVER would scale the target per channel.
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, src.image, alphaMask.image, dst, 0, 0,
                                     0, 0, x0, y0, cw, ch);
            pixman_image_composite32(PIXMAN_OP_ADD, src.image, tintMask.image, dst, 0, 0, 0, 0, x0,
                                     y0, cw, ch);
        }
        return;
    }
    blendSampledRegion(target, src.image, tinted ? tintMask.image : alphaMask.image, inv, region,
                       box, style.blend);
}

void Renderer::drawImageInRect(const PixelSource& source, const PixelRect& region, const Rect& dest,
                               const Affine& nodeToWorld, const QuadStyle& style) {
    if (region.width <= 0 || region.height <= 0)
        return;
    // Region pixels (y down from the top) onto dest (y up): x' = dest.x + u * sx,
    // y' = dest.maxY - v * sy.
    const float sx = dest.size.width / static_cast<float>(region.width);
    const float sy = dest.size.height / static_cast<float>(region.height);
    const Affine regionToNode{sx, 0.0f, 0.0f, -sy, dest.origin.x, dest.getMaxY()};
    drawImage(source, region, Affine::concat(regionToNode, nodeToWorld), style);
}

void Renderer::drawSolidRect(const Rect& rect, const Affine& nodeToWorld,
                             const Color4F& premultiplied, const BlendState& blend) {
    if (!(rect.size.width > 0.0f) || !(rect.size.height > 0.0f))
        return;
    const Affine toPixels = Affine::concat(nodeToWorld, getProjection());
    pixman_op_t op;
    if (toPixels.b == 0.0f && toPixels.c == 0.0f && fastOperator(blend, &op)) {
        int bx0, by0, bx1, by1;
        if (!drawableBox(&bx0, &by0, &bx1, &by1))
            return;
        const double xa = static_cast<double>(toPixels.a) * rect.getMinX() + toPixels.tx;
        const double xb = static_cast<double>(toPixels.a) * rect.getMaxX() + toPixels.tx;
        const double ya = static_cast<double>(toPixels.d) * rect.getMinY() + toPixels.ty;
        const double yb = static_cast<double>(toPixels.d) * rect.getMaxY() + toPixels.ty;
        int x0, x1, y0, y1;
        centreSpan(std::min(xa, xb), std::max(xa, xb), &x0, &x1);
        centreSpan(std::min(ya, yb), std::max(ya, yb), &y0, &y1);
        x0 = std::max(x0, bx0);
        y0 = std::max(y0, by0);
        x1 = std::min(x1, bx1);
        y1 = std::min(y1, by1);
        if (x0 >= x1 || y0 >= y1)
            return;
        pixman_color_t c = pixmanColor(toByte(premultiplied.r), toByte(premultiplied.g),
                                       toByte(premultiplied.b), toByte(premultiplied.a));
        PixmanRef solid(pixman_image_create_solid_fill(&c));
        if (!solid.image)
            return;
        pixman_image_composite32(op, solid.image, nullptr, getCurrentTarget().getPixmanImage(), 0,
                                 0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        return;
    }
    // Turned or skewed rectangles (and unusual blend states) go through the rasteriser.
    const Vec2 p[4] = {toPixels.apply({rect.getMinX(), rect.getMinY()}),
                       toPixels.apply({rect.getMaxX(), rect.getMinY()}),
                       toPixels.apply({rect.getMaxX(), rect.getMaxY()}),
                       toPixels.apply({rect.getMinX(), rect.getMaxY()})};
    const Color4F& k = premultiplied;
    auto v = [&](const Vec2& q) { return ColorVertex{q.x, q.y, k.r, k.g, k.b, k.a}; };
    const ColorVertex tri[6] = {v(p[0]), v(p[1]), v(p[2]), v(p[0]), v(p[2]), v(p[3])};
    rasterizeTriangles(tri, 6, blend);
}

void Renderer::drawTriangles(const ColorVertex* vertices, std::size_t count,
                             const Affine& toWorld) {
    if (!vertices || count < 3)
        return;
    const Affine toPixels = Affine::concat(toWorld, getProjection());
    std::vector<ColorVertex> mapped(vertices, vertices + (count - count % 3));
    for (ColorVertex& v : mapped) {
        const Vec2 p = toPixels.apply({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
    }
    rasterizeTriangles(mapped.data(), mapped.size(), m_blend);
}

// Edge functions over the triangle's bounding box, evaluated at pixel centres in double
// precision. A centre exactly on an edge belongs to the triangle when the edge is a left edge
// (the inside lies to its right) or a top edge (horizontal, inside below), so triangles sharing
// an edge cover each of its pixels once. Colours are barycentric mixes of the vertex colours.
void Renderer::rasterizeTriangles(const ColorVertex* vertices, std::size_t count,
                                  const BlendState& blend) {
    if (!vertices)
        return;
    RenderTarget& target = getCurrentTarget();
    int bx0, by0, bx1, by1;
    if (!drawableBox(&bx0, &by0, &bx1, &by1))
        return;
    for (std::size_t t = 0; t + 3 <= count; t += 3) {
        const ColorVertex* v[3] = {&vertices[t], &vertices[t + 1], &vertices[t + 2]};
        double X[3], Y[3];
        bool finite = true;
        for (int i = 0; i < 3; ++i) {
            X[i] = v[i]->x;
            Y[i] = v[i]->y;
            finite = finite && std::isfinite(X[i]) && std::isfinite(Y[i]);
        }
        if (!finite)
            continue;
        double area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
        if (area == 0.0)
            continue;
        if (area < 0.0) {
            std::swap(v[1], v[2]);
            std::swap(X[1], X[2]);
            std::swap(Y[1], Y[2]);
            area = -area;
        }
        // Edge i runs from vertex (i+1) to (i+2); its function is positive inside and is the
        // (unnormalised) weight of vertex i.
        double ea[3], eb[3], ec[3];
        bool inclusive[3];
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3, k = (i + 2) % 3;
            // E(p) = (X[k] - X[j]) * (p.y - Y[j]) - (Y[k] - Y[j]) * (p.x - X[j])
            ea[i] = -(Y[k] - Y[j]);
            eb[i] = X[k] - X[j];
            ec[i] = -(ea[i] * X[j] + eb[i] * Y[j]);
            // The gradient (ea, eb) points inside.
            inclusive[i] = ea[i] > 0.0 || (ea[i] == 0.0 && eb[i] > 0.0);
        }
        // One colour for the whole triangle: no interpolation, so no rounding of the weights.
        const bool flat = v[0]->r == v[1]->r && v[0]->r == v[2]->r && v[0]->g == v[1]->g &&
                          v[0]->g == v[2]->g && v[0]->b == v[1]->b && v[0]->b == v[2]->b &&
                          v[0]->a == v[1]->a && v[0]->a == v[2]->a;
        const float flatColor[4] = {
            std::clamp(v[0]->r, 0.0f, 1.0f), std::clamp(v[0]->g, 0.0f, 1.0f),
            std::clamp(v[0]->b, 0.0f, 1.0f), std::clamp(v[0]->a, 0.0f, 1.0f)};
        const double minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
        const double minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
        const int x0 = std::max(bx0, toPixelIndex(std::floor(minX)));
        const int x1 = std::min(bx1, toPixelIndex(std::ceil(maxX)) + 1);
        const int y0 = std::max(by0, toPixelIndex(std::floor(minY)));
        const int y1 = std::min(by1, toPixelIndex(std::ceil(maxY)) + 1);
        for (int y = y0; y < y1; ++y) {
            std::uint8_t* row =
                target.getPixels() + static_cast<std::size_t>(y) * target.getStride();
            const double py = y + 0.5;
            for (int x = x0; x < x1; ++x) {
                const double px = x + 0.5;
                double e[3];
                bool inside = true;
                for (int i = 0; i < 3 && inside; ++i) {
                    e[i] = ea[i] * px + eb[i] * py + ec[i];
                    inside = e[i] > 0.0 || (e[i] == 0.0 && inclusive[i]);
                }
                if (!inside)
                    continue;
                if (flat) {
                    blendPixel(row + static_cast<std::size_t>(x) * 4, flatColor, blend);
                    continue;
                }
                const float w0 = static_cast<float>(e[0] / area);
                const float w1 = static_cast<float>(e[1] / area);
                const float w2 = static_cast<float>(e[2] / area);
                const float s[4] = {
                    std::clamp(w0 * v[0]->r + w1 * v[1]->r + w2 * v[2]->r, 0.0f, 1.0f),
                    std::clamp(w0 * v[0]->g + w1 * v[1]->g + w2 * v[2]->g, 0.0f, 1.0f),
                    std::clamp(w0 * v[0]->b + w1 * v[1]->b + w2 * v[2]->b, 0.0f, 1.0f),
                    std::clamp(w0 * v[0]->a + w1 * v[1]->a + w2 * v[2]->a, 0.0f, 1.0f)};
                blendPixel(row + static_cast<std::size_t>(x) * 4, s, blend);
            }
        }
    }
}

void Renderer::compositeTarget(const RenderTarget& source, std::uint8_t opacity,
                               const std::vector<std::uint8_t>* mask) {
    RenderTarget& target = getCurrentTarget();
    if (!source.isValid() || opacity == 0 || source.getWidth() != target.getWidth() ||
        source.getHeight() != target.getHeight())
        return;
    int x0, y0, x1, y1;
    if (!drawableBox(&x0, &y0, &x1, &y1))
        return;
    const std::size_t pixels = static_cast<std::size_t>(source.getWidth()) * source.getHeight();
    std::vector<std::uint8_t> scaled;
    PixmanRef maskImage(nullptr);
    if (mask) {
        if (mask->size() != pixels)
            return;
        // a8 rows are padded to four bytes.
        const int w = source.getWidth();
        const int stride = (w + 3) & ~3;
        scaled.assign(static_cast<std::size_t>(stride) * source.getHeight(), 0);
        for (int y = 0; y < source.getHeight(); ++y)
            for (int x = 0; x < w; ++x)
                scaled[static_cast<std::size_t>(y) * stride + x] =
                    premultiplySample((*mask)[static_cast<std::size_t>(y) * w + x], opacity);
        maskImage.image =
            pixman_image_create_bits(PIXMAN_a8, w, source.getHeight(),
                                     reinterpret_cast<std::uint32_t*>(scaled.data()), stride);
    } else if (opacity < 255) {
        pixman_color_t c = pixmanColor(opacity, opacity, opacity, opacity);
        maskImage.image = pixman_image_create_solid_fill(&c);
    }
    pixman_image_composite32(PIXMAN_OP_OVER, source.getPixmanImage(), maskImage.image,
                             target.getPixmanImage(), x0, y0, x0, y0, x0, y0, x1 - x0, y1 - y0);
}

// --- Screen ------------------------------------------------------------------------------------

Image* Renderer::newScreenImage() const {
    return m_screen->newImage();
}

bool Renderer::saveScreenPng(const std::string& path, std::string* error) const {
    return m_screen->savePng(path, error);
}

} // namespace vorlen::engine
