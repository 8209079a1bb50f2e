/*
 * Checks the decoding of PNG, JPEG and TIFF bytes into 8-bit premultiplied RGBA, top row first,
 * and the encoding of such pixels back to PNG. Most pictures are built in memory: a layout or raw
 * samples go through a test writer, the bytes through the decoder, and the pixels are compared
 * with values worked out separately. Cut, damaged, mislabelled and oversized input must fail with
 * a message. Images belong to a release pool opened around each test, and their pixels count
 * against one shared budget, so tests that come near it free pictures or give reservations back
 * themselves.
 */
#include "engine/base/Limits.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/Image.h"
#include "engine/system/Log.h"
#include "tests/engine/ImageTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include <zlib.h>

namespace engine = vorlen::engine;
using engine::Image;
using imagetest::Bytes;
using imagetest::premultiplied;

namespace {

// Opens a release pool before each test and closes it afterwards. The create functions hand out
// images that the tests do not delete; closing the pool lets them go.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ReleasePool::push();
        // Many tests provoke failures on purpose, so log output is switched off during a test and
        // returned to stderr afterwards. The lines are still kept in memory, where a test can read
        // them.
        engine::Log::setSink(nullptr);
        engine::Log::clear();
    }
    void TearDown() override {
        engine::ReleasePool::pop();
        engine::Log::setSink(stderr);
    }

    // The origin is fixed as "pic", which is why expected messages in the tests that use this
    // helper begin with "pic: ".
    static Image* decode(const Bytes& bytes, Image::Format format, std::string* error = nullptr) {
        return Image::createWithImageData(bytes.data(), bytes.size(), format, "pic", error);
    }
};

// The tolerance is 0 unless a caller allows for rounding or lossy compression, so by default each
// channel must match exactly.
void expectPixel(const Image& image, int x, int y, int r, int g, int b, int a, int tolerance = 0) {
    const Image::Pixel p = image.pixelAt(x, y);
    EXPECT_NEAR(p.r, r, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(p.g, g, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(p.b, b, tolerance) << "blue at " << x << "," << y;
    EXPECT_NEAR(p.a, a, tolerance) << "alpha at " << x << "," << y;
}

// --- PNG ----------------------------------------------------------------------------------------

TEST_F(ImageTest, PngStraightAlphaIsPremultipliedWithExactRounding) {
    // One row holding many (colour, alpha) pairs, including the halfway-prone ones.
    const std::vector<std::pair<int, int>> pairs = {{255, 0},  {255, 1}, {255, 128}, {200, 100},
                                                    {1, 128},  {127, 3}, {254, 254}, {100, 255},
                                                    {77, 200}, {33, 51}, {250, 7},   {0, 77}};
    // Only size and rows are set, so the picture takes the layout's own colour type and depth,
    // which expect four bytes a pixel here.
    imagetest::PngLayout layout;
    layout.width = static_cast<int>(pairs.size());
    layout.height = 1;
    // Each pair tests three colours under one alpha. For (200, 100) the stored pixel is 200, 55,
    // 100, 100, and its red becomes 200 x 100 / 255, about 78.4, before rounding.
    for (auto [c, a] : pairs) {
        layout.rows.push_back(static_cast<unsigned char>(c));
        layout.rows.push_back(static_cast<unsigned char>(255 - c));
        layout.rows.push_back(static_cast<unsigned char>(c / 2));
        layout.rows.push_back(static_cast<unsigned char>(a));
    }
    Image* image = decode(imagetest::writePng(layout), Image::Format::Png);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), layout.width);
    EXPECT_EQ(image->getHeight(), 1);
    EXPECT_TRUE(image->hasAlpha());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        auto [c, a] = pairs[i];
        // No tolerance is passed: being one level off in any channel fails, so the decoder must
        // round exactly as the helper does.
        expectPixel(*image, static_cast<int>(i), 0, premultiplied(c, a), premultiplied(255 - c, a),
                    premultiplied(c / 2, a), a);
    }
}

TEST_F(ImageTest, PngRowsComeTopDown) {
    imagetest::PngLayout layout;
    // In a column of red, green and blue, a decoder that filled rows from the bottom would swap
    // the first and the last. The middle row would look right either way.
    layout.width = 1;
    layout.height = 3;
    layout.colorType = PNG_COLOR_TYPE_RGB;
    layout.rows = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    Image* image = decode(imagetest::writePng(layout), Image::Format::Png);
    ASSERT_NE(image, nullptr);
    // RGB has no alpha channel, so hasAlpha is false although the decoded pixels carry an alpha of
    // 255.
    EXPECT_FALSE(image->hasAlpha());
    expectPixel(*image, 0, 0, 255, 0, 0, 255);
    expectPixel(*image, 0, 1, 0, 255, 0, 255);
    expectPixel(*image, 0, 2, 0, 0, 255, 255);
}

// Every stored layout comes out as the same 8-bit premultiplied RGBA.
struct PngLayoutCase {
    const char* name;
    imagetest::PngLayout layout;
    // Expected premultiplied pixels of the 2 x 2 picture, row by row.
    std::vector<Image::Pixel> expected;
};

// Builds one 2 x 2 picture for each stored form, together with the pixels it must decode to.
// Pixels are listed left to right and then down, the order in which the test walks them.
std::vector<PngLayoutCase> pngLayoutCases() {
    std::vector<PngLayoutCase> cases;
    {
        PngLayoutCase c{"grey 8", {}, {}};
        // The braces give width, height, colour type, bit depth, interlacing, row bytes, palette
        // colours and palette alphas, in that order.
        c.layout = {2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {0, 100, 200, 255}, {}, {}};
        c.expected = {
            {0, 0, 0, 255}, {100, 100, 100, 255}, {200, 200, 200, 255}, {255, 255, 255, 255}};
        cases.push_back(c);
    }
    {
        // 1-bit grey: bits 1,0 / 0,1, padded to a byte per row.
        PngLayoutCase c{"grey 1 bit", {}, {}};
        // 0x80 is 10000000 in binary, so the first row is white then black; 0x40 is 01000000,
        // black then white. The six lower bits are padding, and a set bit must widen to 255, not
        // to 1.
        c.layout = {2, 2, PNG_COLOR_TYPE_GRAY, 1, false, {0x80, 0x40}, {}, {}};
        c.expected = {{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}};
        cases.push_back(c);
    }
    {
        PngLayoutCase c{"grey alpha", {}, {}};
        // Samples come as grey and alpha in turn: (200, 128), (50, 255), (255, 0), (10, 10). The
        // opaque one keeps its 50 and the clear one loses its 255.
        c.layout = {2,  2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {200, 128, 50, 255, 255, 0, 10, 10},
                    {}, {}};
        // The grey is premultiplied once and repeated in red, green and blue.
        const auto p = [](int v, int a) {
            const auto m = static_cast<std::uint8_t>(premultiplied(v, a));
            return Image::Pixel{m, m, m, static_cast<std::uint8_t>(a)};
        };
        c.expected = {p(200, 128), p(50, 255), p(255, 0), p(10, 10)};
        cases.push_back(c);
    }
    {
        // Palette with a transparency table: index 0 half transparent, 1 opaque, 2 clear.
        PngLayoutCase c{"palette with transparency", {}, {}};
        // The row bytes are palette indices: 0, 1 in the top row and 2, 1 below.
        c.layout = {2,
                    2,
                    PNG_COLOR_TYPE_PALETTE,
                    8,
                    false,
                    {0, 1, 2, 1},
                    {{255, 0, 0}, {0, 0, 255}, {9, 9, 9}},
                    {128, 255, 0}};
        // Index 2 has the colour 9, 9, 9 but an alpha of 0, so premultiplying must leave nothing
        // of it.
        c.expected = {{static_cast<std::uint8_t>(premultiplied(255, 128)), 0, 0, 128},
                      {0, 0, 255, 255},
                      {0, 0, 0, 0},
                      {0, 0, 255, 255}};
        cases.push_back(c);
    }
    {
        // 16-bit RGBA: samples scale to 8 bits by rounding (v × 255 ÷ 65535).
        PngLayoutCase c{"rgba 16 bit", {}, {}};
        // PNG stores 16-bit samples with the high byte first, whatever the machine's own order is.
        auto be = [](Bytes& out, int v) {
            out.push_back(static_cast<unsigned char>(v >> 8));
            out.push_back(static_cast<unsigned char>(v & 0xFF));
        };
        Bytes rows;
        const int samples[4][4] = {{65535, 0, 0, 65535},
                                   {0x8080, 0x7F7F, 0x0101, 65535},
                                   {65535, 65535, 65535, 0x8000},
                                   {0, 0, 0, 0}};
        for (const auto& px : samples)
            for (int v : px)
                be(rows, v);
        c.layout = {2, 2, PNG_COLOR_TYPE_RGBA, 16, false, rows, {}, {}};
        // Adding 32767, about half the divisor, makes the integer division round to nearest. For
        // 0x8000: 32768 x 255 + 32767 is 8388607, and divided by 65535 that gives 128. The
        // products stay below 17 million, well inside an int.
        auto to8 = [](int v) { return (v * 255 + 32767) / 65535; };
        c.expected = {{255, 0, 0, 255},
                      {static_cast<std::uint8_t>(to8(0x8080)),
                       static_cast<std::uint8_t>(to8(0x7F7F)),
                       static_cast<std::uint8_t>(to8(0x0101)), 255},
                      {static_cast<std::uint8_t>(premultiplied(255, to8(0x8000))),
                       static_cast<std::uint8_t>(premultiplied(255, to8(0x8000))),
                       static_cast<std::uint8_t>(premultiplied(255, to8(0x8000))),
                       static_cast<std::uint8_t>(to8(0x8000))},
                      {0, 0, 0, 0}};
        cases.push_back(c);
    }
    {
        PngLayoutCase c{"interlaced rgb", {}, {}};
        // Interlacing stores the pixels out of order, over several passes. Twelve different
        // samples show up any pixel that lands in the wrong place.
        c.layout = {2,  2, PNG_COLOR_TYPE_RGB, 8, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                    {}, {}};
        c.expected = {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {10, 11, 12, 255}};
        cases.push_back(c);
    }
    return cases;
}

TEST_F(ImageTest, PngLayoutsDecodeToPremultipliedRgba8) {
    for (const auto& c : pngLayoutCases()) {
        SCOPED_TRACE(c.name);
        Image* image = decode(imagetest::writePng(c.layout), Image::Format::Png);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->getWidth(), 2);
        ASSERT_EQ(image->getHeight(), 2);
        // 2 x 2 pixels of 4 bytes make 16, so the decoded rows carry no padding even where the
        // file's rows did.
        ASSERT_EQ(image->getPixels().size(), 16u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(image->pixelAt(i % 2, i / 2), c.expected[i]) << "pixel " << i;
    }
}

// --- JPEG ---------------------------------------------------------------------------------------

TEST_F(ImageTest, JpegColourLayoutsDecodeToOpaqueRgba) {
    // 8 x 8 flat blocks survive quality 100 within a few levels.
    const int w = 8, h = 8;
    // The same 64 flat pixels in three colour layouts: three bytes each for RGB, one for grey and
    // four for CMYK.
    Bytes rgb, grey, cmyk;
    for (int i = 0; i < w * h; ++i) {
        rgb.insert(rgb.end(), {200, 40, 90});
        grey.push_back(120);
        // Pure red in ink terms (C 0, M 255, Y 255, K 0), stored inverted.
        cmyk.insert(cmyk.end(), {255, 0, 0, 255});
    }
    // samples is a reference, so the vectors above must live as long as the cases do.
    struct Case {
        const char* name;
        imagetest::JpegColor color;
        const Bytes& samples;
        int r, g, b;
    } cases[] = {{"rgb", imagetest::JpegColor::Rgb, rgb, 200, 40, 90},
                 {"grey", imagetest::JpegColor::Grey, grey, 120, 120, 120},
                 {"adobe cmyk", imagetest::JpegColor::AdobeCmyk, cmyk, 255, 0, 0}};
    // The CMYK case shows that the stored inks are turned round: taken as they stand, 255 for both
    // cyan and black would come out black, not red.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = decode(imagetest::writeJpeg(w, h, c.color, c.samples), Image::Format::Jpeg);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), w);
        EXPECT_EQ(image->getHeight(), h);
        EXPECT_FALSE(image->hasAlpha());
        // Steps of 7 over a side of 8 visit 0 and 7, so the four corners are checked, within 3
        // levels because JPEG is lossy.
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 7)
                expectPixel(*image, x, y, c.r, c.g, c.b, 255, 3);
    }
}

TEST_F(ImageTest, JpegKeepsTopRowOnTop) {
    // Top half white, bottom half black, in 8-row blocks.
    const int w = 8, h = 16;
    // The edge between white and black lies at row 8, exactly between two blocks, so compression
    // does not smear one half into the other.
    Bytes grey;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            grey.push_back(y < 8 ? 255 : 0);
    Image* image =
        decode(imagetest::writeJpeg(w, h, imagetest::JpegColor::Grey, grey), Image::Format::Jpeg);
    ASSERT_NE(image, nullptr);
    // Rows 2 and 13 lie well inside their halves. A picture decoded upside down would have them
    // the other way round.
    expectPixel(*image, 3, 2, 255, 255, 255, 255, 3);
    expectPixel(*image, 3, 13, 0, 0, 0, 255, 3);
}

// --- TIFF ---------------------------------------------------------------------------------------

TEST_F(ImageTest, TiffLayoutsDecodeToPremultipliedRgba8) {
    struct Case {
        const char* name;
        imagetest::TiffLayout layout;
        // Expected premultiplied pixels of the 2 x 1 picture.
        Image::Pixel expected[2];
        // How far a channel may be off. It is 0 except where libtiff does the premultiplying with
        // a rounding of its own.
        int tolerance;
    };
    // Each layout gives width, height, samples per pixel, photometric kind, meaning of the extra
    // sample, compression and samples. The two RGBA forms differ only in that extra sample:
    // straight alpha must be multiplied in, while associated alpha is already in the colours, so
    // 100, 50, 25, 128 has to pass through unchanged.
    const Case cases[] = {
        {"rgb",
         {2, 1, 3, PHOTOMETRIC_RGB, 0, COMPRESSION_NONE, {10, 20, 30, 250, 128, 0}},
         {{10, 20, 30, 255}, {250, 128, 0, 255}},
         0},
        {"rgb lzw",
         {2, 1, 3, PHOTOMETRIC_RGB, 0, COMPRESSION_LZW, {10, 20, 30, 250, 128, 0}},
         {{10, 20, 30, 255}, {250, 128, 0, 255}},
         0},
        {"rgba straight alpha",
         {2,
          1,
          4,
          PHOTOMETRIC_RGB,
          EXTRASAMPLE_UNASSALPHA,
          COMPRESSION_NONE,
          {200, 100, 50, 128, 255, 255, 255, 0}},
         {{static_cast<std::uint8_t>(premultiplied(200, 128)),
           static_cast<std::uint8_t>(premultiplied(100, 128)),
           static_cast<std::uint8_t>(premultiplied(50, 128)), 128},
          {0, 0, 0, 0}},
         // The RGBA reader premultiplies straight alpha itself; allow its rounding.
         1},
        {"rgba premultiplied alpha",
         {2,
          1,
          4,
          PHOTOMETRIC_RGB,
          EXTRASAMPLE_ASSOCALPHA,
          COMPRESSION_NONE,
          {100, 50, 25, 128, 7, 8, 9, 255}},
         {{100, 50, 25, 128}, {7, 8, 9, 255}},
         0},
        {"grey straight alpha",
         {2,
          1,
          2,
          PHOTOMETRIC_MINISBLACK,
          EXTRASAMPLE_UNASSALPHA,
          COMPRESSION_NONE,
          {200, 100, 255, 255}},
         {{static_cast<std::uint8_t>(premultiplied(200, 100)),
           static_cast<std::uint8_t>(premultiplied(200, 100)),
           static_cast<std::uint8_t>(premultiplied(200, 100)), 100},
          {255, 255, 255, 255}},
         0},
        {"grey",
         {2, 1, 1, PHOTOMETRIC_MINISBLACK, 0, COMPRESSION_NONE, {0, 90}},
         {{0, 0, 0, 255}, {90, 90, 90, 255}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = decode(imagetest::writeTiff(c.layout), Image::Format::Tiff);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->getWidth(), 2);
        ASSERT_EQ(image->getHeight(), 1);
        // One row of two pixels is enough for colour and alpha; the order of rows has its own
        // test.
        for (int x = 0; x < 2; ++x) {
            const auto& e = c.expected[x];
            expectPixel(*image, x, 0, e.r, e.g, e.b, e.a, c.tolerance);
        }
    }
}

TEST_F(ImageTest, TiffRowsComeTopDown) {
    // Red on top and blue at the bottom. libtiff's plain RGBA read puts its origin at the bottom
    // left, so the top-down order does not come by itself.
    imagetest::TiffLayout layout{
        1, 3, 3, PHOTOMETRIC_RGB, 0, COMPRESSION_NONE, {255, 0, 0, 0, 255, 0, 0, 0, 255}};
    Image* image = decode(imagetest::writeTiff(layout), Image::Format::Tiff);
    ASSERT_NE(image, nullptr);
    expectPixel(*image, 0, 0, 255, 0, 0, 255);
    expectPixel(*image, 0, 2, 0, 0, 255, 255);
}

// --- Bad data
// -------------------------------------------------------------------------------------

struct Sample {
    const char* name;
    Image::Format format;
    Bytes bytes;
};

// One intact file for each format, used as the starting point for damage. The pictures are small
// because the tests that follow decode them again for nearly every byte.
std::vector<Sample> validSamples() {
    imagetest::PngLayout png;
    png.width = 4;
    png.height = 4;
    // Four bytes a pixel, with red running from 0 to 240 in steps of 16 so that the data is not
    // flat.
    for (int i = 0; i < 16; ++i)
        png.rows.insert(png.rows.end(), {static_cast<unsigned char>(i * 16), 30, 60, 200});
    Bytes rgb;
    // 256 pixels, so i runs from 0 to 255 and just fits the byte.
    for (int i = 0; i < 16 * 16; ++i)
        rgb.insert(rgb.end(), {static_cast<unsigned char>(i), 77, 200});
    imagetest::TiffLayout tiff{4, 4, 3, PHOTOMETRIC_RGB, 0, COMPRESSION_NONE, {}};
    for (int i = 0; i < 16; ++i)
        tiff.samples.insert(tiff.samples.end(), {static_cast<unsigned char>(i), 1, 2});
    return {{"png", Image::Format::Png, imagetest::writePng(png)},
            {"jpeg", Image::Format::Jpeg,
             imagetest::writeJpeg(16, 16, imagetest::JpegColor::Rgb, rgb, 90)},
            {"tiff", Image::Format::Tiff, imagetest::writeTiff(tiff)}};
}

TEST_F(ImageTest, EveryTruncationFailsWithAMessageNamingTheOrigin) {
    for (const auto& sample : validSamples()) {
        SCOPED_TRACE(sample.name);
        // The intact file must decode first; otherwise failing prefixes would prove nothing about
        // the cut.
        ASSERT_NE(decode(sample.bytes, sample.format), nullptr) << "the full file decodes";
        // Lengths run from 0 to one byte short of the whole, so losing the very last byte must
        // fail too. That is strict for JPEG: libjpeg by itself only warns about an early end and
        // fills in the rest.
        for (std::size_t length = 0; length < sample.bytes.size(); ++length) {
            std::string error;
            Image* image = Image::createWithImageData(sample.bytes.data(), length, sample.format,
                                                      "cut.img", &error);
            EXPECT_EQ(image, nullptr) << "prefix of " << length << " bytes";
            // rfind with position 0 matches only at the start, so the message has to begin with
            // the origin.
            EXPECT_EQ(error.rfind("cut.img: ", 0), 0u) << error;
        }
    }
}

TEST_F(ImageTest, CorruptBytesNeverGiveAnInconsistentImage) {
    // Every byte in turn replaced: the decoder either fails cleanly or gives a picture whose
    // pixel block matches its size.
    for (const auto& sample : validSamples()) {
        SCOPED_TRACE(sample.name);
        int failures = 0;
        for (std::size_t i = 0; i < sample.bytes.size(); ++i) {
            // A fresh copy for each position, so the bytes are damaged one at a time and the
            // damage does not add up.
            Bytes bytes = sample.bytes;
            // XOR with a value other than 0 changes the byte whatever it was, so no round repeats
            // the intact file.
            bytes[i] ^= 0x5A;
            // A local image is initialised directly, because the create function gives only null
            // on failure. This way the object can be checked to be empty after a failed decode.
            Image image;
            std::string error;
            if (image.initWithImageData(bytes.data(), bytes.size(), sample.format, "x", &error)) {
                // Damage inside the pixel data may pass unnoticed in a format without checksums,
                // so success is allowed as long as size and pixel block agree. The cast comes
                // first so that the product is formed in size_t.
                EXPECT_EQ(image.getPixels().size(),
                          static_cast<std::size_t>(image.getWidth()) * image.getHeight() * 4);
                EXPECT_GT(image.getWidth(), 0);
            } else {
                ++failures;
                EXPECT_TRUE(image.isEmpty());
                EXPECT_FALSE(error.empty());
            }
        }
        // Damage to the signature or header alone must already be caught.
        EXPECT_GT(failures, 0);
    }
}

TEST_F(ImageTest, CorruptPngChecksumIsRefused) {
    imagetest::PngLayout layout;
    layout.width = 2;
    layout.height = 2;
    layout.colorType = PNG_COLOR_TYPE_RGB;
    layout.rows = Bytes(12, 80);
    // The 8 bytes of the signature, 4 of the length, 4 of the type and 13 of header data put the
    // checksum at byte 29. Flipping byte 30 damages the checksum alone, while the header values
    // stay valid.
    Bytes bytes = imagetest::writePng(layout);
    // The IHDR chunk's checksum sits at bytes 29..32.
    bytes[30] ^= 0xFF;
    std::string error;
    EXPECT_EQ(decode(bytes, Image::Format::Png, &error), nullptr);
    EXPECT_NE(error.find("pic: bad PNG data"), std::string::npos) << error;
}

TEST_F(ImageTest, WrongDecoderForTheDataFails) {
    const auto samples = validSamples();
    // Each sample goes to the two decoders that are not its own. The message must say what the
    // data is not, which tells a wrong format apart from a damaged file.
    for (const auto& sample : samples)
        for (auto format : {Image::Format::Png, Image::Format::Jpeg, Image::Format::Tiff}) {
            if (format == sample.format)
                continue;
            std::string error;
            EXPECT_EQ(decode(sample.bytes, format, &error), nullptr) << sample.name;
            EXPECT_NE(error.find("not a"), std::string::npos) << error;
        }
}

TEST_F(ImageTest, FailureIsLoggedAndEmptyInputRefused) {
    std::string error;
    // Null data with length 0 must be refused before anything is read. The caller's message and
    // the last log line are the same text.
    EXPECT_EQ(Image::createWithImageData(nullptr, 0, Image::Format::Png, "none.png", &error),
              nullptr);
    EXPECT_EQ(error, "none.png: no data");
    ASSERT_FALSE(engine::Log::lines().empty());
    EXPECT_EQ(engine::Log::lines().back(), "none.png: no data");
}

TEST_F(ImageTest, OversizedPictureIsRefusedBeforeDecoding) {
    // A 1-bit picture wider than the limit: small file, huge claim.
    imagetest::PngLayout layout;
    layout.width = static_cast<int>(engine::kImageSideMax) + 1;
    layout.height = 1;
    layout.colorType = PNG_COLOR_TYPE_GRAY;
    layout.bitDepth = 1;
    // One bit a pixel, rounded up to whole bytes: 9 pixels would need (9 + 7) / 8 = 2 bytes.
    layout.rows = Bytes(static_cast<std::size_t>(layout.width + 7) / 8, 0);
    std::string error;
    EXPECT_EQ(decode(imagetest::writePng(layout), Image::Format::Png, &error), nullptr);
    EXPECT_NE(error.find("pic: bad PNG data"), std::string::npos) << error;

    Bytes tall;
    // The same claim turned on its side: one pixel wide and one row too tall. At one 8-bit sample
    // a row it stays small, and LZW shrinks it further.
    imagetest::TiffLayout tiff{1, static_cast<int>(engine::kImageSideMax) + 1,
                               1, PHOTOMETRIC_MINISBLACK,
                               0, COMPRESSION_LZW,
                               {}};
    tiff.samples = Bytes(static_cast<std::size_t>(tiff.height), 0);
    EXPECT_EQ(decode(imagetest::writeTiff(tiff), Image::Format::Tiff, &error), nullptr);
    // The wording differs by format: the TIFF path names the size, while the PNG above is reported
    // as bad data.
    EXPECT_NE(error.find("picture too large"), std::string::npos) << error;
}

// The last accepted and the first refused side and pixel count, through the PNG decoder: 1-bit
// grey pictures, so that even the largest takes only a few bytes before it is decoded.
TEST_F(ImageTest, PicturesAtTheSideAndPixelLimitsDecodeAndOnePixelMoreIsRefused) {
    constexpr int side = static_cast<int>(engine::kImageSideMax);
    constexpr int half = 2048; // half x 2 half is exactly the pixel limit
    // 2048 x 4096 is 8388608 pixels. The check stops the build if the limit changes, because the
    // cases below would then no longer lie on its edge. The braces make the product 64 bits wide.
    static_assert(std::uint64_t{half} * 2 * half == engine::kImagePixelsMax);
    // Each limit is tried in both orientations. The first four cases step over the side limit with
    // a tiny pixel count; the last four step over the pixel limit with one extra column or row,
    // while 2048 x 4096 itself still decodes.
    const struct {
        int width, height;
        bool decodes;
    } cases[] = {
        {side, 1, true},        {1, side, true},
        {side + 1, 1, false},   {1, side + 1, false},
        {half, 2 * half, true}, {half + 1, 2 * half, false},
        {2 * half, half, true}, {2 * half, half + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        imagetest::PngLayout layout;
        layout.width = c.width;
        layout.height = c.height;
        layout.colorType = PNG_COLOR_TYPE_GRAY;
        layout.bitDepth = 1;
        // Rows are rounded up to whole bytes and filled with ones, so every pixel is white.
        layout.rows = Bytes(static_cast<std::size_t>((c.width + 7) / 8) * c.height, 0xFF);
        // Each picture is freed before the next: two of the largest would exceed the budget of
        // pictures alive at once.
        engine::ReleasePool::push();
        // From here to the pop the checks are EXPECTs: an ASSERT would leave the function at once
        // and the inner pool would stay open.
        std::string error;
        const Image* image = decode(imagetest::writePng(layout), Image::Format::Png, &error);
        EXPECT_EQ(image != nullptr, c.decodes) << error;
        if (image) {
            EXPECT_EQ(image->getWidth(), c.width);
            // The bottom right pixel is the last one decoded; finding it white shows that the
            // picture was filled to its end.
            expectPixel(*image, c.width - 1, c.height - 1, 255, 255, 255, 255);
        } else {
            EXPECT_NE(error.find("pic: bad PNG data"), std::string::npos) << error;
        }
        // Frees the picture, so image must not be used after this line.
        engine::ReleasePool::pop();
    }
}

// A JPEG of one pixel whose frame header claims the size given (the header is all that is
// read).
Bytes jpegClaiming(int width, int height) {
    // A real 1 x 1 file supplies valid headers; only the two size fields are then overwritten.
    // Each field has 16 bits, so a side may be at most 65535.
    Bytes bytes = imagetest::writeJpeg(1, 1, imagetest::JpegColor::Grey, Bytes{128});
    // The bound i + 8 keeps the furthest write below inside the buffer.
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
        // FF C0 opens a baseline frame header. Two bytes of marker, two of length and one of
        // precision come before the height, so it starts at i + 5 and the width at i + 7, high
        // byte first: 4096 is stored as 10 00.
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = static_cast<unsigned char>(height >> 8);
            bytes[i + 6] = static_cast<unsigned char>(height & 0xFF);
            bytes[i + 7] = static_cast<unsigned char>(width >> 8);
            bytes[i + 8] = static_cast<unsigned char>(width & 0xFF);
            // Only the first match is the frame header; the same two bytes further on must stay as
            // they are.
            break;
        }
    }
    return bytes;
}

TEST_F(ImageTest, SizeIsReadFromTheHeaderWithoutDecodingAnyPixel) {
    imagetest::PngLayout wide;
    // One pixel wider than a picture may be, so decoding would be refused, yet its size must still
    // be readable.
    wide.width = static_cast<int>(engine::kImageSideMax) + 1;
    wide.height = 2;
    wide.colorType = PNG_COLOR_TYPE_GRAY;
    wide.bitDepth = 1;
    wide.rows = Bytes(static_cast<std::size_t>((wide.width + 7) / 8) * 2, 0);
    imagetest::TiffLayout tall{1, static_cast<int>(engine::kImageSideMax) + 1,
                               1, PHOTOMETRIC_MINISBLACK,
                               0, COMPRESSION_LZW,
                               {}};
    tall.samples = Bytes(static_cast<std::size_t>(tall.height), 0);
    imagetest::PngLayout small;
    small.width = 3;
    small.height = 2;
    small.rows = Bytes(3 * 2 * 4, 255);
    const struct {
        const char* name;
        Bytes bytes;
        Image::Format format;
        int width, height;
        // Reading a size and accepting it are separate questions: readSize succeeds for each case,
        // and isWithinPictureLimits then judges the result. 4096 x 4096 is 16777216 pixels, twice
        // the limit, while 2048 x 4096 just meets it.
        bool withinLimits;
    } cases[] = {
        {"small PNG", imagetest::writePng(small), Image::Format::Png, 3, 2, true},
        {"PNG wider than the side limit", imagetest::writePng(wide), Image::Format::Png, wide.width,
         2, false},
        {"JPEG of 4096 x 4096 (more pixels than a picture may have)", jpegClaiming(4096, 4096),
         Image::Format::Jpeg, 4096, 4096, false},
        {"JPEG of 2048 x 4096", jpegClaiming(2048, 4096), Image::Format::Jpeg, 2048, 4096, true},
        {"TIFF taller than the side limit", imagetest::writeTiff(tall), Image::Format::Tiff, 1,
         tall.height, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count of live pixels is taken before the read and compared after it; had a picture
        // been made and kept, the count would have grown.
        const unsigned long long live = Image::getLivePixels();
        int width = 0, height = 0;
        std::string error;
        ASSERT_TRUE(
            Image::readSize(c.bytes.data(), c.bytes.size(), c.format, &width, &height, &error))
            << error;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(Image::isWithinPictureLimits(static_cast<unsigned long long>(width),
                                               static_cast<unsigned long long>(height)),
                  c.withinLimits);
        EXPECT_EQ(Image::getLivePixels(), live);
    }
    // A header cut short, or bytes of another format, cannot be read.
    const Bytes png = imagetest::writePng(small);
    std::string error;
    // Twenty bytes hold the signature (8), the chunk's length and type (8) and the width (4), so
    // the height is missing. Null outputs are accepted here.
    EXPECT_FALSE(Image::readSize(png.data(), 20, Image::Format::Png, nullptr, nullptr, &error));
    EXPECT_NE(error.find("bad PNG data"), std::string::npos) << error;
    EXPECT_FALSE(Image::readSize(png.data(), png.size(), Image::Format::Jpeg, nullptr, nullptr));
}

TEST_F(ImageTest, ReservedPixelsCountAgainstTheBudgetOfDecodedPictures) {
    imagetest::PngLayout small;
    small.width = 3;
    small.height = 2;
    small.rows = Bytes(3 * 2 * 4, 255);
    const Bytes png = imagetest::writePng(small);
    // The room is worked out from what is alive now, because the count is shared and need not be
    // 0.
    const unsigned long long room = engine::kImageLivePixelsMax - Image::getLivePixels();
    // More than there is room for is refused and takes nothing.
    EXPECT_FALSE(Image::reserveLivePixels(room + 1));
    // The largest value there is: with any picture alive, adding it to the live count would wrap
    // round to a small number and seem to fit.
    EXPECT_FALSE(Image::reserveLivePixels(~0ull));
    ASSERT_TRUE(Image::reserveLivePixels(room - 5));
    // Five pixels left: a picture of six is refused before it is decoded.
    std::string error;
    // The picture is 3 x 2, so it needs six pixels and only five are left.
    EXPECT_EQ(decode(png, Image::Format::Png, &error), nullptr);
    EXPECT_NE(error.find("budget"), std::string::npos) << error;
    // The same number must be given back as was reserved; the count is shared, so a remainder
    // would shrink the budget of later tests.
    Image::releaseLivePixels(room - 5);
    // The same bytes now decode, so the refusal came from the budget alone.
    EXPECT_NE(decode(png, Image::Format::Png), nullptr);
}

TEST_F(ImageTest, FormatIsDetectedFromTheSignature) {
    // Detection looks at the bytes only, and must name the format each sample was written in.
    for (const auto& sample : validSamples()) {
        Image::Format format{};
        ASSERT_TRUE(Image::detectFormat(sample.bytes.data(), sample.bytes.size(), &format))
            << sample.name;
        EXPECT_EQ(format, sample.format) << sample.name;
    }
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    EXPECT_FALSE(Image::detectFormat(text.data(), text.size(), nullptr));
    // A length of 0 must give false without the first byte being looked at.
    EXPECT_FALSE(Image::detectFormat(text.data(), 0, nullptr));
}

// --- Pixels and PNG encoding
// ----------------------------------------------------------------------

TEST_F(ImageTest, PixelsAreCopiedRowByRowHonouringTheStride) {
    // 2 x 2 picture in rows of 12 bytes (4 bytes of padding).
    const std::uint8_t rows[24] = {1, 2,  3,  4,  5,  6,  7,  8,  99, 99, 99, 99,
                                   9, 10, 11, 12, 13, 14, 15, 16, 99, 99, 99, 99};
    // The copy is packed: the source rows take 12 bytes and the image's own take 8. If the stride
    // were ignored, the second row would start at byte 8 and read 99s.
    Image* image = Image::createWithPixels(rows, 2, 2, 12);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getStride(), 8u);
    EXPECT_EQ(image->pixelAt(1, 0), (Image::Pixel{5, 6, 7, 8}));
    EXPECT_EQ(image->pixelAt(0, 1), (Image::Pixel{9, 10, 11, 12}));
    // Coordinates outside the picture, above or below the range, give a default pixel and do not
    // read past the buffer.
    EXPECT_EQ(image->pixelAt(2, 0), (Image::Pixel{}));
    EXPECT_EQ(image->pixelAt(0, -1), (Image::Pixel{}));
    // Two pixels need 8 bytes, so rows of 4 would overlap. Without a stride argument the rows
    // count as packed.
    EXPECT_EQ(Image::createWithPixels(rows, 2, 2, 4), nullptr) << "stride shorter than a row";
    EXPECT_EQ(Image::createWithPixels(rows, 0, 2), nullptr);
    EXPECT_EQ(Image::createWithPixels(nullptr, 2, 2), nullptr);
}

TEST_F(ImageTest, EncodedPngReadsBackAsTheStraightColours) {
    // Every premultiplied (c, a) pair with c <= a in steps: encoding un-premultiplies, another
    // reader sees straight colours, and decoding premultiplies back to the very same bytes.
    std::vector<std::uint8_t> pixels;
    // c, a - c and c / 2 are all at most a, as premultiplied colours must be. The steps of 3 end
    // exactly on 255, so fully opaque and fully clear pixels are both included.
    for (int a = 0; a <= 255; a += 3)
        for (int c = 0; c <= a; c += 5)
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(a - c),
                           static_cast<std::uint8_t>(c / 2), static_cast<std::uint8_t>(a)});
    const int width = static_cast<int>(pixels.size() / 4);
    Bytes png;
    std::string error;
    // A stride of 0 means packed rows, here one row holding all the pairs.
    ASSERT_TRUE(Image::encodePng(pixels.data(), width, 1, 0, &png, {}, &error)) << error;

    // Read without premultiplying, so the file's own values are seen and not what the engine's
    // decoder would make of them.
    const auto straight = imagetest::readPngStraight(png);
    ASSERT_EQ(straight.width, width);
    for (int i = 0; i < width; ++i) {
        const int a = pixels[i * 4 + 3];
        for (int k = 0; k < 3; ++k) {
            const int c = pixels[i * 4 + k];
            // This is c x 255 / a rounded to nearest, with halves going up. For c = 5 and a = 6
            // the exact value is 212.5, and (2550 + 6) / 12 gives 213. An alpha of 0 is set apart
            // to avoid dividing by it.
            const int expected = a == 0 ? 0 : (c * 255 * 2 + a) / (2 * a);
            ASSERT_EQ(straight.pixels[i * 4 + k], expected) << "pixel " << i << " channel " << k;
        }
        ASSERT_EQ(straight.pixels[i * 4 + 3], a);
    }

    Image* back = decode(png, Image::Format::Png);
    ASSERT_NE(back, nullptr);
    // The round trip is exact because dividing is off by at most half a level, and multiplying by
    // a / 255 shrinks that error before rounding: 213 x 6 / 255 is about 5.01, which is 5 again.
    EXPECT_EQ(back->getPixels(), pixels);
}

// Inflates the IDAT stream of a PNG and gives each row's filter byte.
std::vector<int> rowFilters(const Bytes& png, int width, int height) {
    Bytes idat;
    // Skips the 8-byte signature; the chunks follow it.
    std::size_t pos = 8;
    while (pos + 12 <= png.size()) {
        // Chunk lengths are stored high byte first and count the data only. The 12 bytes in the
        // loop and in the step forward are the length, type and checksum around it.
        const std::size_t length = (static_cast<std::size_t>(png[pos]) << 24) |
                                   (png[pos + 1] << 16) | (png[pos + 2] << 8) | png[pos + 3];
        const std::string type(png.begin() + pos + 4, png.begin() + pos + 8);
        // The compressed stream may be split over several IDAT chunks, so their data is joined
        // before it is inflated.
        if (type == "IDAT")
            idat.insert(idat.end(), png.begin() + pos + 8, png.begin() + pos + 8 + length);
        pos += 12 + length;
    }
    // Each row is preceded by one filter byte. The sum holds for 8-bit RGBA without interlacing:
    // 32 pixels make 129 bytes a row.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4 + 1;
    Bytes raw(rowBytes * height);
    uLongf rawSize = raw.size();
    // A stream that fails to inflate or has another length gives an empty list, so callers check
    // the number of rows first.
    if (uncompress(raw.data(), &rawSize, idat.data(), idat.size()) != Z_OK || rawSize != raw.size())
        return {};
    std::vector<int> filters;
    for (int y = 0; y < height; ++y)
        filters.push_back(raw[rowBytes * y]);
    return filters;
}

TEST_F(ImageTest, FastPngSettingsWriteUpRowsAndPlainSettingsUnfilteredOnes) {
    // A gradient: libpng would pick Sub/Up/Paeth for it when filtering is allowed.
    const int w = 32, h = 8;
    // All pixels are opaque, so no division by alpha alters the gradient. The largest values, 31 x
    // 8 = 248 and 7 x 30 = 210, fit a byte.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 8),
                                         static_cast<std::uint8_t>(y * 30), 7, 255});
    Bytes fast, plain, filtered;
    ASSERT_TRUE(Image::encodePng(pixels.data(), w, h, 0, &fast));
    ASSERT_TRUE(Image::encodePng(pixels.data(), w, h, 0, &plain, {1, false, false}));
    ASSERT_TRUE(Image::encodePng(pixels.data(), w, h, 0, &filtered, {9, true}));
    const auto fastFilters = rowFilters(fast, w, h);
    // Without this check an empty list would pass, because the loop below would have nothing to
    // compare.
    ASSERT_EQ(fastFilters.size(), static_cast<std::size_t>(h));
    // The first row is marked Up as well; PNG treats the row above it as zeros.
    for (int f : fastFilters)
        EXPECT_EQ(f, 2); // Up
    const auto plainFilters = rowFilters(plain, w, h);
    ASSERT_EQ(plainFilters.size(), static_cast<std::size_t>(h));
    for (int f : plainFilters)
        EXPECT_EQ(f, 0);
    const auto otherFilters = rowFilters(filtered, w, h);
    ASSERT_EQ(otherFilters.size(), static_cast<std::size_t>(h));
    // Which filter libpng picks for a row is its own affair, so one row with any filter at all is
    // enough.
    bool anyFiltered = false;
    for (int f : otherFilters)
        anyFiltered = anyFiltered || f != 0;
    EXPECT_TRUE(anyFiltered) << "the filtered form is a real alternative";
}

// Premultiplied pixels (colour never above alpha, so a round trip gives the same bytes), mostly
// opaque with translucent ones scattered at every position of a group of four, on rows of
// `stride` bytes.
std::vector<std::uint8_t> scatteredPixels(int width, int height, std::size_t stride,
                                          unsigned seed) {
    // The padding after each row keeps the value 0xEE, so padding that slipped into the output
    // would show up as wrong pixels.
    std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(height), 0xEE);
    unsigned state = seed;
    const auto next = [&state] {
        // A simple generator, so the same seed gives the same picture on each run. Unsigned
        // arithmetic wraps by definition, and the upper bits are used because the lowest ones
        // repeat quickly.
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + stride * y + x * 4;
            // About one pixel in five gets an alpha from 0 to 254; the rest are opaque.
            const unsigned a = next() % 5 == 0 ? next() % 255 : 255;
            // The remainder by a + 1 lies between 0 and a, so a colour cannot exceed its alpha.
            // For a clear pixel it is 0, the only colour that survives encoding there.
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>(next() % (a + 1));
            p[3] = static_cast<std::uint8_t>(a);
        }
    return pixels;
}

TEST_F(ImageTest, EncodedPngsAreTheSameBytesEveryTimeAndReadBackWhateverWasWrittenBefore) {
    // The writer keeps its buffers between pictures (and frees those of pictures beyond
    // kPngScratchKeptBytesMax): each picture, written after larger and smaller ones, gives the
    // same bytes as before and decodes to its own pixels.
    struct Case {
        const char* what;
        int width, height;
        std::size_t padding; // bytes after each row
    };
    // Seven pixels are one group of four and three left over. The large picture takes 16384 x 257
    // x 4 = 16842752 bytes of pixels, and a small one follows it so that buffers are used again
    // after being large.
    const Case cases[] = {
        {"one pixel", 1, 1, 0},
        {"rows not of whole groups of four, padded", 7, 3, 12},
        {"many rows, each against the one above", 64, 40, 0},
        {"beyond the kept bytes", 16384, 257, 4},
        {"small after large", 5, 2, 0},
    };
    const Image::PngSettings forms[] = {{}, {1, false, false}, {6, false, true}};
    const std::string file = ::testing::TempDir() + "vorlen-image-repeat.png";
    std::vector<std::vector<std::uint8_t>> sources;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        sources.push_back(scatteredPixels(cases[i].width, cases[i].height,
                                          std::size_t(cases[i].width) * 4 + cases[i].padding,
                                          7u + unsigned(i)));
    // The bytes from the first pass, by case and then by form. They are appended in the order of
    // the forms, so the second pass finds them under the same numbers.
    std::vector<std::vector<Bytes>> first(std::size(cases));
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t step = 0; step < std::size(cases); ++step) {
            // The second pass runs backwards, so each picture is written after different
            // neighbours than before: the large one now follows the smallest but one, and the 64 x
            // 40 picture follows the large one.
            const std::size_t index = pass == 0 ? step : std::size(cases) - 1 - step;
            const Case& c = cases[index];
            const std::size_t stride = static_cast<std::size_t>(c.width) * 4 + c.padding;
            const std::vector<std::uint8_t>& pixels = sources[index];
            // The large picture in the snapshots' form only: it is there for the kept buffers.
            const std::size_t formCount = c.width > 1000 ? 1 : std::size(forms);
            for (std::size_t f = 0; f < formCount; ++f) {
                SCOPED_TRACE(::testing::Message()
                             << c.width << "x" << c.height << " form " << f << " pass " << pass);
                Bytes png;
                std::string error;
                ASSERT_TRUE(Image::encodePng(pixels.data(), c.width, c.height, stride, &png,
                                             forms[f], &error))
                    << error;
                // The file is written from the same pixels and settings as the buffer above, so
                // the two ways out of the encoder can be compared byte by byte.
                ASSERT_TRUE(Image::writePngFile(file, pixels.data(), c.width, c.height, stride,
                                                forms[f], &error))
                    << error;
                std::ifstream in(file, std::ios::binary);
                // The size on disk is right only if the writer has finished and closed its file by
                // the time it returns.
                Bytes written(std::filesystem::file_size(file));
                in.read(reinterpret_cast<char*>(written.data()),
                        static_cast<std::streamsize>(written.size()));
                EXPECT_TRUE(written == png) << "the file holds what the encoder gives";
                // Equal bytes decode alike, so the second pass stops here. This also keeps the
                // large picture from being decoded twice and held alive until the pool closes.
                if (pass == 1) {
                    EXPECT_TRUE(png == first[index][f]) << "the same pixels, other bytes";
                    continue;
                }
                first[index].push_back(png);
                Image* back = decode(png, Image::Format::Png, &error);
                ASSERT_NE(back, nullptr) << error;
                ASSERT_EQ(back->getWidth(), c.width);
                ASSERT_EQ(back->getHeight(), c.height);
                const std::vector<std::uint8_t>& decoded = back->getPixels();
                // Compared row by row, because decoded rows are packed while the source rows may
                // end in padding.
                for (int y = 0; y < c.height; ++y)
                    ASSERT_TRUE(std::equal(decoded.begin() + std::size_t(y) * c.width * 4,
                                           decoded.begin() + std::size_t(y + 1) * c.width * 4,
                                           pixels.begin() + stride * y))
                        << "row " << y;
            }
        }
    }
    std::filesystem::remove(file);
}

TEST_F(ImageTest, SavePngWritesAFileThatDecodesToTheSamePixels) {
    const std::string path = ::testing::TempDir() + "vorlen-image-save.png";
    // No colour is above its alpha, and the clear pixel is all zeros, so the pixels can come back
    // unchanged.
    const std::uint8_t pixels[16] = {255, 0, 0, 255, 0, 64, 0, 128, 0, 0, 0, 0, 10, 20, 30, 40};
    Image* image = Image::createWithPixels(pixels, 2, 2);
    ASSERT_NE(image, nullptr);
    std::string error;
    ASSERT_TRUE(image->savePng(path, {}, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first argument keep this from being read as the declaration
    // of a function.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image* back = decode(bytes, Image::Format::Png);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPixels(), image->getPixels());
    std::filesystem::remove(path);
}

TEST_F(ImageTest, SavePngReportsUnwritablePathsAndEmptyImages) {
    const std::uint8_t pixels[4] = {1, 2, 3, 255};
    Image* image = Image::createWithPixels(pixels, 1, 1);
    ASSERT_NE(image, nullptr);
    std::string error;
    // The directory does not exist, so opening the file fails. Here the path takes the place of
    // the origin at the start of the message.
    EXPECT_FALSE(image->savePng("/nonexistent-dir/x.png", {}, &error));
    EXPECT_EQ(error.rfind("/nonexistent-dir/x.png: cannot open for writing", 0), 0u) << error;
    // A default-constructed image has no pixels. It must be refused before the file is opened, or
    // an empty file would be left behind, which the last check looks for.
    Image empty;
    EXPECT_FALSE(empty.savePng(::testing::TempDir() + "never.png", {}, &error));
    EXPECT_NE(error.find("no picture to save"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(::testing::TempDir() + "never.png"));
}

} // namespace
