/*
 * Builds a node tree that draws the host's native views as coloured frames with a label. build()
 * walks the views by code, skips those not shown, and adds four bars and a label for each of the
 * others to one root. colourOf() and kindName() both choose by the view's kind, so a new kind
 * needs a case in each.
 */
#include "tools/play/ViewOutlines.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "host/DesktopHost.h"

#include <algorithm>
#include <string>

namespace vorlen::tools {

namespace {

// White is the answer for a kind outside the cases; there is no default label, so compilers can
// warn when a kind is added without a colour.
engine::Color4B colourOf(const host::NativeView& view) {
    switch (view.kind) {
    case host::NativeView::Kind::Video:
        return {230, 0, 230, 255};
    case host::NativeView::Kind::WebView:
        return {0, 120, 255, 255};
    case host::NativeView::Kind::TextEdit:
        return {0, 170, 0, 255};
    case host::NativeView::Kind::AdView:
        return {255, 140, 0, 255};
    }
    return {255, 255, 255, 255};
}

// Written as !(w > 0) so that a NaN size is refused along with zero and negative ones.
void addBar(engine::Node* root, const engine::Color4B& colour, float x, float y, float w, float h) {
    if (!(w > 0.0f) || !(h > 0.0f))
        return;
    engine::LayerColor* bar = engine::LayerColor::create(colour, engine::Size(w, h));
    bar->setPosition(engine::Vec2(x, y));
    root->addChild(bar);
}

} // namespace

const char* ViewOutlines::kindName(const host::NativeView& view) {
    switch (view.kind) {
    case host::NativeView::Kind::Video:
        return "video";
    case host::NativeView::Kind::WebView:
        return "web";
    case host::NativeView::Kind::TextEdit:
        return "text";
    case host::NativeView::Kind::AdView:
        return "ad";
    }
    return "view";
}

engine::Ref<engine::Node> ViewOutlines::build(const std::map<int, host::NativeView>& views) {
    engine::Ref<engine::Node> root;
    for (const auto& [code, view] : views) {
        if (view.hidden || !(view.alpha > 0.0f))
            continue;
        // The root is made with the first shown view, which is how an empty result stays null.
        if (!root)
            root = engine::retainRef(engine::Node::create());
        const engine::Color4B colour = colourOf(view);
        const engine::Rect& f = view.frame;
        const float x = f.origin.x, y = f.origin.y, w = f.size.width, h = f.size.height;
        // Half the smaller side limits the thickness, so opposite bars meet but never overlap: a
        // view 100 by 3 gets bars of 1.5.
        const float line = std::min({kLineWidth, w / 2.0f, h / 2.0f});
        addBar(root.get(), colour, x, y, w, line);
        // The origin is at the bottom left, so this is the top edge: a frame at (10, 20) of 200 by
        // 100 has it at y 118, and the right bar at x 208.
        addBar(root.get(), colour, x, y + h - line, w, line);
        addBar(root.get(), colour, x, y, line, h);
        addBar(root.get(), colour, x + w - line, y, line, h);
        const std::string text = std::string(kindName(view)) + " " + std::to_string(code);
        engine::Label* label = engine::Label::create(text, "", kLabelSize);
        label->setColor(engine::Color3B(colour.r, colour.g, colour.b));
        // Anchored by its top-left corner, so the text hangs down from just inside the frame: for
        // the same frame it starts at (14, 117).
        label->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        label->setPosition(engine::Vec2(x + line + 2.0f, y + h - line - 1.0f));
        root->addChild(label);
    }
    return root;
}

} // namespace vorlen::tools
