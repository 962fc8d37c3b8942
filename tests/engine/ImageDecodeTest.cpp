/*
 * Feeds PNG data to decodePng() and checks that it gives either the right picture or an empty one.
 * Good files come from encodePng(), while forged ones claim a size in the header that their few
 * bytes do not hold. The fixture collects log lines, so the tests can tell a refusal over size
 * from a decode that merely failed.
 */
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "support/FilledImage.h"
#include "support/ForgedPng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;
using testing_support::forgedPng;

namespace {

Image blankImage(int width, int height)
{
    return testing_support::filledImage(width, height, 0x80);
}

class ImageDecode : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink writes into this fixture's list, which refusalLogged() searches.
        setLogSink([this](std::string const& line) { m_log.push_back(line); });
    }

    bool refusalLogged() const
    {
        for (std::string const& line : m_log)
            if (line.find("refused") != std::string::npos)
                return true;
        return false;
    }

    // Where the log lines go, for this test only.
    Runtime m_runtime;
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
        // Cleared for each case, or a refusal from an earlier one would count for this one.
        m_log.clear();
        Image const image = decodePng(encodePng(blankImage(c.width, c.height)));
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(image.empty(), !c.decodes);
        EXPECT_EQ(refusalLogged(), !c.decodes);
        if (c.decodes) {
            EXPECT_EQ(image.width, c.width);
            EXPECT_EQ(image.height, c.height);
            // The last pixel of the last row shows that the picture was decoded to its end.
            EXPECT_EQ(image.pixel(c.width - 1, c.height - 1)[0], 0x80);
        }
    }
}

TEST_F(ImageDecode, AForgedHugeHeaderIsRefusedFromTheHeaderAlone)
{
    std::vector<uint8_t> const tiny = testing_support::forgedPng(30000, 30000);
    EXPECT_LT(tiny.size(), 100u) << "a picture this small claims 3.6 GB of pixels";
    // Each of these would take gigabytes or more if the header were believed; 4096 x 2049 is within the
    // side limit but over the byte budget.
    std::pair<uint32_t, uint32_t> const sizes[] = { { 30000, 30000 }, { 4096, 4096 }, { 4096, 2049 }, { 1000000, 1 } };
    // 4096 x 4096 keeps to the side limit as well, so it is the byte budget that has to refuse it;
    // 1000000 x 1 fails on its side.
    for (auto [width, height] : sizes) {
        m_log.clear();
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        EXPECT_TRUE(decodePng(testing_support::forgedPng(width, height)).empty());
        EXPECT_TRUE(refusalLogged());
    }
    // The forgery itself is sound: with its true size in the header it decodes.
    Image const honest = decodePng(testing_support::forgedPng(1, 1));
    EXPECT_EQ(honest.width, 1);
    EXPECT_EQ(honest.height, 1);
}

TEST_F(ImageDecode, BrokenDataGivesAnEmptyImage)
{
    std::vector<uint8_t> good = encodePng(blankImage(3, 2));
    // In order: no data, the 8-byte signature alone, a file that lost its closing chunk and some
    // bytes before it, and bytes without a signature.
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
