// PNG decoding and encoding on libpng, for every build but the browser's.
#include "engine/render/PngDecoding.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace png::libpngBackend {

namespace {

struct Source {
    std::vector<uint8_t> const& bytes;
    size_t offset { 0 };
};

void readFromSource(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->bytes.size() - source->offset < length)
        png_error(png, "cut short");
    std::memcpy(data, source->bytes.data() + source->offset, length);
    source->offset += length;
}

// libpng reports errors by jumping back to the caller's setjmp; a decoder that refuses says nothing.
void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) { }

// Whether every row of every pass has been delivered: libpng has moved past the last one.
bool everyRowRead(png_structp png, bool interlaced, png_uint_32 height)
{
    return interlaced ? png_get_current_pass_number(png) >= 7 : png_get_current_row_number(png) >= height;
}

// Reads the picture into `image`, which lives in the caller's frame so that the jump back leaves it whole.
bool readInto(png_structp png, png_infop info, Image& image)
{
    std::vector<png_bytep> rows;
    // Set once the rows are being read, so that a fault after the last of them can be told apart.
    bool volatile readingRows = false;
    bool volatile interlaced = false;
    png_uint_32 volatile rowCount = 0;
    if (setjmp(png_jmpbuf(png))) {
        // Every pixel arrived but the compressed stream does not end where the image does: the
        // browser's decoder takes such a picture, and so does this one.
        return readingRows && everyRowRead(png, interlaced, rowCount);
    }
    // The chunks' CRCs have been checked before; the zlib checksum is not, as the browser's decoder
    // does not check it either.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    png_uint_32 const width = png_get_image_width(png, info);
    png_uint_32 const height = png_get_image_height(png, info);
    // Only the header has been read so far: a forged size is refused before the pixels are allocated.
    if (!pngWithinLimits(width, height))
        return false;
    int const colourType = png_get_color_type(png, info);
    // No gamma or colour-space step: the samples are taken as they are written.
    png_set_expand(png);
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t { width } * 4)
        return false;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(size_t { width } * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.pixel(0, static_cast<int>(y));
    interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    rowCount = height;
    readingRows = true;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

}

Image decode(std::vector<uint8_t> const& data)
{
    std::optional<std::vector<uint8_t>> stream = canonicalStream(data);
    if (!stream)
        return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    Source source { *stream };
    Image image;
    bool read = false;
    if (info) {
        png_set_read_fn(png, &source, readFromSource);
        read = readInto(png, info, image);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return read ? std::move(image) : Image {};
}

}

namespace {

std::vector<uint8_t> encodeCompact(Image const& image)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // Room for the worst case, so the picture is compressed once rather than measured first.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void flushNothing(png_structp) { }

std::vector<uint8_t> encodeFast(Image const& image)
{
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendToBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
        PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // One filter rather than trying all five per row: "up" costs next to nothing and suits frames
    // of scaled pixel art, whose rows repeat; with the fastest deflate level a frame takes a few
    // milliseconds, for files about twice as large.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixel(0, y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}

std::vector<uint8_t> encodePng(Image const& image, PngEncoding encoding)
{
    if (image.empty())
        return {};
    return encoding == PngEncoding::Fast ? encodeFast(image) : encodeCompact(image);
}

}
