#pragma once

// A text label: a node showing UTF-8 text in a font and size, inside a box of given dimensions
// (0 fits the text in that direction), wrapped at the box's width and aligned in it. Layout,
// fonts and the rules for breaking lines are TextLayout's and FontCache's.
//
// The content size is the laid-out box in points (the dimensions where given). The text is
// rendered at the director's content scale factor into 8-bit coverage and drawn as a white
// picture with alpha = coverage, tinted by the node's colour and faded by its opacity; the
// picture's top-left pixel sits at the box's top-left corner. Layout follows every change of
// text, font, size, dimensions or alignment at once (so the content size is always current);
// the picture is rendered when first needed after a change, and again when the content scale
// factor has changed or the font cache was purged.

#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlen::engine {

class Label : public Node {
public:
    // An autoreleased label.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions = Size(),
                         TextHAlignment hAlignment = TextHAlignment::Left,
                         TextVAlignment vAlignment = TextVAlignment::Top);
    Label() = default;
    ~Label() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_style.fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_style.fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_style.dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_style.hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return m_style.vAlignment; }

    // The layout at the current content scale factor.
    const TextLayout& getLayout();
    // The rendered picture: coverage (one byte a pixel) and the premultiplied white RGBA drawn,
    // both getLayout().getPixelWidth() x getPixelHeight(), rows top-down. Both are empty when
    // the picture would be larger than a decoded picture may be (kImageSideMax, kImagePixelsMax)
    // or would take the pixels of all pictures alive beyond kImageLivePixelsMax: the label's
    // picture counts against that budget while it is held, and such a label draws nothing
    // (one log line).
    const std::vector<std::uint8_t>& getCoverage();
    const std::vector<std::uint8_t>& getPixels();

    void draw(Renderer* renderer, const Affine& nodeToWorld) override;

private:
    void relayout();
    // Lays out again when the content scale factor changed since the last layout, or the fonts
    // it used were closed.
    void followScale();
    void renderPicture();
    // Drops the picture and gives its pixels back to the budget.
    void releasePicture();

    std::string m_text;
    TextStyle m_style;
    TextLayout m_layout;
    bool m_pictureDirty = true;
    std::vector<std::uint8_t> m_coverage;
    std::vector<std::uint8_t> m_pixels;
    // Pixels of the picture reserved in the budget of live pictures.
    unsigned long long m_reservedPixels = 0;
};

} // namespace vorlen::engine
