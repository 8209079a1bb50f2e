/*
 * Decodes PNG, JPEG and TIFF data from memory into 8-bit RGBA rows with premultiplied alpha, and
 * encodes such rows back to PNG with straight alpha. The initialisers and readSize share decodeAs
 * or the same limits; a decoder checks the picture's size and the live-pixel budget before it
 * allocates pixels. Image adds its pixels to a process-wide count when it takes them and gives
 * them back in clear. Saving runs from savePng through writePngFile and encodePng to one of two
 * encoders, of which the uniform one reuses per-thread memory.
 */
#include "engine/render/Image.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Limits.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <jpeglib.h>
#include <memory>
// jpeglib.h must come first: jerror.h uses its types.
#include <atomic>
#include <jerror.h>
#include <libdeflate.h>
#include <png.h>
#include <tiffio.h>

namespace vorlen::engine {

namespace {

// Compared by detectFormat and written at the head of the file by encodePngUniformRows.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Room for one decoder message.
constexpr std::size_t kMessageMax = 256;

// The sides are compared before they are multiplied, so the product is only formed from values
// already bounded. A size with a zero side is refused.
bool sizeWithinLimits(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kImageSideMax && height <= kImageSideMax &&
           width * height <= kImagePixelsMax;
}

// Pixels of all images alive now (the engine's thread and loader threads alike).
std::atomic<unsigned long long> g_livePixels{0};

// Decision: many small files that decode large would together take gigabytes; a picture that
// would take the pixels alive beyond kImageLivePixelsMax is refused before it is decoded.
std::atomic<Image::LivePixelsReclaimer> g_reclaimer{nullptr};
// Counts pictures that initWithImageData decoded successfully; size reads and copied pixels do not
// count.
std::atomic<unsigned long long> g_decodes{0};

// Expects a size that passed sizeWithinLimits. It only asks: the pixels are added to the count
// later, when an Image takes them.
bool fitsLiveBudget(std::uint64_t width, std::uint64_t height) {
    const std::uint64_t pixels = width * height;
    // Pictures kept for pages shown again give way to a picture that is needed now.
    while (g_livePixels.load() + pixels > kImageLivePixelsMax) {
        Image::LivePixelsReclaimer reclaimer = g_reclaimer.load();
        // The reclaimer is told how many pixels are over the budget: with 90 alive, a budget of
        // 100 and 30 wanted, it is asked for 20. The loop then measures again, so a reclaimer must
        // answer false when it has nothing more to give, or the loop would not end.
        if (!reclaimer || !reclaimer(g_livePixels.load() + pixels - kImageLivePixelsMax))
            return false;
    }
    return true;
}

// Expects RGBA bytes with straight alpha and must run once per picture, since a second pass would
// darken translucent pixels again. Opaque pixels need no change and are skipped.
void premultiplyInPlace(std::vector<std::uint8_t>& pixels) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const std::uint8_t a = pixels[i + 3];
        if (a == 255)
            continue;
        pixels[i] = premultiplySample(pixels[i], a);
        pixels[i + 1] = premultiplySample(pixels[i + 1], a);
        pixels[i + 2] = premultiplySample(pixels[i + 2], a);
    }
}

// Decoded result shared by the three decoders.
struct Decoded {
    // RGBA, four bytes per pixel, top row first and without padding between rows.
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    // Why the decode failed, without the picture's origin, which initWithImageData puts in front.
    std::string message;
    // Only the size is read (width and height set, no pixels, no limits applied).
    bool headerOnly = false;
};

void setMessage(Decoded& out, const char* text) {
    out.message = text;
}

// --- PNG --------------------------------------------------------------------------------------

struct PngSource {
    // Borrowed from the caller, who keeps the bytes alive for the whole decode.
    const unsigned char* data;
    std::size_t size;
    // Never passes size, because pngRead refuses a longer read before moving it. The subtraction
    // there relies on this.
    std::size_t position;
};

struct PngErrorState {
    // A fixed buffer, so that pngError can keep the text without allocating just before it jumps.
    char message[kMessageMax];
};

// libpng requires its error callback not to return. The text is copied first, and the jump then
// lands in the setjmp branch of decodePng or encodePngFilteredRows.
void pngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "PNG error");
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {
    // Warnings (ancillary chunk trouble, profile remarks) do not stop the decode.
}

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding length to the position, which could overflow.
    if (length > source->size - source->position)
        png_error(png, "truncated data");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

// setjmp/longjmp live in this function only; every object whose destructor matters is made
// before setjmp and outlives it.
bool decodePng(const unsigned char* data, std::size_t size, Decoded& out) {
    // Looks at the signature without consuming it: the source starts at position 0, and
    // png_read_info reads the same eight bytes again.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        setMessage(out, "not a PNG file");
        return false;
    }
    PngSource source{data, size, 0};
    PngErrorState errorState{};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &errorState, pngError, pngWarning);
    if (!png) {
        setMessage(out, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        setMessage(out, "out of memory");
        return false;
    }
    std::vector<png_bytep> rows;
    // Reached a second time, with a non-zero value, whenever pngError jumps. Both the library's
    // errors and the png_error calls below therefore share this one cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        out.pixels.clear();
        out.message = std::string("bad PNG data (") + errorState.message + ")";
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    // Set before the header is read, so that libpng itself refuses an oversized one.
    if (!out.headerOnly)
        png_set_user_limits(png, kImageSideMax, kImageSideMax);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (out.headerOnly) {
        // A header read ends here, before the limits and before memory for pixels is taken.
        png_destroy_read_struct(&png, &info, nullptr);
        out.width = static_cast<int>(width);
        out.height = static_cast<int>(height);
        return true;
    }
    // Both checks come before the pixel buffer is sized, so a small file that claims a huge
    // picture costs no memory.
    if (!sizeWithinLimits(width, height))
        png_error(png, "picture too large");
    if (!fitsLiveBudget(width, height))
        png_error(png, "the pictures in memory would exceed their budget");
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // A tRNS chunk gives transparency to pictures without an alpha channel, for example to palette
    // entries, so it counts as alpha too.
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    out.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;

    // The transformations from here on bring each colour type and depth to the same layout of
    // 8-bit RGBA. They only register the wish; the conversion happens while rows are read.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency)
        png_set_tRNS_to_alpha(png);
    // Scales 16-bit samples to 8 bits with rounding instead of just dropping the low byte.
    if (bitDepth == 16)
        png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Opaque pictures get a fourth byte of 255, so that they fill the same four-byte pixels.
    if (!out.hasAlpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow the transformations: only now does libpng work out the row size they lead to.
    png_read_update_info(png, info);
    // A row of 100 pixels must be 400 bytes. Otherwise png_read_image would write past the rows
    // laid out below or leave gaps in them.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "unsupported pixel layout");

    out.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    // png_read_image wants all row pointers at once, since an interlaced picture goes over the
    // rows in several passes.
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = out.pixels.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its last pixel row still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    // PNG stores straight alpha, while the pixels of an Image are premultiplied.
    if (out.hasAlpha)
        premultiplyInPlace(out.pixels);
    return true;
}

// --- JPEG -------------------------------------------------------------------------------------

struct JpegError {
    // Must stay the first member: the callbacks get a pointer to the manager and cast it back to
    // the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    // Set by jpegEmitMessage during the decode and looked at once the decompressor is done.
    bool truncated;
    // format_message writes up to JMSG_LENGTH_MAX characters, so the buffer must not be smaller.
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's own handler, which would end the process. libjpeg does not expect a return,
// so this jumps to the setjmp branch of decodeJpeg.
void jpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

void jpegEmitMessage(j_common_ptr info, int level) {
    // Level -1 is a warning about the data. A premature end means part of the picture is
    // missing: the decode fails. Other warnings (stray bytes between markers) are tolerated.
    if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF) {
        auto* error = reinterpret_cast<JpegError*>(info->err);
        // Only noted here: libjpeg goes on and fills in the missing part, and decodeJpeg rejects
        // the result afterwards.
        error->truncated = true;
    }
}

bool decodeJpeg(const unsigned char* data, std::size_t size, Decoded& out) {
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8) {
        setMessage(out, "not a JPEG file");
        return false;
    }
    jpeg_decompress_struct info{};
    JpegError error{};
    // jpeg_std_error fills in the default callbacks, so ours are set after it. All of this
    // precedes jpeg_create_decompress, which can already report an error.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegEmitMessage;
    std::vector<std::uint8_t> cmykRow;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        out.pixels.clear();
        out.message = std::string("bad JPEG data (") + error.message + ")";
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (out.headerOnly) {
        // The library's size is unsigned, so it is capped at INT32_MAX before it becomes an int.
        out.width = static_cast<int>(std::min<JDIMENSION>(info.image_width, INT32_MAX));
        out.height = static_cast<int>(std::min<JDIMENSION>(info.image_height, INT32_MAX));
        jpeg_destroy_decompress(&info);
        return true;
    }
    // These refusals do not go through the error callback, so each one destroys the decompressor
    // itself.
    if (!sizeWithinLimits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        setMessage(out, "bad JPEG data (picture too large)");
        return false;
    }
    if (!fitsLiveBudget(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        setMessage(out, "the pictures in memory would exceed their budget");
        return false;
    }
    // libjpeg turns YCCK into CMYK but neither of them into RGB. Such pictures are read as CMYK
    // and converted below; the others come out as RGBA directly.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    // The buffer and the row addresses below assume four bytes per pixel.
    if (info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        setMessage(out, "bad JPEG data (unsupported colour layout)");
        return false;
    }
    const std::size_t width = info.output_width;
    const std::size_t height = info.output_height;
    out.pixels.resize(width * height * 4);
    while (info.output_scanline < info.output_height) {
        // Computed afresh each time from output_scanline, which jpeg_read_scanlines advances.
        JSAMPROW row =
            out.pixels.data() + static_cast<std::size_t>(info.output_scanline) * width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    // Files with an Adobe marker store CMYK inverted (0 = full ink), others plainly.
    const bool inverted = info.saw_Adobe_marker;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Known for certain only after the last row and the finish, since the end of the data may be
    // missed at any point before.
    if (error.truncated) {
        out.pixels.clear();
        setMessage(out, "bad JPEG data (truncated data)");
        return false;
    }
    if (cmyk) {
        for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
            unsigned c = out.pixels[i], m = out.pixels[i + 1], y = out.pixels[i + 2],
                     k = out.pixels[i + 3];
            // Brings plain files to the inverted form as well, so that from here 255 means no ink
            // in each channel.
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            // With inverted inks a colour is ink times black over 255, and adding 127 rounds to
            // nearest: 200 and 128 give (25600 + 127) / 255 = 100.
            out.pixels[i] = static_cast<std::uint8_t>((c * k + 127) / 255);
            out.pixels[i + 1] = static_cast<std::uint8_t>((m * k + 127) / 255);
            out.pixels[i + 2] = static_cast<std::uint8_t>((y * k + 127) / 255);
            out.pixels[i + 3] = 255;
        }
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.hasAlpha = false;
    return true;
}

// --- TIFF -------------------------------------------------------------------------------------

struct TiffSource {
    const unsigned char* data;
    std::size_t size;
    // May lie beyond size after a seek, unlike in PngSource, so tiffRead tests for that before it
    // subtracts.
    std::size_t position;
    // Holds the first error that libtiff reported. As long as it is empty no error has occurred,
    // and decodeTiff uses it as a flag in this sense.
    char message[kMessageMax];
};

tmsize_t tiffRead(thandle_t handle, void* buffer, tmsize_t length) {
    auto* source = static_cast<TiffSource*>(handle);
    if (length <= 0 || source->position >= source->size)
        return 0;
    // Gives what is left when more is asked for. The short count tells libtiff that the data has
    // ended.
    const std::size_t n =
        std::min(static_cast<std::size_t>(length), source->size - source->position);
    std::memcpy(buffer, source->data + source->position, n);
    source->position += n;
    return static_cast<tmsize_t>(n);
}

// The source is read-only, so nothing is accepted; libtiff only wants the callback to exist.
tmsize_t tiffWrite(thandle_t, void*, tmsize_t) {
    return 0;
}

// Works like lseek on the memory block: answers the new position, or -1 for an unknown origin or a
// refused target, in which case the position stays as it was.
toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = source->position;
    else if (whence == SEEK_END)
        base = source->size;
    else if (whence != SEEK_SET)
        return static_cast<toff_t>(-1);
    const std::uint64_t target = base + offset;
    // The sum is unsigned, so a result below the base means that it wrapped around.
    if (target < base)
        return static_cast<toff_t>(-1);
    // Seeking past the end is allowed (reads there give nothing), as with files.
    source->position = static_cast<std::size_t>(std::min<std::uint64_t>(target, SIZE_MAX));
    return static_cast<toff_t>(target);
}

// Nothing to release, since the data belongs to the caller and the source to decodeTiff's stack.
int tiffClose(thandle_t) {
    return 0;
}

toff_t tiffSize(thandle_t handle) {
    return static_cast<TiffSource*>(handle)->size;
}

// Zero tells libtiff that mapping is not available, so that it reads through tiffRead.
int tiffMap(thandle_t, void**, toff_t*) {
    return 0;
}

void tiffUnmap(thandle_t, void*, toff_t) {}

int tiffErrorHandler(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* source = static_cast<TiffSource*>(user);
    // Keep the first error: later ones usually follow from it.
    if (source->message[0] == '\0') {
        // Half the size leaves room for the module name: at most 60 characters, two for the
        // separator and 127 of text fit into the message.
        char text[kMessageMax / 2];
        std::vsnprintf(text, sizeof text, format, args);
        std::snprintf(source->message, sizeof source->message, "%.60s%s%s", module ? module : "",
                      module ? ": " : "", text);
    }
    // Non-zero marks the message as handled, which keeps libtiff from passing it on to its global
    // handler.
    return 1;
}

// Drops warnings, and the answer of 1 keeps the global handler from printing them.
int tiffWarningHandler(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

bool decodeTiff(const unsigned char* data, std::size_t size, Decoded& out) {
    // Only the byte order mark is tested here; TIFFClientOpenExt judges the rest of the header.
    const bool littleEndian = size >= 4 && data[0] == 'I' && data[1] == 'I';
    const bool bigEndian = size >= 4 && data[0] == 'M' && data[1] == 'M';
    if (!littleEndian && !bigEndian) {
        setMessage(out, "not a TIFF file");
        return false;
    }
    TiffSource source{data, size, 0, {}};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        setMessage(out, "out of memory");
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffErrorHandler, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarningHandler, &source);
    // Caps a single allocation inside libtiff at four bytes for each pixel of the largest allowed
    // picture plus a little more, so damaged sizes in a file cannot ask for arbitrary amounts.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kImagePixelsMax) * 4 + 4096);
    // "m": no memory mapping (the data is already in memory and read through tiffRead).
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", &source, tiffRead, tiffWrite, tiffSeek,
                                   tiffClose, tiffSize, tiffMap, tiffUnmap, options);
    // libtiff has copied what it needs from the options by now, so they are freed whether opening
    // worked or not.
    TIFFOpenOptionsFree(options);
    // The common way out after the open: closes the handle if there is one and prefers the error
    // libtiff reported over the general text passed in. It must not be used once the handle is
    // closed.
    auto fail = [&](const char* problem) {
        if (tiff)
            TIFFClose(tiff);
        out.pixels.clear();
        out.message =
            std::string("bad TIFF data (") + (source.message[0] ? source.message : problem) + ")";
        return false;
    };
    if (!tiff)
        return fail("unreadable header");

    // Start at zero because TIFFGetField leaves them alone when a tag is missing. Such a file then
    // fails below with "no picture size".
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (out.headerOnly) {
        TIFFClose(tiff);
        out.width = static_cast<int>(std::min<std::uint32_t>(width, INT32_MAX));
        out.height = static_cast<int>(std::min<std::uint32_t>(height, INT32_MAX));
        return true;
    }
    if (!sizeWithinLimits(width, height)) {
        // Forgets an earlier libtiff message, which fail would otherwise show instead of the real
        // reason.
        source.message[0] = '\0';
        return fail(width == 0 || height == 0 ? "no picture size" : "picture too large");
    }
    if (!fitsLiveBudget(width, height)) {
        source.message[0] = '\0';
        return fail("the pictures in memory would exceed their budget");
    }
    std::uint16_t extraCount = 0;
    std::uint16_t* extraTypes = nullptr;
    // The list of types belongs to the TIFF handle, so what is needed from it is worked out before
    // TIFFClose.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    std::uint16_t photometric = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    std::uint16_t samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const bool hasAlpha = extraCount > 0;
    // Only the first extra sample is taken for alpha. Associated means that the file's colours are
    // premultiplied already.
    const bool associated = hasAlpha && extraTypes && extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;

    char reason[kMessageMax] = {};
    if (!TIFFRGBAImageOK(tiff, reason)) {
        // Placed in the message so that fail reports libtiff's specific reason rather than the
        // general one.
        std::snprintf(source.message, sizeof source.message, "%s", reason);
        return fail("unsupported layout");
    }
    // libtiff delivers one packed 32-bit value per pixel here, whatever the file's own layout.
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    // Asks for the top row first, as Image stores it; the last argument makes libtiff stop at the
    // first error.
    if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1))
        return fail("unreadable picture data");
    // A read that ran out of data reports an error through the handler but may still answer
    // success with part of the picture missing.
    if (source.message[0] != '\0')
        return fail("unreadable picture data");
    TIFFClose(tiff);

    // The RGBA reader premultiplies straight alpha of colour pictures itself, but hands grey
    // pictures' alpha through with the grey level untouched; those are premultiplied here.
    const bool grey =
        photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    // Two samples are one grey level and its alpha. Alpha that is already associated must not be
    // multiplied in again.
    const bool premultiplyHere = hasAlpha && !associated && grey && samples == 2;
    out.pixels.resize(raster.size() * 4);
    for (std::size_t i = 0; i < raster.size(); ++i) {
        const std::uint32_t v = raster[i];
        // The macros take the channels out of the packed value by shifting, so the byte order of
        // the machine does not matter.
        std::uint8_t r = static_cast<std::uint8_t>(TIFFGetR(v));
        std::uint8_t g = static_cast<std::uint8_t>(TIFFGetG(v));
        std::uint8_t b = static_cast<std::uint8_t>(TIFFGetB(v));
        const std::uint8_t a = static_cast<std::uint8_t>(TIFFGetA(v));
        if (premultiplyHere) {
            r = premultiplySample(r, a);
            g = premultiplySample(g, a);
            b = premultiplySample(b, a);
        }
        // Files whose "associated" alpha is smaller than the colour break the premultiplied
        // form; the colour is clamped so that compositing stays within range.
        out.pixels[i * 4] = std::min(r, a);
        out.pixels[i * 4 + 1] = std::min(g, a);
        out.pixels[i * 4 + 2] = std::min(b, a);
        out.pixels[i * 4 + 3] = a;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.hasAlpha = hasAlpha;
    return true;
}

// --- PNG encoding -----------------------------------------------------------------------------

// The decoder of the format; "no data" for empty input.
bool decodeAs(Image::Format format, const unsigned char* data, std::size_t size, Decoded& decoded) {
    if (!data || size == 0) {
        setMessage(decoded, "no data");
        return false;
    }
    switch (format) {
    case Image::Format::Png:
        return decodePng(data, size, decoded);
    case Image::Format::Jpeg:
        return decodeJpeg(data, size, decoded);
    case Image::Format::Tiff:
        return decodeTiff(data, size, decoded);
    }
    return false;
}

// Called by libpng whenever it has output ready; appends it, so the file grows in order in the
// caller's vector.
void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The bytes are in the vector already, so there is nothing to flush.
void pngFlush(png_structp) {}

// One premultiplied pixel as straight colour.
inline void straightPixel(const std::uint8_t* src, std::uint8_t* dst) {
    const std::uint8_t a = src[3];
    // Opaque colour is the same in both forms, so a plain copy is exact.
    if (a == 255) {
        std::memcpy(dst, src, 4);
        return;
    }
    dst[0] = unpremultiplySample(src[0], a);
    dst[1] = unpremultiplySample(src[1], a);
    dst[2] = unpremultiplySample(src[2], a);
    dst[3] = a;
}

// A row of premultiplied pixels as straight colour. Opaque pixels, most of a screen, are copied
// four at a time.
void straightRow(const std::uint8_t* src, int width, std::uint8_t* dst) {
    // Covers the alpha bytes of two pixels loaded as one 64-bit value. Alpha is byte 3 of each
    // pixel, which is the highest byte of its half on a little-endian machine and the lowest on a
    // big-endian one.
    constexpr std::uint64_t kAlphaBytes =
        std::endian::native == std::endian::little ? 0xFF000000FF000000ull : 0x000000FF000000FFull;
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        std::uint64_t first, second;
        // Loaded with memcpy because rows with an arbitrary stride need not be aligned to eight
        // bytes.
        std::memcpy(&first, src + x * 4, 8);
        std::memcpy(&second, src + x * 4 + 8, 8);
        // The combined value keeps all alpha bits only when all four pixels are opaque. One
        // translucent pixel sends the whole group through straightPixel.
        if ((first & second & kAlphaBytes) == kAlphaBytes) {
            std::memcpy(dst + x * 4, src + x * 4, 16);
            continue;
        }
        for (int k = x; k < x + 4; ++k)
            straightPixel(src + k * 4, dst + k * 4);
    }
    // The rest of a width that is not a multiple of four: of 10 pixels, the last two.
    for (; x < width; ++x)
        straightPixel(src + x * 4, dst + x * 4);
}

// Every filter with libpng's choice per row: the smallest files, the slowest.
bool encodePngFilteredRows(const std::uint8_t* pixels, int width, int height, std::size_t stride,
                           std::vector<unsigned char>* out, const Image::PngSettings& settings,
                           std::string* message) {
    PngErrorState errorState{};
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &errorState, pngError, pngWarning);
    if (!png) {
        *message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *message = "out of memory";
        return false;
    }
    // Made before setjmp, so that a jump out of libpng does not skip its destructor.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    // Errors of the calls below land here through pngError. Bytes already written stay in *out;
    // encodePng clears them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *message = std::string("PNG encoding failed (") + errorState.message + ")";
        return false;
    }
    png_set_write_fn(png, out, pngWrite, pngFlush);
    png_set_compression_level(png, std::clamp(settings.zlibLevel, 0, 9));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // PNG wants straight colour, so each row is converted into the one buffer just before it
        // is written, and the caller's pixels stay untouched.
        straightRow(pixels + static_cast<std::size_t>(y) * stride, width, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// PNG stores its numbers with the highest byte first: 1000 is written as 00 00 03 E8.
void putBigEndian(std::vector<unsigned char>* out, std::uint32_t value) {
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
        static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    out->insert(out->end(), bytes, bytes + 4);
}

// Ends the chunk whose length field starts at `start`: its length and its CRC over the type and
// the data.
void endChunk(std::vector<unsigned char>* out, std::size_t start) {
    // Leaves out the four bytes each of length field and type. For IHDR, 21 bytes since the start
    // give a length of 13. The chunk must therefore be the last thing in *out when it is ended.
    const std::size_t length = out->size() - start - 8;
    for (int i = 0; i < 4; ++i)
        (*out)[start + i] = static_cast<unsigned char>(length >> (24 - 8 * i));
    // The checksum starts after the length field and covers the type as well, hence the 4 added to
    // the length.
    putBigEndian(
        out, static_cast<std::uint32_t>(libdeflate_crc32(0, out->data() + start + 4, length + 4)));
}

// Answers where the chunk starts, which endChunk needs. The type's array has five elements because
// of its closing NUL, and only the four letters are written.
std::size_t beginChunk(std::vector<unsigned char>* out, const char (&type)[5]) {
    const std::size_t start = out->size();
    putBigEndian(out, 0); // the length, filled in by endChunk
    out->insert(out->end(), type, type + 4);
    return start;
}

// The working memory of the uniform-row encoder, kept per thread between pictures (see
// kPngScratchKeptBytesMax): a fresh block of a few megabytes per snapshot costs more in page
// faults than compressing it.
class PngScratch {
public:
    ~PngScratch() {
        if (m_compressor)
            libdeflate_free_compressor(m_compressor);
    }
    // The compressor of the level, made again only when the level changes.
    libdeflate_compressor* compressor(int level) {
        // A failed allocation leaves the compressor null, so the next call tries again even at the
        // same level.
        if (!m_compressor || level != m_level) {
            if (m_compressor)
                libdeflate_free_compressor(m_compressor);
            m_compressor = libdeflate_alloc_compressor(level);
            m_level = level;
        }
        return m_compressor;
    }
    // Room for the filtered rows (size bytes) and two straight rows of rowBytes each.
    std::uint8_t* rows(std::size_t size, std::size_t rowBytes) {
        const std::size_t needed = size + 2 * rowBytes;
        if (needed > m_capacity) {
            // Left uninitialised to save the clearing, so callers must write before they read.
            // Nothing is carried over from the old block, and pointers into it become invalid.
            m_rows = std::make_unique_for_overwrite<std::uint8_t[]>(needed);
            m_capacity = needed;
        }
        return m_rows.get();
    }
    // Frees the rows of a picture too large to keep them for the next.
    void trim() {
        // Ordinary pictures keep their block. When it is freed, pointers that rows() gave out are
        // no longer valid.
        if (m_capacity <= kPngScratchKeptBytesMax)
            return;
        m_rows.reset();
        m_capacity = 0;
    }

private:
    libdeflate_compressor* m_compressor = nullptr;
    // Starts outside the range of 0 to 9 that the encoder asks for.
    int m_level = -1;
    std::unique_ptr<std::uint8_t[]> m_rows;
    std::size_t m_capacity = 0;
};

// Separate for each thread, so encoders can run side by side without a lock.
thread_local PngScratch t_pngScratch;

// The fast and the plain forms: every row filtered alike (Up, or none), the rows compressed
// whole as one zlib stream in one IDAT chunk. The same pixels always give the same bytes.
bool encodePngUniformRows(const std::uint8_t* pixels, int width, int height, std::size_t stride,
                          std::vector<unsigned char>* out, const Image::PngSettings& settings,
                          std::string* message) {
    const bool up = settings.fastRuns;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Each row has one byte in front for its filter type: 100 by 50 pixels take 401 * 50 = 20050
    // bytes.
    const std::size_t rawSize = (rowBytes + 1) * static_cast<std::size_t>(height);
    std::uint8_t* const raw = t_pngScratch.rows(rawSize, rowBytes);
    // The two straight rows lie behind the filtered ones in the same block, in the room that
    // rows() adds for them.
    std::uint8_t* previous = raw + rawSize;
    std::uint8_t* current = previous + rowBytes;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = pixels + static_cast<std::size_t>(y) * stride;
        std::uint8_t* line = raw + (rowBytes + 1) * static_cast<std::size_t>(y);
        if (!up) {
            line[0] = 0; // None
            straightRow(src, width, line + 1);
            continue;
        }
        line[0] = 2; // Up: each byte less the byte above it (zeros above the first row)
        // The filter works on straight colour because a PNG reader adds back the straight row
        // above, not the premultiplied one.
        straightRow(src, width, current);
        if (y == 0) {
            // The row above counts as zeros, so the bytes are copied. The previous buffer holds
            // nothing meaningful yet and must not be read.
            std::memcpy(line + 1, current, rowBytes);
        } else {
            // The difference wraps modulo 256: 10 below 20 is stored as 246, and a reader gets 246
            // + 20 = 266, which is 10 again.
            for (std::size_t i = 0; i < rowBytes; ++i)
                line[1 + i] = static_cast<std::uint8_t>(current[i] - previous[i]);
        }
        // The row just made becomes the row above for the next one without being copied.
        std::swap(previous, current);
    }
    libdeflate_compressor* deflater = t_pngScratch.compressor(std::clamp(settings.zlibLevel, 0, 9));
    if (!deflater) {
        *message = "out of memory";
        return false;
    }
    // Replaces whatever *out held before; the chunks are then appended.
    out->assign(std::begin(kPngSignature), std::end(kPngSignature));
    std::size_t chunk = beginChunk(out, "IHDR");
    putBigEndian(out, static_cast<std::uint32_t>(width));
    putBigEndian(out, static_cast<std::uint32_t>(height));
    // 8 bits per sample, RGBA, deflate, adaptive filtering's method, no interlacing.
    out->insert(out->end(), {8, 6, 0, 0, 0});
    endChunk(out, chunk);
    chunk = beginChunk(out, "IDAT");
    const std::size_t dataStart = out->size();
    // The worst case for this many bytes. The output grows to it first and is cut to the real size
    // afterwards.
    const std::size_t bound = libdeflate_zlib_compress_bound(deflater, rawSize);
    out->resize(dataStart + bound);
    const std::size_t packed =
        libdeflate_zlib_compress(deflater, raw, rawSize, out->data() + dataStart, bound);
    // Only after the compression, since raw points into the memory that this may free.
    t_pngScratch.trim();
    // Zero means that libdeflate could not fit the result. The upper bound is the largest length a
    // PNG chunk may have.
    if (packed == 0 || packed > 0x7FFFFFFFu) {
        *message = "PNG encoding failed (the compressed rows do not fit)";
        return false;
    }
    // Cut before endChunk, which takes the chunk's length from the end of *out.
    out->resize(dataStart + packed);
    endChunk(out, chunk);
    // IEND has no data, so it is ended as soon as it is begun, with a length of 0.
    endChunk(out, beginChunk(out, "IEND"));
    return true;
}

bool encodePngRows(const std::uint8_t* pixels, int width, int height, std::size_t stride,
                   std::vector<unsigned char>* out, const Image::PngSettings& settings,
                   std::string* message) {
    // This setting wins: fastRuns only matters when filterRows is off.
    if (settings.filterRows)
        return encodePngFilteredRows(pixels, width, height, stride, out, settings, message);
    return encodePngUniformRows(pixels, width, height, stride, out, settings, message);
}

} // namespace

Image* Image::createWithImageData(const unsigned char* data, std::size_t size, Format format,
                                  const std::string& origin, std::string* error) {
    return makeAutoreleased<Image>(
        [&](Image& image) { return image.initWithImageData(data, size, format, origin, error); });
}

Image* Image::createWithPixels(const std::uint8_t* pixels, int width, int height,
                               std::size_t stride) {
    return makeAutoreleased<Image>(
        [&](Image& image) { return image.initWithPixels(pixels, width, height, stride); });
}

// Judges by the first bytes only, so a true answer does not promise that the data decodes. *format
// is written only on success and may be null.
bool Image::detectFormat(const unsigned char* data, std::size_t size, Format* format) {
    Format found;
    if (!data)
        return false;
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0)
        found = Format::Png;
    else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        found = Format::Jpeg;
    else if (size >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                           (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42)))
        found = Format::Tiff;
    else
        return false;
    // A caller that only wants to know whether the format is supported passes null.
    if (format)
        *format = found;
    return true;
}

Image::~Image() {
    // Gives the picture's pixels back to the live count.
    clear();
}

unsigned long long Image::getDecodeCount() {
    return g_decodes.load();
}

void Image::setLivePixelsReclaimer(LivePixelsReclaimer reclaimer) {
    // A null pointer removes the reclaimer; requests over the budget are then refused at once.
    g_reclaimer.store(reclaimer);
}

unsigned long long Image::getLivePixels() {
    return g_livePixels.load();
}

// Checks and adds in one atomic step, so that threads reserving at the same time cannot pass the
// budget together. A successful reservation must be given back with releaseLivePixels.
bool Image::reserveLivePixels(unsigned long long pixels) {
    // Also keeps the subtraction in the loop below from wrapping around.
    if (pixels > kImageLivePixelsMax)
        return false;
    for (;;) {
        unsigned long long live = g_livePixels.load();
        while (live <= kImageLivePixelsMax - pixels) {
            // When another thread changed the count, the exchange loads the new value into live
            // and the budget is tested again with it.
            if (g_livePixels.compare_exchange_weak(live, live + pixels))
                return true;
        }
        // Kept pictures give way, as they do for a decode.
        LivePixelsReclaimer reclaimer = g_reclaimer.load();
        // At this point live + pixels is above the budget, so the amount asked for is greater than
        // zero. After a successful call the count is read afresh.
        if (!reclaimer || !reclaimer(live + pixels - kImageLivePixelsMax))
            return false;
    }
}

void Image::releaseLivePixels(unsigned long long pixels) {
    // Must be the amount reserved earlier: the count is unsigned and would wrap if more were taken
    // off than was added.
    g_livePixels -= pixels;
}

bool Image::isWithinPictureLimits(unsigned long long width, unsigned long long height) {
    return sizeWithinLimits(width, height);
}

// Takes no pixel memory and leaves the live and decode counts alone. On failure *width and *height
// keep their values; either pointer may be null.
bool Image::readSize(const unsigned char* data, std::size_t size, Format format, int* width,
                     int* height, std::string* error) {
    Decoded decoded;
    decoded.headerOnly = true;
    const bool ok = decodeAs(format, data, size, decoded);
    if (!ok) {
        if (error)
            *error = decoded.message;
        return false;
    }
    if (width)
        *width = decoded.width;
    if (height)
        *height = decoded.height;
    return true;
}

void Image::clear() {
    // Uses the old size, so it has to come before the fields are zeroed. A second call takes off
    // 0.
    g_livePixels -= static_cast<unsigned long long>(m_width) * static_cast<unsigned>(m_height);
    m_pixels.clear();
    // Clearing alone keeps the capacity, and the memory would stay taken although the budget
    // counts it as free.
    m_pixels.shrink_to_fit();
    m_width = 0;
    m_height = 0;
    m_hasAlpha = false;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size, Format format,
                              const std::string& origin, std::string* error) {
    // The old picture goes first, so its pixels do not count against the new one. If the decode
    // fails, the image stays empty.
    clear();
    Decoded decoded;
    const bool ok = decodeAs(format, data, size, decoded);
    if (!ok) {
        std::string line = origin + ": " + decoded.message;
        log("%s", line.c_str());
        if (error)
            *error = std::move(line);
        return false;
    }
    m_pixels = std::move(decoded.pixels);
    m_width = decoded.width;
    m_height = decoded.height;
    // The size is set just above, and clear later takes off the same product.
    g_livePixels += static_cast<unsigned long long>(m_width) * static_cast<unsigned>(m_height);
    ++g_decodes;
    m_hasAlpha = decoded.hasAlpha;
    return true;
}

bool Image::initWithPixels(const std::uint8_t* pixels, int width, int height, std::size_t stride) {
    // The old pixels are freed before the copy, so the source must not point into this image's own
    // buffer.
    clear();
    // The signs are tested first because a negative side would turn into a huge number in the
    // casts.
    if (!pixels || width <= 0 || height <= 0 ||
        !sizeWithinLimits(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)) ||
        !fitsLiveBudget(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // A stride of 0 means rows without padding: 100 pixels take 400 bytes.
    if (stride == 0)
        stride = rowBytes;
    if (stride < rowBytes)
        return false;
    m_pixels.resize(rowBytes * static_cast<std::size_t>(height));
    // Copied row by row because the source may have padding; the copy has none. The bytes are
    // taken as they are, without premultiplying.
    for (int y = 0; y < height; ++y)
        std::memcpy(m_pixels.data() + rowBytes * static_cast<std::size_t>(y),
                    pixels + stride * static_cast<std::size_t>(y), rowBytes);
    m_width = width;
    m_height = height;
    g_livePixels += static_cast<unsigned long long>(m_width) * static_cast<unsigned>(m_height);
    // The alpha bytes are not examined, so even an opaque picture is marked as having alpha.
    m_hasAlpha = true;
    return true;
}

Image::Pixel Image::pixelAt(int x, int y) const {
    // Coordinates outside the picture give a default pixel instead of an error, and an empty image
    // has no coordinates inside.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    const std::uint8_t* p =
        m_pixels.data() + (static_cast<std::size_t>(y) * m_width + static_cast<std::size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool Image::savePng(const std::string& path, const PngSettings& settings,
                    std::string* error) const {
    if (isEmpty()) {
        std::string line = path + ": no picture to save";
        log("%s", line.c_str());
        if (error)
            *error = std::move(line);
        return false;
    }
    // The image's own pixels are premultiplied, as the encoders expect; they convert them while
    // writing.
    return writePngFile(path, m_pixels.data(), m_width, m_height, getStride(), settings, error);
}

bool Image::encodePng(const std::uint8_t* pixels, int width, int height, std::size_t stride,
                      std::vector<unsigned char>* out, const PngSettings& settings,
                      std::string* error) {
    // A negative width counts as 0 here, so the cast cannot give a huge stride before the checks
    // refuse the width.
    if (stride == 0)
        stride = static_cast<std::size_t>(width > 0 ? width : 0) * 4;
    // The first problem found is reported. The later tests cast the sides to unsigned and rely on
    // the earlier ones for their sign.
    const char* problem = nullptr;
    if (!out)
        problem = "no output buffer";
    else if (!pixels || width <= 0 || height <= 0)
        problem = "no picture to encode";
    else if (!sizeWithinLimits(static_cast<std::uint64_t>(width),
                               static_cast<std::uint64_t>(height)))
        problem = "picture too large";
    else if (stride < static_cast<std::size_t>(width) * 4)
        problem = "row stride smaller than a row";
    if (problem) {
        if (error)
            *error = problem;
        return false;
    }
    // Emptied before the encoding, so the pixels must not lie in *out itself.
    out->clear();
    std::string message;
    if (!encodePngRows(pixels, width, height, stride, out, settings, &message)) {
        // Removes the bytes of an unfinished file, so that a failure leaves *out empty.
        out->clear();
        if (error)
            *error = message;
        return false;
    }
    return true;
}

bool Image::writePngFile(const std::string& path, const std::uint8_t* pixels, int width, int height,
                         std::size_t stride, const PngSettings& settings, std::string* error) {
    // Logs and reports one line with the path in front; encodePng itself gives its reason without
    // a path and logs nothing.
    auto fail = [&](const std::string& problem) {
        std::string line = path + ": " + problem;
        log("%s", line.c_str());
        if (error)
            *error = std::move(line);
        return false;
    };
    // The encoded bytes go to a buffer kept with the encoder's own (see kPngScratchKeptBytesMax).
    static thread_local std::vector<unsigned char> bytes;
    std::string problem;
    // Encoded completely before the file is opened, so a picture that cannot be encoded does not
    // overwrite an existing file.
    bool ok = encodePng(pixels, width, height, stride, &bytes, settings, &problem);
    if (ok) {
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            // Closing flushes buffered data and can fail by itself, for example on a full disk.
            // The file is closed even after a short write.
            const bool closed = std::fclose(file) == 0;
            if (!written || !closed) {
                // A partly written file is not left behind.
                std::remove(path.c_str());
                ok = false;
                problem = "write failed";
            }
        } else {
            ok = false;
            // errno is read right after the failed open, before another call can change it.
            problem = std::string("cannot open for writing (") + std::strerror(errno) + ")";
        }
    }
    // Swapping with an empty vector frees the memory, which clear would keep for the life of the
    // thread.
    if (bytes.capacity() > kPngScratchKeptBytesMax)
        std::vector<unsigned char>().swap(bytes);
    return ok || fail(problem);
}

} // namespace vorlen::engine
