/*
 * Encodes one synthetic picture as Compact and as Fast, then decodes it and compares size and
 * pixels exactly, so neither encoding may lose data or vary between runs.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A picture with flat areas, repeated rows, a gradient and every alpha, as frames have.
Image samplePicture()
{
    Image image;
    image.width = 37;
    image.height = 23;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(x < 10 ? 200 : x * 7);
            // Halving y first makes rows come in equal pairs: y 4 and 5 both give 22.
            p[1] = static_cast<uint8_t>((y / 2) * 11);
            p[2] = static_cast<uint8_t>(x * y);
            // Counts pixels row by row, so the 851 pixels run through all 256 alpha values three
            // times, fully transparent ones included.
            p[3] = static_cast<uint8_t>((x + y * image.width) % 256);
        }
    return image;
}

TEST(PngEncodingTest, EveryEncodingGivesBackThePixelsAndTheSameBytesEachTime)
{
    Image picture = samplePicture();
    for (PngEncoding encoding : { PngEncoding::Compact, PngEncoding::Fast }) {
        SCOPED_TRACE(encoding == PngEncoding::Fast ? "fast" : "compact");
        std::vector<uint8_t> bytes = encodePng(picture, encoding);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(encodePng(picture, encoding), bytes);
        Image back = decodePng(bytes);
        EXPECT_EQ(back.width, picture.width);
        EXPECT_EQ(back.height, picture.height);
        EXPECT_EQ(back.pixels, picture.pixels);
        // A default Image has nothing to encode and must give no bytes.
        EXPECT_TRUE(encodePng(Image {}, encoding).empty());
    }
}

}
