/*
 * Drives an engine by hand for a test, with input that is queued and time that passes only as
 * frames are stepped. The constructor makes the temporary folder and the engine, and
 * `engineStarted` then configures the director and file lookup, once from `SetUp` and again after
 * each `relaunch`. Files in the folder outlive a relaunch, so a test can check what a second start
 * reads back.
 */
#include "support/HeadlessFixture.h"

#include "engine/render/Image.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <random>

namespace testing_support {

HeadlessFixture::HeadlessFixture()
{
    std::random_device device;
    m_tempDir = std::filesystem::temp_directory_path() / ("escape-test-" + std::to_string(device()));
    std::filesystem::create_directories(m_tempDir);
    // `engineStarted` is left to `SetUp`: a virtual call from here would not reach a derived
    // fixture's override.
    m_runtime.emplace();
}

HeadlessFixture::~HeadlessFixture()
{
    // The engine goes before the renderer it was given and before its writable folder. The error
    // code keeps a failed removal from throwing out of a destructor.
    m_runtime.reset();
    std::error_code error;
    std::filesystem::remove_all(m_tempDir, error);
}

void HeadlessFixture::SetUp()
{
    engineStarted();
}

void HeadlessFixture::relaunch()
{
    // Derived fixtures must let go of engine objects while the old engine still exists.
    engineStopping();
    m_runtime.reset();
    m_runtime.emplace();
    engineStarted();
}

void HeadlessFixture::engineStarted()
{
    engine::FileUtils::shared().setResourceRoot(ESCAPE_ASSET_DIR);
    engine::FileUtils::shared().setWritablePath(m_tempDir.string());
    auto& director = engine::Director::shared();
    director.setFrameSize({ 320, 480 });
    director.setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    director.setRenderer(&m_renderer);
    // The pictures provided stay findable in a new engine, as the files stay.
    if (std::filesystem::is_directory(picturesFolder()))
        addSearchPath(picturesFolder().string());
}

void HeadlessFixture::step(float seconds)
{
    constexpr float frame = 1.0f / 60;
    // Rounds to the nearest frame: 0.3 s gives 18, 0.02 s gives 1, and 0 s is raised to 1.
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
    std::filesystem::path folder = picturesFolder();
    std::filesystem::create_directories(folder);
    engine::Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // A failed assertion returns from this helper alone; the calling test goes on without the
    // picture.
    ASSERT_TRUE(engine::savePng((folder / name).string(), image));
    addSearchPath(folder.string());
}

std::filesystem::path HeadlessFixture::picturesFolder() const
{
    return m_tempDir / "pictures";
}

void HeadlessFixture::addSearchPath(std::string const& folder)
{
    auto paths = engine::FileUtils::shared().searchPaths();
    if (std::find(paths.begin(), paths.end(), folder) == paths.end()) {
        paths.insert(paths.begin(), folder);
        engine::FileUtils::shared().setSearchPaths(paths);
    }
}

void HeadlessFixture::releaseKey(int keyCode)
{
    director().queueKeyReleased(keyCode);
}

}
