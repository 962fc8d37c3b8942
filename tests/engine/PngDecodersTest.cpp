// The two PNG decoders, libpng (native) and stb_image (browser), on PNGs of every kind the game may be
// handed: both must give the same RGBA bytes, and those the samples as written, or both refuse.

#include "engine/render/PngDecoding.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using engine::Image;
namespace png = engine::png;

namespace {

// The values are PNG's colour types, built from flags: 1 for a palette, 2 for colour and 4 for
// alpha, so RGBA is 2 + 4 = 6.
constexpr uint8_t kGrey = 0;
constexpr uint8_t kRgb = 2;
constexpr uint8_t kPalette = 3;
constexpr uint8_t kGreyAlpha = 4;
constexpr uint8_t kRgba = 6;

// Holds just the type and the data, as the length and CRC are worked out when Picture::file writes
// the chunk. The type must be four characters long, because the CRC there is taken over 4 bytes
// plus the data.
struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
};

// Writes the low `bytes` bytes of the value, highest first, and drops anything above them: 0x1234
// with two bytes becomes 0x12, 0x34.
void appendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes = 4)
{
    for (int index = bytes - 1; index >= 0; --index)
        out.push_back(static_cast<uint8_t>(value >> (8 * index)));
}

// The buffer starts at zlib's worst-case size. compress2 then replaces `size` with the length it
// wrote, and the vector is cut to that.
std::vector<uint8_t> compressed(std::vector<uint8_t> const& raw)
{
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

// A picture to write: its samples come from `sample(x, y, channel)`, written at `depth` bits.
struct Picture {
    // Nine columns do not fill whole bytes at low depths: at 1 bit a row takes two bytes, the
    // second with one sample and seven bits of padding. The odd size also makes the interlaced
    // passes uneven.
    uint32_t width { 9 };
    uint32_t height { 7 };
    uint8_t depth { 8 };
    uint8_t colourType { kRgba };
    bool interlaced { false };
    // Must return values that fit in `depth` bits, since below 8 bits they are ORed into the row
    // unmasked and a larger one would spoil its neighbours.
    std::function<uint32_t(uint32_t, uint32_t, int)> sample;
    std::vector<uint8_t> palette; // RGB triples
    // For a palette this is one alpha byte per entry, starting at entry 0. For the other colour
    // types it is one colour, written as two bytes per channel whatever the depth.
    std::vector<uint8_t> transparency;
    // Written straight after IHDR, ahead of any PLTE, which is where the colour space chunks have
    // to stand.
    std::vector<Chunk> beforeImage;
    std::vector<Chunk> afterImage;

    int channels() const
    {
        switch (colourType) {
        case kRgb:
            return 3;
        case kGreyAlpha:
            return 2;
        case kRgba:
            return 4;
        default:
            return 1;
        }
    }

    // Rows of one pass (or of the whole picture), each with filter 0 and its samples packed.
    void appendRows(std::vector<uint8_t>& raw, uint32_t x0, uint32_t y0, uint32_t dx, uint32_t dy) const
    {
        for (uint32_t y = y0; y < height; y += dy) {
            // A pass without columns adds nothing, not even filter bytes, as PNG leaves empty
            // passes out of the data.
            if (x0 >= width)
                return;
            raw.push_back(0);
            // Starting from zero on each row keeps rows on byte boundaries; samples never run on
            // from one row into the next.
            uint32_t bits = 0;
            int used = 0;
            for (uint32_t x = x0; x < width; x += dx) {
                for (int channel = 0; channel < channels(); ++channel) {
                    uint32_t const value = sample(x, y, channel);
                    if (depth == 16) {
                        appendBigEndian(raw, value, 2);
                    } else if (depth == 8) {
                        raw.push_back(static_cast<uint8_t>(value));
                    } else {
                        // Earlier samples end up in the higher bits: at depth 2 the samples 1, 2,
                        // 3, 0 pack into 0x6C. Depths 1, 2 and 4 divide 8, so `used` reaches
                        // exactly 8.
                        bits = bits << depth | value;
                        used += depth;
                        if (used == 8) {
                            raw.push_back(static_cast<uint8_t>(bits));
                            bits = 0;
                            used = 0;
                        }
                    }
                }
            }
            // Moves a partly filled byte's samples up to its high bits. Nine samples at depth 2
            // leave one over, which is shifted by 6.
            if (used > 0)
                raw.push_back(static_cast<uint8_t>(bits << (8 - used)));
        }
    }

    // Builds the whole PNG in memory: the rows are packed and compressed into a single IDAT, the
    // chunks are listed in file order, and then each is written with its length and CRC. The CRCs
    // are always computed from the data, so a test that wants a wrong one must damage the returned
    // bytes.
    std::vector<uint8_t> file() const
    {
        std::vector<uint8_t> raw;
        if (interlaced) {
            // Each entry is first column, first row, column step and row step, in the order of
            // PNG's seven passes. On the 9 x 7 picture the first pass takes columns 0 and 8 of row
            // 0, and the second just column 4 of row 0.
            constexpr std::array<std::array<uint32_t, 4>, 7> passes { { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 },
                { 2, 0, 4, 4 }, { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } } };
            for (auto const& pass : passes)
                appendRows(raw, pass[0], pass[1], pass[2], pass[3]);
        } else {
            appendRows(raw, 0, 0, 1, 1);
        }
        std::vector<uint8_t> header;
        appendBigEndian(header, width);
        appendBigEndian(header, height);
        // After depth and colour type come compression method 0, filter method 0 and the interlace
        // flag.
        header.insert(header.end(), { depth, colourType, 0, 0, static_cast<uint8_t>(interlaced ? 1 : 0) });
        std::vector<Chunk> chunks { { "IHDR", header } };
        chunks.insert(chunks.end(), beforeImage.begin(), beforeImage.end());
        if (!palette.empty())
            chunks.push_back({ "PLTE", palette });
        if (!transparency.empty())
            chunks.push_back({ "tRNS", transparency });
        chunks.push_back({ "IDAT", compressed(raw) });
        chunks.insert(chunks.end(), afterImage.begin(), afterImage.end());
        chunks.push_back({ "IEND", {} });
        std::vector<uint8_t> bytes { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
        for (Chunk const& chunk : chunks) {
            appendBigEndian(bytes, static_cast<uint32_t>(chunk.data.size()));
            // The CRC covers the type and the data but not the length, so the place where the type
            // starts is kept for it.
            size_t const typeAt = bytes.size();
            bytes.insert(bytes.end(), chunk.type.begin(), chunk.type.end());
            bytes.insert(bytes.end(), chunk.data.begin(), chunk.data.end());
            appendBigEndian(bytes, static_cast<uint32_t>(crc32(0, bytes.data() + typeAt, static_cast<uInt>(4 + chunk.data.size()))));
        }
        return bytes;
    }

    // The RGBA the samples stand for: grey scaled up to 8 bits, 16 bits cut to the high byte, a
    // palette index past the palette opaque black, tRNS matches transparent, no colour correction.
    std::vector<uint8_t> expected() const
    {
        // Below 16 bits the range is stretched so that the highest sample becomes 255: at depth 2,
        // 2 becomes 2 * 255 / 3 = 170. At depth 8 the value stays as it is.
        auto to8 = [&](uint32_t value) -> uint8_t {
            if (depth == 16)
                return static_cast<uint8_t>(value >> 8);
            return static_cast<uint8_t>(value * 255 / ((1u << depth) - 1));
        };
        // Compares the samples at their full depth, before any reduction to 8 bits, and needs
        // every channel to match. Palette pictures are left out because their transparency goes by
        // index.
        auto transparentAt = [&](uint32_t x, uint32_t y) {
            if (transparency.empty() || colourType == kPalette)
                return false;
            for (int channel = 0; channel < channels(); ++channel) {
                uint32_t const key = uint32_t { transparency[size_t(channel) * 2] } << 8 | transparency[size_t(channel) * 2 + 1];
                if (sample(x, y, channel) != key)
                    return false;
            }
            return true;
        };
        std::vector<uint8_t> pixels;
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                std::array<uint8_t, 4> rgba {};
                if (colourType == kPalette) {
                    uint32_t const index = sample(x, y, 0);
                    // An index past the palette gives 0 for the three colours, and the next line
                    // gives 255 for an index past the transparency list.
                    for (int channel = 0; channel < 3; ++channel)
                        rgba[size_t(channel)] = index * 3 < palette.size() ? palette[index * 3 + size_t(channel)] : 0;
                    rgba[3] = index < transparency.size() ? transparency[index] : 255;
                } else {
                    bool const grey = colourType == kGrey || colourType == kGreyAlpha;
                    for (int channel = 0; channel < 3; ++channel)
                        rgba[size_t(channel)] = to8(sample(x, y, grey ? 0 : channel));
                    bool const alpha = colourType == kGreyAlpha || colourType == kRgba;
                    // The alpha sample is the last channel, number 1 for grey with alpha and 3 for
                    // RGBA. The other types are opaque unless they match the transparent colour.
                    rgba[3] = alpha ? to8(sample(x, y, channels() - 1)) : transparentAt(x, y) ? 0 : 255;
                }
                pixels.insert(pixels.end(), rgba.begin(), rgba.end());
            }
        }
        return pixels;
    }
};

// Samples that run through the whole range of the depth and differ from pixel to pixel and channel to channel.
std::function<uint32_t(uint32_t, uint32_t, int)> ramp(int depth, uint32_t limit = 0)
{
    // A limit of 0 means the full range of the depth. Otherwise values run from 0 to the limit
    // inclusive: with limit 20, x = 1, y = 0 and channel 0 give 37 % 21 = 16.
    uint32_t const top = limit ? limit : (depth == 16 ? 0xFFFFu : (1u << depth) - 1);
    return [top](uint32_t x, uint32_t y, int channel) { return (x * 37 + y * 101 + uint32_t(channel) * 53 + x * y * 7) % (top + 1); };
}

std::vector<uint8_t> paletteOf(int entries)
{
    std::vector<uint8_t> palette;
    for (int index = 0; index < entries; ++index)
        palette.insert(palette.end(), { uint8_t(index * 11), uint8_t(255 - index * 5), uint8_t(index * 3 + 7) });
    return palette;
}

// A gamma of 1.0, which a decoder that applies it turns into much lighter pixels.
Chunk const kLinearGamma { "gAMA", { 0x00, 0x01, 0x86, 0xA0 } };
Chunk const kSrgb { "sRGB", { 0 } };
Chunk const kChromaticities { "cHRM", std::vector<uint8_t>(32, 0x10) };
// The chunk data is a name, its terminating zero, compression method 0 and the compressed profile.
// The profile is 128 filler bytes, so the case checks that its presence leaves the samples alone.
Chunk iccProfile()
{
    std::vector<uint8_t> data { 'i', 'c', 'c', 0, 0 };
    std::vector<uint8_t> const profile = compressed(std::vector<uint8_t>(128, 0x42));
    data.insert(data.end(), profile.begin(), profile.end());
    return { "iCCP", data };
}

}

TEST(PngDecoders, EveryKindOfPngDecodesToTheSameSamplesInBoth)
{
    struct Case {
        char const* name;
        Picture picture;
    };
    std::vector<Case> cases;
    // `adjust` runs last, so a case can replace the default ramp or add chunks. Palette cases must
    // set their palette there, as none is made by default.
    auto add = [&](char const* name, uint8_t colourType, uint8_t depth, auto&& adjust) {
        Picture picture;
        picture.colourType = colourType;
        picture.depth = depth;
        picture.sample = ramp(depth);
        adjust(picture);
        cases.push_back({ name, picture });
    };
    auto none = [](Picture&) { };
    add("rgba 8", kRgba, 8, none);
    add("rgb 8", kRgb, 8, none);
    add("rgb 8 with a transparent colour", kRgb, 8, [](Picture& p) {
        // Odd columns hold 10, 11, 12, exactly the transparent colour below, and even columns hold
        // 200 in every channel and stay opaque.
        p.sample = [](uint32_t x, uint32_t, int channel) { return x % 2 ? 10u + uint32_t(channel) : 200u; };
        p.transparency = { 0, 10, 0, 11, 0, 12 };
    });
    add("palette 8 with partial alpha and an index past the palette", kPalette, 8, [](Picture& p) {
        // Indices run up to 20 while the palette has 18 entries, so 18, 19 and 20 lie past it.
        // Entries 0 to 3 take their alpha from the list, and the rest are opaque.
        p.sample = ramp(8, 20);
        p.palette = paletteOf(18);
        p.transparency = { 0, 128, 255, 7 };
    });
    add("palette 2", kPalette, 2, [](Picture& p) { p.palette = paletteOf(4); });
    add("palette 4, interlaced", kPalette, 4, [](Picture& p) {
        p.palette = paletteOf(16);
        p.interlaced = true;
    });
    add("grey 1", kGrey, 1, none);
    add("grey 2", kGrey, 2, none);
    add("grey 4 with a transparent level", kGrey, 4, [](Picture& p) { p.transparency = { 0, 5 }; });
    add("grey 8", kGrey, 8, none);
    add("grey with alpha 8", kGreyAlpha, 8, none);
    add("grey 16 between two 8-bit levels", kGrey, 16, [](Picture& p) {
        // Values run from 0xDF80 to 0xDF8E over the 9 x 7 picture, so the expected grey is 0xDF
        // everywhere, however near the next level a sample lies.
        p.sample = [](uint32_t x, uint32_t y, int) { return 0xDF80u + x + y; };
    });
    add("grey with alpha 16", kGreyAlpha, 16, none);
    add("rgb 16 with a transparent colour", kRgb, 16, [](Picture& p) {
        // The key differs between channels in the low byte alone, so a match has to look at all 16
        // bits. Columns 0, 3 and 6 are white and opaque.
        p.sample = [](uint32_t x, uint32_t, int channel) { return x % 3 ? 0x1234u + uint32_t(channel) : 0xFFFFu; };
        p.transparency = { 0x12, 0x34, 0x12, 0x35, 0x12, 0x36 };
    });
    add("rgba 16", kRgba, 16, none);
    add("rgba 8, interlaced", kRgba, 8, [](Picture& p) { p.interlaced = true; });
    add("grey 16, interlaced", kGrey, 16, [](Picture& p) { p.interlaced = true; });
    add("rgb 8 with a linear gamma", kRgb, 8, [](Picture& p) { p.beforeImage = { kLinearGamma }; });
    add("grey 16 with a linear gamma", kGrey, 16, [](Picture& p) { p.beforeImage = { kLinearGamma }; });
    add("rgba 8 with a colour profile", kRgba, 8, [](Picture& p) { p.beforeImage = { iccProfile() }; });
    add("rgba 8 with sRGB, chromaticities and gamma", kRgba, 8,
        [](Picture& p) { p.beforeImage = { kSrgb, kChromaticities, kLinearGamma }; });
    add("animated: the default picture", kRgba, 8, [](Picture& p) {
        std::vector<uint8_t> control;
        // Two frames, and a play count of 0, which in an animated PNG means without end.
        appendBigEndian(control, 2);
        appendBigEndian(control, 0);
        std::vector<uint8_t> frame(26, 0);
        // Bytes 4 to 7 and 8 to 11 of the frame control are width and height in big-endian order,
        // so setting their last bytes makes the frame 9 x 7.
        frame[7] = 9;
        frame[11] = 7;
        std::vector<uint8_t> frameData(4, 0);
        frameData[3] = 1;
        // Seven rows of one filter byte and nine RGBA pixels come to 7 * 37 = 259 bytes. The
        // picture expected is still the one in IDAT.
        std::vector<uint8_t> const other = compressed(std::vector<uint8_t>(7 * (1 + 9 * 4), 0x33));
        frameData.insert(frameData.end(), other.begin(), other.end());
        p.beforeImage = { { "acTL", control }, { "fcTL", frame } };
        p.afterImage = { { "fcTL", frame }, { "fdAT", frameData } };
    });
    add("text after the picture", kRgb, 8, [](Picture& p) { p.afterImage = { { "tEXt", { 'k', 0, 'v' } } }; });

    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> const file = c.picture.file();
        // The libpng result is checked against the written samples and the stb_image result
        // against libpng's, so a failure shows which decoder strayed. A wrong size from libpng
        // ends the test before the pixels are compared.
        Image const native = png::libpngBackend::decode(file);
        Image const web = png::stbBackend::decode(file);
        ASSERT_EQ(native.width, int(c.picture.width));
        ASSERT_EQ(native.height, int(c.picture.height));
        EXPECT_TRUE(native.pixels == c.picture.expected());
        EXPECT_EQ(web.width, native.width);
        EXPECT_EQ(web.height, native.height);
        EXPECT_TRUE(web.pixels == native.pixels);
    }
}

TEST(PngDecoders, BothRefuseWhatOneOfThemWouldReadOtherwise)
{
    Picture picture;
    picture.sample = ramp(8);
    picture.afterImage = { { "tEXt", { 'k', 0, 'v' } } };
    // Most cases damage a copy of this file by offset, so changing the picture's chunks would move
    // the bytes they aim at.
    std::vector<uint8_t> const good = picture.file();
    // Offsets: signature 8, IHDR 25, IDAT from 33 (its data from 41), tEXt 15 bytes before IEND's 12.
    size_t const textCrc = good.size() - 12 - 4;
    struct Case {
        char const* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    Case const cases[] = {
        { "a wrong CRC on the pixels", [](std::vector<uint8_t>& bytes) { bytes[41 + 3] ^= 0x01; } },
        { "a wrong CRC on a text chunk", [&](std::vector<uint8_t>& bytes) { bytes[textCrc] ^= 0x80; } },
        { "no IEND", [](std::vector<uint8_t>& bytes) { bytes.erase(bytes.end() - 12, bytes.end()); } },
        { "cut inside a chunk", [](std::vector<uint8_t>& bytes) { bytes.resize(50); } },
        { "an unknown critical chunk", [&](std::vector<uint8_t>& bytes) {
             // The capital first letter of QUUX marks the chunk as critical, where the small t of
             // tEXt marks one that may be skipped. Building the file anew gives the chunk a
             // correct CRC, so its type is the reason to refuse it.
             Picture other = picture;
             other.afterImage = { { "QUUX", { 1 } } };
             bytes = other.file();
         } },
        { "transparency on a picture with alpha", [&](std::vector<uint8_t>& bytes) {
             // The picture is RGBA by default, and PNG forbids tRNS on types that carry alpha. The
             // rest of the file is well formed.
             Picture other = picture;
             other.transparency = { 0, 1 };
             bytes = other.file();
         } },
        { "not a PNG", [](std::vector<uint8_t>& bytes) { bytes[1] = 'X'; } },
    };
    // Both decoders must first accept the undamaged file, or the refusals below would prove
    // nothing.
    ASSERT_FALSE(png::libpngBackend::decode(good).empty());
    ASSERT_FALSE(png::stbBackend::decode(good).empty());
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_TRUE(png::libpngBackend::decode(bytes).empty());
        EXPECT_TRUE(png::stbBackend::decode(bytes).empty());
    }
}
