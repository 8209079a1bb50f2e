#pragma once

// What a snapshot shows of the host's native views: each view that is shown (not hidden, not
// fully transparent) as an outline at its frame, two points wide, with its kind and UI code
// ("video 1", "web 2", "text 3", "ad 4") written inside its top-left corner, in one colour per
// kind. The frame is in the screen's points with the origin at the bottom left, as the player
// hands it to the host. A desktop run has no native views to draw, so this stands in for them.

#include "engine/base/Ref.h"

#include <map>

namespace vorlen::engine {
class Node;
}

namespace vorlen::host {
struct NativeView;
}

namespace vorlen::tools {

class ViewOutlines {
public:
    // Outline thickness in points, and the text size of the labels.
    static constexpr float kLineWidth = 2.0f;
    static constexpr float kLabelSize = 12.0f;

    // A node tree drawing the outlines of the views, to be visited over the rendered screen;
    // null when no view is shown.
    static engine::Ref<engine::Node> build(const std::map<int, host::NativeView>& views);
    // "video", "web", "text" or "ad".
    static const char* kindName(const host::NativeView& view);
};

} // namespace vorlen::tools
