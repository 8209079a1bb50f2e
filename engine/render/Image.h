#pragma once

// A decoded picture: 8-bit RGBA pixels, alpha premultiplied, rows top-down (the first row is the
// top of the picture, as image files store it), tightly packed (stride = 4 × width). This is the
// form the renderer composites and the form render targets hold.
//
// Decoding works on bytes in memory (a whole file read with FileUtils::getFileData): PNG through
// libpng, JPEG through libjpeg-turbo, TIFF through libtiff. Whatever the file holds (palette,
// grey, 16 bits per sample, CMYK JPEG, a TIFF's own layout) comes out as 8-bit RGBA. No gamma or
// colour-profile conversion is done: samples are taken as stored. Pictures without alpha get
// alpha 255. Straight (unassociated) alpha in the file is premultiplied with exact rounding:
// c' = round(c × a ÷ 255).
//
// Failure is a return value: truncated or corrupt data, an unsupported layout or a picture larger
// than kImageSideMax / kImagePixelsMax leaves the image empty, sets a message
// "<origin>: <problem>" and logs it. Nothing a file holds can crash the decoder.

#include "engine/base/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlen::engine {

// Compression of PNG files written by savePng / encodePng: the level (0..9) of the zlib
// stream, whether rows are filtered with every filter (the smallest files, the slowest, through
// libpng), and the fast form snapshots use: each row as its difference to the row above. Without
// filterRows the rows are compressed whole with libdeflate, Up-filtered (fastRuns) or unfiltered;
// screens of flat colour and smooth pictures come out smaller, and several times faster, than
// through zlib. The same pixels always give the same bytes.
struct PngSettings {
    int zlibLevel = 1;
    bool filterRows = false;
    bool fastRuns = true; // without filterRows: the Up filter
};

class Image : public Object {
public:
    enum class Format { Png, Jpeg, Tiff };

    using PngSettings = vorlen::engine::PngSettings;

    Image() = default;
    ~Image() override;

    // An autoreleased image decoded from the bytes in the given format; null on failure (the
    // message in *error when given, and in the log). origin names the data in messages (usually
    // the file path).
    static Image* createWithImageData(const unsigned char* data, std::size_t size, Format format,
                                      const std::string& origin = "image data",
                                      std::string* error = nullptr);
    // An autoreleased image holding a copy of premultiplied RGBA pixels (rows top-down, stride
    // bytes apart; stride 0 means 4 × width). Null for a size outside the limits or no pixels.
    static Image* createWithPixels(const std::uint8_t* pixels, int width, int height,
                                   std::size_t stride = 0);

    // The format the bytes announce by their signature (PNG, JPEG, TIFF); false when none fits.
    static bool detectFormat(const unsigned char* data, std::size_t size, Format* format);

    // Decodes; on failure the image is left empty and false is returned. See the header comment.
    bool initWithImageData(const unsigned char* data, std::size_t size, Format format,
                           const std::string& origin = "image data", std::string* error = nullptr);
    bool initWithPixels(const std::uint8_t* pixels, int width, int height, std::size_t stride = 0);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool isEmpty() const { return m_pixels.empty(); }
    // Premultiplied RGBA, 4 × width × height bytes, rows top-down.
    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    std::vector<std::uint8_t>& getPixels() { return m_pixels; }
    std::size_t getStride() const { return static_cast<std::size_t>(m_width) * 4; }
    // Whether the decoded file carried an alpha channel (or transparency); pixels of an image
    // made from pixels count as having alpha.
    bool hasAlpha() const { return m_hasAlpha; }

    // The premultiplied pixel at (x, y), y counted from the top; all zero outside the picture.
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };
    Pixel pixelAt(int x, int y) const;

    // Writes the image as an 8-bit RGBA PNG (alpha un-premultiplied, rounded to nearest). On
    // failure false, the message "<path>: <problem>" in *error and in the log; a partly written
    // file is removed.
    bool savePng(const std::string& path, const PngSettings& settings = {},
                 std::string* error = nullptr) const;

    // Encodes premultiplied RGBA pixels (rows top-down, stride bytes apart, 0 = 4 × width) as a
    // PNG into *out. False (and *error set) when the size is outside the limits or libpng fails.
    static bool encodePng(const std::uint8_t* pixels, int width, int height, std::size_t stride,
                          std::vector<unsigned char>* out, const PngSettings& settings = {},
                          std::string* error = nullptr);
    // Encodes and writes to a file, as savePng does.
    static bool writePngFile(const std::string& path, const std::uint8_t* pixels, int width,
                             int height, std::size_t stride, const PngSettings& settings = {},
                             std::string* error = nullptr);

    // Pixels held by all images alive now; a decode that would take it beyond
    // kImageLivePixelsMax is refused.
    static unsigned long long getLivePixels();
    // Pictures held outside images (label pictures) count against the same budget: reserve
    // takes the pixels when they fit (false, and nothing taken, when not); release gives back
    // what was reserved.
    static bool reserveLivePixels(unsigned long long pixels);
    static void releaseLivePixels(unsigned long long pixels);
    // Whether a picture of that size is within kImageSideMax and kImagePixelsMax.
    static bool isWithinPictureLimits(unsigned long long width, unsigned long long height);
    // The size the bytes' header announces, read without decoding any pixel and without the
    // limits applied; false (the problem in *error) when the header cannot be read.
    static bool readSize(const unsigned char* data, std::size_t size, Format format, int* width,
                         int* height, std::string* error = nullptr);
    // Called on the engine's thread when a picture of that many pixels would go beyond
    // kImageLivePixelsMax: it lets go of pictures kept but not shown and answers whether it
    // let go of any (the budget is then checked again). The texture cache installs it; null
    // removes it.
    using LivePixelsReclaimer = bool (*)(unsigned long long pixels);
    static void setLivePixelsReclaimer(LivePixelsReclaimer reclaimer);
    // How many files were decoded into pictures in this process (successful decodes only).
    static unsigned long long getDecodeCount();

private:
    void clear();

    int m_width = 0;
    int m_height = 0;
    bool m_hasAlpha = false;
    std::vector<std::uint8_t> m_pixels;
};

// Premultiplies one 8-bit sample by an 8-bit alpha with exact rounding: round(c × a ÷ 255).
inline std::uint8_t premultiplySample(std::uint8_t c, std::uint8_t a) {
    const unsigned t = static_cast<unsigned>(c) * a + 128u;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// Undoes premultiplication: round(c × 255 ÷ a), clamped to 255; 0 when alpha is 0.
inline std::uint8_t unpremultiplySample(std::uint8_t c, std::uint8_t a) {
    if (a == 0)
        return 0;
    const unsigned v = (static_cast<unsigned>(c) * 255u + a / 2u) / a;
    return static_cast<std::uint8_t>(v > 255u ? 255u : v);
}

} // namespace vorlen::engine
