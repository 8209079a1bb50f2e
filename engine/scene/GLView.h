#pragma once

// The drawing surface the director shows its scenes on. Headless: it only holds the frame size
// in pixels.

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace vorlen::engine {

class GLView : public Object {
public:
    // An autoreleased view of that frame size in pixels.
    static GLView* create(const Size& frameSizeInPixels);

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }

private:
    Size m_frameSize;
};

} // namespace vorlen::engine
