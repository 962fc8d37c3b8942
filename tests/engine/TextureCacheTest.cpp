/*
 * Checks that a texture cache asked again and again for a picture it cannot load logs each kind of
 * failure once, and logs it anew after a successful load. The fixture points the resource root at
 * its temporary folder and collects log lines in m_logged, so the test steers the cache by writing
 * and removing files there.
 */
#include "support/FilledImage.h"
#include "support/HeadlessFixture.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

class TextureCacheTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        FileUtils::shared().setResourceRoot(tempDir().string());
        setLogSink([this](std::string const& line) { m_logged.push_back(line); });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it is taken out before the fixture goes away.
        setLogSink(nullptr);
        HeadlessFixture::TearDown();
    }

    std::vector<std::string> m_logged;
};

TEST_F(TextureCacheTest, AMissingOrBrokenPictureIsLoggedOnceUntilItLoads)
{
    // Asked for at every frame, as a screen asks for its art.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(TextureCache::shared().addImage("art.png"), nullptr);
    std::ofstream(tempDir() / "art.png", std::ios::binary) << "not a picture";
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(TextureCache::shared().addImage("art.png"), nullptr);
    // Six requests, two lines: one for the absent file and one for the file that is no picture.
    EXPECT_EQ(m_logged, (std::vector<std::string> { "texture: no picture named art.png",
                            "texture: cannot load the picture " + (tempDir() / "art.png").string() }));

    // Once it has loaded, a picture that goes missing again is told again.
    ASSERT_TRUE(savePng((tempDir() / "art.png").string(), testing_support::filledImage(4, 4, 255)));
    EXPECT_NE(TextureCache::shared().addImage("art.png"), nullptr);
    // Cache entry and file both go, so the next request has to look on disk again.
    TextureCache::shared().removeTextureForKey("art.png");
    std::filesystem::remove(tempDir() / "art.png");
    m_logged.clear();
    EXPECT_EQ(TextureCache::shared().addImage("art.png"), nullptr);
    EXPECT_EQ(m_logged, std::vector<std::string> { "texture: no picture named art.png" });
}

}
