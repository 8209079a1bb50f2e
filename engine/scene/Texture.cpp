/*
 * Wraps one retained Image as a drawable texture: creation goes through initWithImage, and the
 * sizes and the renderer's pixel view are read from the current image at each call, so replacing
 * it changes them all at once.
 */
#include "engine/scene/Texture.h"

#include "engine/base/Autoreleased.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

namespace vorlen::engine {

Texture::~Texture() = default;

Texture* Texture::createWithImage(Image* image) {
    return makeAutoreleased<Texture>([&](Texture& t) { return t.initWithImage(image); });
}

bool Texture::initWithImage(Image* image) {
    if (!image || image->isEmpty())
        return false;
    m_image.reset(image);
    return true;
}

int Texture::getPixelsWide() const {
    return m_image ? m_image->getWidth() : 0;
}

int Texture::getPixelsHigh() const {
    return m_image ? m_image->getHeight() : 0;
}

Size Texture::getContentSizeInPixels() const {
    return {static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh())};
}

Size Texture::getContentSize() const {
    // At a scale factor of 2, a picture of 200 by 100 pixels measures 100 by 50 points.
    return getContentSizeInPixels() / Director::shared().getContentScaleFactor();
}

PixelSource Texture::getPixelSource() const {
    if (!m_image)
        return {};
    return {m_image->getPixels().data(), m_image->getWidth(), m_image->getHeight(),
            m_image->getStride()};
}

} // namespace vorlen::engine
