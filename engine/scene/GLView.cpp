/*
 * Creates an autoreleased view holding a frame size in pixels, with neither side negative.
 */
#include "engine/scene/GLView.h"

#include "engine/base/Autoreleased.h"

#include <new>

namespace vorlen::engine {

GLView* GLView::create(const Size& frameSizeInPixels) {
    auto* view = new (std::nothrow) GLView();
    if (!view)
        return nullptr;
    view->setFrameSize(frameSizeInPixels.width, frameSizeInPixels.height);
    return autoreleased(view);
}

void GLView::setFrameSize(float width, float height) {
    // A NaN also fails the comparison and is stored as 0.
    m_frameSize = {width > 0.0f ? width : 0.0f, height > 0.0f ? height : 0.0f};
}

} // namespace vorlen::engine
