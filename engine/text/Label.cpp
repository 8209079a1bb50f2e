/*
 * Lays out a text at the director's content scale and draws it as one tinted picture. Setters redo
 * the layout at once, which fixes the content size, but only mark the picture as out of date;
 * drawing or asking for the pixels renders it. Before that, the layout is checked against the
 * current scale and font faces. The picture's pixels are reserved from the budget shared with
 * decoded images and given back when it is replaced or the label dies.
 */
#include "engine/text/Label.h"

#include "engine/base/Autoreleased.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/system/Log.h"

#include <algorithm>

namespace vorlen::engine {

namespace {

float contentScale() {
    return Director::shared().getContentScaleFactor();
}

} // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    return autoreleased(label);
}

Label::~Label() {
    releasePicture();
}

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment,
                           TextVAlignment vAlignment) {
    m_text = text;
    m_style.fontName = fontName;
    m_style.fontSize = fontSize;
    m_style.dimensions = dimensions;
    m_style.hAlignment = hAlignment;
    m_style.vAlignment = vAlignment;
    relayout();
    // False means that no font was found; the label is set up all the same, and create returns it
    // regardless.
    return m_layout.getPrimaryFont() != nullptr;
}

void Label::setString(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    relayout();
}

void Label::setFontName(const std::string& name) {
    m_style.fontName = name;
    relayout();
}

void Label::setFontSize(float size) {
    m_style.fontSize = size;
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    m_style.dimensions = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    m_style.hAlignment = alignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    m_style.vAlignment = alignment;
    relayout();
}

void Label::relayout() {
    m_layout.layout(m_text, m_style, contentScale());
    m_pictureDirty = true;
    setContentSize(m_layout.getSizeInPoints());
}

void Label::followScale() {
    // Faces vanish when the font cache is purged, so a layout made with them must be redone before
    // use. One without a primary font is redone only when the scale changes.
    if (m_layout.getScale() != contentScale() ||
        (m_layout.getPrimaryFont() && !m_layout.isCurrent()))
        relayout();
}

const TextLayout& Label::getLayout() {
    followScale();
    return m_layout;
}

void Label::renderPicture() {
    followScale();
    if (!m_pictureDirty)
        return;
    // Cleared before the early returns, so a refused picture is not tried and logged again on each
    // draw, only after the next layout.
    m_pictureDirty = false;
    // The old reservation goes back first; otherwise the label would count twice against the
    // budget while it is redrawn.
    releasePicture();
    const auto width = static_cast<unsigned long long>(std::max(0, m_layout.getPixelWidth()));
    const auto height = static_cast<unsigned long long>(std::max(0, m_layout.getPixelHeight()));
    if (width == 0 || height == 0)
        return;
    // Decision: a label's picture takes memory as a decoded picture does (five bytes a pixel
    // here); without a budget, a few labels of long text in a large font and box took
    // gigabytes and minutes. Such a picture is held to the limits of decoded pictures.
    if (!Image::isWithinPictureLimits(width, height) || !Image::reserveLivePixels(width * height)) {
        log("label: a picture of %llu x %llu pixels is beyond the budget of pictures; it is not "
            "drawn",
            width, height);
        return;
    }
    // Recorded only once the reservation has succeeded, so that releasePicture gives back exactly
    // what was taken.
    m_reservedPixels = width * height;
    m_coverage = m_layout.rasterize();
    m_pixels.resize(m_coverage.size() * 4);
    for (std::size_t i = 0; i < m_coverage.size(); ++i) {
        std::uint8_t* p = &m_pixels[i * 4];
        // White with premultiplied alpha: coverage 128 becomes 128, 128, 128, 128, and the text
        // colour comes from the tint in draw.
        p[0] = p[1] = p[2] = p[3] = m_coverage[i];
    }
}

void Label::releasePicture() {
    Image::releaseLivePixels(m_reservedPixels);
    // Zeroed so that a second release gives nothing back twice.
    m_reservedPixels = 0;
    m_coverage.clear();
    // clear alone would keep the memory allocated.
    m_coverage.shrink_to_fit();
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

const std::vector<std::uint8_t>& Label::getCoverage() {
    renderPicture();
    return m_coverage;
}

const std::vector<std::uint8_t>& Label::getPixels() {
    renderPicture();
    return m_pixels;
}

void Label::draw(Renderer* renderer, const Affine& nodeToWorld) {
    if (!renderer)
        return;
    renderPicture();
    const int width = m_layout.getPixelWidth();
    const int height = m_layout.getPixelHeight();
    // Also catches a refused picture, where the layout has a size but the pixel buffer is empty.
    if (width <= 0 || height <= 0 ||
        m_pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return;
    PixelSource source;
    source.pixels = m_pixels.data();
    source.width = width;
    source.height = height;
    const float scale = m_layout.getScale();
    const float w = static_cast<float>(width) / scale;
    const float h = static_cast<float>(height) / scale;
    // Pixels become points through the layout's scale: 200 pixels at scale 2 are 100 points. With
    // a content height of 30 and a picture height of 20, the rectangle spans y 10 to 30.
    const Rect dest(0.0f, m_contentSize.height - h, w, h);
    QuadStyle style;
    style.tint = m_color;
    style.opacity = m_opacity;
    renderer->drawImageInRect(source, PixelRect{0, 0, width, height}, dest, nodeToWorld, style);
}

} // namespace vorlen::engine
