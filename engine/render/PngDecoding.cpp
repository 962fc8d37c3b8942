/*
 * Checks a PNG chunk by chunk and rebuilds it as a stricter stream for the decoders. One pass
 * walks the chunks, and flags carried from one to the next enforce their order. What passes is
 * written again with its length and CRC worked out afresh, because the palette may have grown.
 * Pixel data is copied still compressed, so damage inside it that the CRC matches is left for the
 * decoder to find.
 */
#include "engine/render/PngDecoding.h"

#include "engine/Backends.h"

#include <boost/crc.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace engine {

namespace png {

namespace {

constexpr std::array<uint8_t, 8> kSignature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;
constexpr uint8_t kColourGrey = 0;
constexpr uint8_t kColourRgb = 2;
constexpr uint8_t kColourPalette = 3;
constexpr uint8_t kColourGreyAlpha = 4;
constexpr uint8_t kColourRgba = 6;

uint32_t bigEndian(uint8_t const* bytes)
{
    // Each shifted byte is widened first: promoted to a plain int, a top byte of 0x80 or more
    // would reach the sign bit.
    return uint32_t { bytes[0] } << 24 | uint32_t { bytes[1] } << 16 | uint32_t { bytes[2] } << 8 | bytes[3];
}

void appendBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t crcOf(std::string_view type, uint8_t const* data, size_t length)
{
    // The two calls continue one running checksum over type and data; the length field is not part
    // of it.
    boost::crc_32_type crc;
    crc.process_bytes(type.data(), type.size());
    crc.process_bytes(data, length);
    return crc.checksum();
}

void appendChunk(std::vector<uint8_t>& out, std::string_view type, uint8_t const* data, size_t length)
{
    appendBigEndian(out, static_cast<uint32_t>(length));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + length);
    appendBigEndian(out, crcOf(type, data, length));
}

// The header's size, depth, colour type and methods are ones the format allows.
bool validHeader(uint8_t const* header)
{
    uint32_t const width = bigEndian(header);
    uint32_t const height = bigEndian(header + 4);
    uint8_t const depth = header[8];
    uint8_t const colourType = header[9];
    bool depthFits = false;
    switch (colourType) {
    case kColourGrey:
        depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case kColourPalette:
        depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case kColourRgb:
    case kColourGreyAlpha:
    case kColourRgba:
        depthFits = depth == 8 || depth == 16;
        break;
    default:
        break;
    }
    // Compression and filter have only method 0; interlace is 0 (none) or 1 (Adam7).
    return width > 0 && height > 0 && width <= kMaxChunkLength && height <= kMaxChunkLength && depthFits && header[10] == 0
        && header[11] == 0 && header[12] <= 1;
}

}

std::optional<std::vector<uint8_t>> canonicalStream(std::vector<uint8_t> const& data)
{
    if (data.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), data.begin()))
        return std::nullopt;
    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    uint8_t bitDepth = 0;
    uint8_t colourType = 0;
    bool headerSeen = false;
    bool paletteSeen = false;
    bool transparencySeen = false;
    enum class Pixels { Before, Inside, After } pixels = Pixels::Before;
    size_t offset = kSignature.size();
    while (true) {
        // Length, type and CRC take 12 bytes even in an empty chunk. The offset never passes the
        // end, so the subtraction cannot wrap.
        if (data.size() - offset < 12)
            return std::nullopt;
        uint32_t const length = bigEndian(&data[offset]);
        // Subtracting avoids a sum that could overflow: with 20 bytes left, a length of 8 passes
        // and 9 fails.
        if (length > kMaxChunkLength || data.size() - offset - 12 < length)
            return std::nullopt;
        std::string_view const type(reinterpret_cast<char const*>(&data[offset + 4]), 4);
        for (char c : type) {
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                return std::nullopt;
        }
        uint8_t const* body = &data[offset + 8];
        if (bigEndian(body + length) != crcOf(type, body, length))
            return std::nullopt;
        // Moved on before the branches, because some of them `continue` and would otherwise read
        // the same chunk again.
        offset += 12 + size_t { length };

        // The order the format sets, which the two decoders would otherwise each bend their own way:
        // the header first and once, one palette and one transparency before the pixels, the pixel
        // chunks in one run.
        if (headerSeen == (type == "IHDR"))
            return std::nullopt;
        if (type == "IDAT") {
            if (pixels == Pixels::After || (colourType == kColourPalette && !paletteSeen))
                return std::nullopt;
            pixels = Pixels::Inside;
            appendChunk(out, type, body, length);
            continue;
        }
        // Any other chunk ends the run, even one that is then dropped, so IDAT, tEXt, IDAT is
        // refused.
        if (pixels == Pixels::Inside)
            pixels = Pixels::After;
        if (type == "IHDR") {
            // The length is tested first, as validHeader reads all 13 bytes.
            if (length != 13 || !validHeader(body))
                return std::nullopt;
            bitDepth = body[8];
            colourType = body[9];
            headerSeen = true;
            appendChunk(out, type, body, length);
        } else if (type == "PLTE") {
            if (paletteSeen || transparencySeen || pixels != Pixels::Before || length % 3 != 0 || length == 0 || length > 3 * 256)
                return std::nullopt;
            // Set for a dropped palette too, so a second one is still refused.
            paletteSeen = true;
            // Only a suggestion for a picture of another type.
            if (colourType != kColourPalette)
                continue;
            // At depth 2 an index reaches 4 colours, so 5 entries (15 bytes) are refused.
            if (length / 3 > (1u << bitDepth))
                return std::nullopt;
            // A decoder may read an index past the palette from memory it never filled.
            std::vector<uint8_t> palette(body, body + length);
            // Depth 4 gives 3 << 4 = 48 bytes. validHeader keeps a palette picture's depth at 8 or
            // less, so this stays within 768.
            palette.resize(size_t { 3 } << bitDepth, 0);
            appendChunk(out, type, palette.data(), palette.size());
        } else if (type == "tRNS") {
            // Transparency fits only the types without an alpha channel, each in its own size.
            bool const fits = (colourType == kColourGrey && length == 2) || (colourType == kColourRgb && length == 6)
                || (colourType == kColourPalette && paletteSeen && length <= 3 * 256 && length <= (1u << bitDepth));
            if (transparencySeen || pixels != Pixels::Before || !fits)
                return std::nullopt;
            transparencySeen = true;
            appendChunk(out, type, body, length);
        } else if (type == "IEND") {
            if (pixels == Pixels::Before)
                return std::nullopt;
            appendChunk(out, type, body, length);
            // The only successful way out; bytes after IEND are not looked at.
            return out;
        } else if ((type[0] & 0x20) == 0) {
            // An upper-case first letter (bit 0x20 clear) marks a critical chunk. A lower-case
            // one, such as tEXt, falls through and is dropped.
            return std::nullopt;
        }
    }
}

}

Image decodePng(std::vector<uint8_t> const& data)
{
    return png::backend::decode(data);
}

}
