#pragma once

// A texture: the picture a sprite draws, as the renderer reads it (premultiplied RGBA, rows
// top-down), with its size in pixels and in points.
//
// Size in points = size in pixels ÷ the director's content scale factor, read when asked (the
// factor is a property of the device and is set before media are loaded).

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

namespace vorlen::engine {

class Image;

class Texture : public Object {
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    // An autoreleased texture showing the image (retained, not copied); null for a null or empty
    // image.
    static Texture* createWithImage(Image* image);
    // Shows the image; false (texture unchanged) for a null or empty image. Calling it again
    // replaces the picture, which is how a render texture hands on what was drawn into it.
    bool initWithImage(Image* image);

    Image* getImage() const { return m_image.get(); }
    int getPixelsWide() const;
    int getPixelsHigh() const;
    Size getContentSizeInPixels() const;
    // Pixels ÷ content scale factor.
    Size getContentSize() const;
    // The pixels for the renderer; invalid (no pixels) for a texture without an image.
    PixelSource getPixelSource() const;

private:
    Ref<Image> m_image;
};

} // namespace vorlen::engine
