/*
 * Gives a test clean engine singletons, a scratch folder and a director that draws into the
 * recording renderer, then lets the test drive time and input by hand. The touch and key helpers
 * queue input on the director; frames and step advance it by fixed 1/60 s steps, and tap combines
 * the two.
 */
#include "support/HeadlessFixture.h"

#include "engine/base/Object.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <random>

namespace testing_support {

void HeadlessFixture::SetUp()
{
    engine::Director::resetShared();
    engine::TextureCache::shared().removeAllTextures();
    engine::FileUtils::shared().reset();
    engine::FileUtils::shared().setResourceRoot(ESCAPE_ASSET_DIR);

    std::random_device device;
    // The random number makes it unlikely that test processes running side by side share a folder.
    m_tempDir = std::filesystem::temp_directory_path() / ("escape-test-" + std::to_string(device()));
    std::filesystem::create_directories(m_tempDir);
    engine::FileUtils::shared().setWritablePath(m_tempDir.string());

    auto& director = engine::Director::shared();
    director.setFrameSize({ 320, 480 });
    director.setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    director.setRenderer(&m_renderer);
}

void HeadlessFixture::TearDown()
{
    engine::Director::resetShared();
    engine::TextureCache::shared().removeAllTextures();
    // Drained after the resets, so that objects they autorelease are freed before the next test.
    engine::AutoreleasePool::shared().drain();
    std::error_code error;
    // The error_code overload does not throw when the folder cannot be removed.
    std::filesystem::remove_all(m_tempDir, error);
}

void HeadlessFixture::step(float seconds)
{
    constexpr float frame = 1.0f / 60;
    // Adding 0.5 before the cut rounds to the nearest frame: 0.3 s gives 18 frames, and 0 s is
    // raised to 1.
    int count = std::max(1, static_cast<int>(seconds / frame + 0.5f));
    frames(count);
}

void HeadlessFixture::frames(int count)
{
    for (int index = 0; index < count; ++index)
        director().step(1.0f / 60);
}

void HeadlessFixture::touchDown(int id, float x, float y)
{
    director().queueTouchesInView(engine::TouchPhase::Began, { { id, { x, y } } });
}

void HeadlessFixture::touchMove(int id, float x, float y)
{
    director().queueTouchesInView(engine::TouchPhase::Moved, { { id, { x, y } } });
}

void HeadlessFixture::touchUp(int id, float x, float y)
{
    director().queueTouchesInView(engine::TouchPhase::Ended, { { id, { x, y } } });
}

void HeadlessFixture::tap(float x, float y, int id)
{
    touchDown(id, x, y);
    frames(1);
    touchUp(id, x, y);
    frames(1);
}

void HeadlessFixture::providePicture(std::string const& name, int width, int height)
{
    std::filesystem::path folder = m_tempDir / "pictures";
    std::filesystem::create_directories(folder);
    engine::Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // A failed ASSERT leaves this helper but not the calling test.
    ASSERT_TRUE(engine::savePng((folder / name).string(), image));
    auto paths = engine::FileUtils::shared().searchPaths();
    if (std::find(paths.begin(), paths.end(), folder.string()) == paths.end()) {
        // The folder goes in front of the existing paths, and just once however many pictures a
        // test provides.
        paths.insert(paths.begin(), folder.string());
        engine::FileUtils::shared().setSearchPaths(paths);
    }
}

void HeadlessFixture::releaseKey(int keyCode)
{
    director().queueKeyReleased(keyCode);
}

}
