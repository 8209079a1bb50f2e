/*
 * Allocates a pixel target for a size in points and puts it on the shared renderer's target stack,
 * so that drawing between begin and end lands in it. Drawn as a node, the same pixels are
 * stretched over the content size. initWithSize has to succeed first: while m_target is null,
 * drawing and clearing do nothing and the image calls report failure. m_beginCount holds the
 * begins still open on this object, and the destructor closes them.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Limits.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <cctype>

namespace vorlen::engine {

namespace {

// Only the tail of s is lower-cased, so the suffix must be given in lower case: "shot.JPG" matches
// ".jpg", but no name would match ".JPG".
bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    if (s.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = static_cast<char>(
            std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])));
        if (c != tail[i])
            return false;
    }
    return true;
}

} // namespace

RenderTexture* RenderTexture::create(float widthInPoints, float heightInPoints) {
    return makeAutoreleased<RenderTexture>(
        [&](RenderTexture& rt) { return rt.initWithSize(widthInPoints, heightInPoints); });
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    // A texture destroyed while drawing into it must not stay on the renderer's stack.
    while (m_beginCount > 0)
        end();
}

bool RenderTexture::initWithSize(float widthInPoints, float heightInPoints) {
    if (!Node::init())
        return false;
    const float scale = Director::shared().getContentScaleFactor();
    const double w = static_cast<double>(widthInPoints) * scale;
    const double h = static_cast<double>(heightInPoints) * scale;
    // Written as negated comparisons so that a NaN size is refused as well. The check is on
    // pixels: at scale 2, 0.4 points gives 0.8 and fails, while 100.6 points gives 201.2 and
    // becomes 201 pixels.
    if (!(w >= 1.0) || !(h >= 1.0) || w > static_cast<double>(kRenderTargetSideMax) ||
        h > static_cast<double>(kRenderTargetSideMax)) {
        log("RenderTexture: size %g x %g points is outside the limits",
            static_cast<double>(widthInPoints), static_cast<double>(heightInPoints));
        return false;
    }
    m_target = std::make_unique<RenderTarget>(static_cast<int>(w), static_cast<int>(h), scale);
    if (!m_target->isValid()) {
        m_target.reset();
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({widthInPoints, heightInPoints});
    return true;
}

int RenderTexture::getPixelWidth() const {
    return m_target ? m_target->getWidth() : 0;
}

int RenderTexture::getPixelHeight() const {
    return m_target ? m_target->getHeight() : 0;
}

void RenderTexture::begin() {
    if (!m_target)
        return;
    Renderer::shared().pushTarget(m_target.get());
    ++m_beginCount;
}

void RenderTexture::beginWithClear(const Color4F& color) {
    // The clear goes straight to the target, not through the renderer's current target, so it can
    // come before the push.
    clear(color);
    begin();
}

void RenderTexture::end() {
    if (m_beginCount == 0)
        return;
    Renderer& renderer = Renderer::shared();
    // Pops only when this texture is on top; otherwise the pop would take away a target that
    // someone else pushed.
    if (renderer.getPushedTargetCount() > 0 && &renderer.getCurrentTarget() == m_target.get())
        renderer.popTarget();
    else
        log("RenderTexture::end: the texture is not the current target");
    // Lowered even when nothing was popped, which guarantees that the destructor's loop ends.
    --m_beginCount;
}

void RenderTexture::clear(const Color4F& color) {
    if (m_target)
        m_target->clear(color);
}

void RenderTexture::drawNode(Node* node) {
    if (!node || !m_target)
        return;
    begin();
    const Node* parent = node->getParent();
    // The temporary SceneRenderer defaults to the shared renderer, the same one begin pushed the
    // target on.
    SceneRenderer().visitNode(node,
                              parent ? parent->getNodeToWorldTransform() : Affine::identity());
    end();
}

Image* RenderTexture::newImage() const {
    return m_target ? m_target->newImage() : nullptr;
}

bool RenderTexture::saveToFile(const std::string& path, std::string* error) const {
    // Tested before the target, so a refused extension is reported even when there are no pixels.
    for (const char* ext : {".jpg", ".jpeg", ".tif", ".tiff"}) {
        if (endsWith(path, ext)) {
            const std::string message = path + ": only PNG files are written";
            log("%s", message.c_str());
            if (error)
                *error = message;
            return false;
        }
    }
    if (!m_target) {
        const std::string message = path + ": the render texture has no pixels";
        log("%s", message.c_str());
        if (error)
            *error = message;
        return false;
    }
    return m_target->savePng(path, error);
}

void RenderTexture::draw(Renderer* renderer, const Affine& nodeToWorld) {
    if (!renderer || !m_target)
        return;
    // Drawing a texture into itself would read the pixels being written.
    if (&renderer->getCurrentTarget() == m_target.get())
        return;
    QuadStyle style;
    style.tint = m_color;
    style.opacity = m_opacity;
    // The source rectangle is in pixels and the destination in points: 100 x 50 points at scale 2
    // draws all 200 x 100 pixels into a 100 x 50 rectangle.
    renderer->drawImageInRect(
        m_target->asSource(), {0, 0, m_target->getWidth(), m_target->getHeight()},
        Rect(0.0f, 0.0f, m_contentSize.width, m_contentSize.height), nodeToWorld, style);
}

} // namespace vorlen::engine
