#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "support/FilledImage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

Image blankImage(int width, int height)
{
    return testing_support::filledImage(width, height, 0x80);
}

void putBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A real 1 x 1 PNG whose header claims another size, with the header's checksum made right again,
// as a hostile server would send it.
std::vector<uint8_t> forgedPng(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> bytes = encodePng(blankImage(1, 1));
    // Signature (8), then the IHDR chunk: length (4), type (4), width, height, 5 more bytes, CRC.
    size_t const type = 12;
    putBigEndian(bytes, type + 4, width);
    putBigEndian(bytes, type + 8, height);
    uint32_t const crc = static_cast<uint32_t>(crc32(0, bytes.data() + type, 4 + 13));
    putBigEndian(bytes, type + 4 + 13, crc);
    return bytes;
}

class ImageDecode : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogSink([this](std::string const& line) { m_log.push_back(line); });
    }
    void TearDown() override { setLogSink(nullptr); }

    bool refusalLogged() const
    {
        for (std::string const& line : m_log)
            if (line.find("refused") != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> m_log;
};

TEST_F(ImageDecode, PicturesOverTheSideLimitAreRefusedAndThoseAtItDecode)
{
    struct Case {
        int width;
        int height;
        bool decodes;
    };
    Case const cases[] = {
        { 4096, 1, true },
        { 1, 4096, true },
        { 4097, 1, false },
        { 1, 4097, false },
    };
    for (Case const& c : cases) {
        m_log.clear();
        Image const image = decodePng(encodePng(blankImage(c.width, c.height)));
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(image.empty(), !c.decodes);
        EXPECT_EQ(refusalLogged(), !c.decodes);
        if (c.decodes) {
            EXPECT_EQ(image.width, c.width);
            EXPECT_EQ(image.height, c.height);
            EXPECT_EQ(image.pixel(c.width - 1, c.height - 1)[0], 0x80);
        }
    }
}

TEST_F(ImageDecode, AForgedHugeHeaderIsRefusedFromTheHeaderAlone)
{
    std::vector<uint8_t> const tiny = forgedPng(30000, 30000);
    EXPECT_LT(tiny.size(), 100u) << "a picture this small claims 3.6 GB of pixels";
    // Each of these would take gigabytes or more if the header were believed; 4096 x 2049 is within the
    // side limit but over the byte budget.
    std::pair<uint32_t, uint32_t> const sizes[] = { { 30000, 30000 }, { 4096, 4096 }, { 4096, 2049 }, { 1000000, 1 } };
    for (auto [width, height] : sizes) {
        m_log.clear();
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        EXPECT_TRUE(decodePng(forgedPng(width, height)).empty());
        EXPECT_TRUE(refusalLogged());
    }
    // The forgery itself is sound: with its true size in the header it decodes.
    Image const honest = decodePng(forgedPng(1, 1));
    EXPECT_EQ(honest.width, 1);
    EXPECT_EQ(honest.height, 1);
}

TEST_F(ImageDecode, BrokenDataGivesAnEmptyImage)
{
    std::vector<uint8_t> good = encodePng(blankImage(3, 2));
    std::vector<std::vector<uint8_t>> const broken = {
        {},
        { good.begin(), good.begin() + 8 },
        { good.begin(), good.end() - 20 },
        std::vector<uint8_t>(100, 0xff),
    };
    for (auto const& data : broken)
        EXPECT_TRUE(decodePng(data).empty());
}

}
