#pragma once

// Writers of small test pictures in the three file formats, made with the codec libraries
// directly (not with the engine's own encoder), so that decoding is checked against an
// independent writer.

#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <tiffio.h>
#include <unistd.h>
#include <vector>

namespace imagetest {

using Bytes = std::vector<unsigned char>;

struct PngLayout {
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    // Packed rows exactly as libpng takes them for the colour type and bit depth (16-bit samples
    // big-endian).
    Bytes rows;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
};

inline void pngAppend(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline void pngNoFlush(png_structp) {}

// libpng's default error handler aborts the test program on failure, which is what a broken
// writer in a test should do.
inline Bytes writePng(const PngLayout& layout) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, pngAppend, pngNoFlush);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(),
                     static_cast<int>(layout.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    const std::size_t rowBytes = layout.rows.size() / static_cast<std::size_t>(layout.height);
    std::vector<png_bytep> rows(layout.height);
    for (int y = 0; y < layout.height; ++y)
        rows[y] = const_cast<png_bytep>(layout.rows.data() + rowBytes * y);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Reads a PNG with libpng into straight 8-bit RGBA (for checking the engine's encoder).
struct StraightRgba {
    int width = 0;
    int height = 0;
    Bytes pixels;
};

inline StraightRgba readPngStraight(const Bytes& bytes) {
    StraightRgba result;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return result;
    image.format = PNG_FORMAT_RGBA;
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) {
        result.pixels.clear();
        return result;
    }
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    return result;
}

enum class JpegColor { Rgb, Grey, AdobeCmyk };

// Samples: 3 (RGB), 1 (grey) or 4 (CMYK, stored inverted as files with an Adobe marker are) per
// pixel.
inline Bytes writeJpeg(int width, int height, JpegColor color, const Bytes& samples,
                       int quality = 100) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    int components = 3;
    switch (color) {
    case JpegColor::Rgb:
        info.in_color_space = JCS_RGB;
        components = 3;
        break;
    case JpegColor::Grey:
        info.in_color_space = JCS_GRAYSCALE;
        components = 1;
        break;
    case JpegColor::AdobeCmyk:
        info.in_color_space = JCS_CMYK;
        components = 4;
        break;
    }
    info.input_components = components;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // No chroma subsampling, so flat colour blocks come back close to exact.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(
            samples.data() + static_cast<std::size_t>(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

struct TiffLayout {
    int width = 0;
    int height = 0;
    int samplesPerPixel = 3;
    int photometric = PHOTOMETRIC_RGB;
    // 0 for no extra sample, else EXTRASAMPLE_ASSOCALPHA or EXTRASAMPLE_UNASSALPHA (the last
    // sample of each pixel).
    int alphaKind = 0;
    int compression = COMPRESSION_NONE;
    // 8-bit samples, interleaved, rows top-down.
    Bytes samples;
};

// Writes through a temporary file (libtiff's plain file interface) and returns the bytes.
inline Bytes writeTiff(const TiffLayout& layout) {
    char path[] = "/tmp/vorlen-tiff-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return {};
    close(fd);
    TIFF* tiff = TIFFOpen(path, "w");
    if (!tiff)
        return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, layout.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, layout.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samplesPerPixel);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 2);
    if (layout.alphaKind != 0) {
        const uint16_t kind = static_cast<uint16_t>(layout.alphaKind);
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(layout.width) * layout.samplesPerPixel;
    for (int y = 0; y < layout.height; ++y)
        TIFFWriteScanline(tiff, const_cast<unsigned char*>(layout.samples.data() + rowBytes * y), y,
                          0);
    TIFFClose(tiff);
    Bytes out;
    if (std::FILE* file = std::fopen(path, "rb")) {
        unsigned char chunk[4096];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            out.insert(out.end(), chunk, chunk + n);
        std::fclose(file);
    }
    std::remove(path);
    return out;
}

// Exact premultiplication, computed the plain way: round(c × a ÷ 255).
inline int premultiplied(int c, int a) {
    return (c * a * 2 + 255) / 510;
}

} // namespace imagetest
