// Fuzz target of the image decoders. The first byte picks the decoder (0 PNG, 1 JPEG, 2 TIFF, by
// its value modulo 3); the rest is the file. Any input must decode or fail without a crash, a
// leak or a read out of bounds. A decoded picture must be consistent (pixel block of its size,
// premultiplied: no colour above its alpha), and encoding it as PNG and decoding that again must
// give the very same pixels.

#include "engine/render/Image.h"
#include "engine/system/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using vorlen::engine::Image;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "image_decode: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    static const bool quiet = [] {
        vorlen::engine::Log::setSink(nullptr);
        return true;
    }();
    (void)quiet;
    static constexpr Image::Format kFormats[3] = {Image::Format::Png, Image::Format::Jpeg,
                                                  Image::Format::Tiff};
    const Image::Format format = kFormats[data[0] % 3];
    Image image;
    if (!image.initWithImageData(data + 1, size - 1, format, "fuzz")) {
        if (!image.isEmpty())
            fail("a failed decode left pixels behind");
        return 0;
    }
    const auto& pixels = image.getPixels();
    if (image.getWidth() <= 0 || image.getHeight() <= 0 ||
        pixels.size() != static_cast<std::size_t>(image.getWidth()) * image.getHeight() * 4)
        fail("pixel block does not match the picture size");
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] > pixels[i + 3] || pixels[i + 1] > pixels[i + 3] ||
            pixels[i + 2] > pixels[i + 3])
            fail("colour above its alpha");

    std::vector<unsigned char> png;
    if (!Image::encodePng(pixels.data(), image.getWidth(), image.getHeight(), 0, &png))
        fail("encoding a decoded picture failed");
    Image back;
    if (!back.initWithImageData(png.data(), png.size(), Image::Format::Png, "re-encoded"))
        fail("the encoder's output does not decode");
    if (back.getPixels() != pixels)
        fail("encode and decode changed the pixels");
    return 0;
}
