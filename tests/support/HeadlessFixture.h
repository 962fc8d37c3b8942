#pragma once

#include "engine/app/Runtime.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

// An engine of the test's own, made with the fixture and thrown away with it: a director at the
// design size with a recording renderer, stepped at a fixed 1/60 s, resources from the assets
// folder and a temporary folder to write to. Touches are given in view points (origin top left,
// y down), as a player's finger would land.
class HeadlessFixture : public ::testing::Test {
protected:
    // The engine is made here, so the fixture's members can use it as they are made.
    HeadlessFixture();
    ~HeadlessFixture() override;
    void SetUp() override;

    // Throws the engine away and makes a new one on the same folders, as when the program starts
    // again: what was in memory is gone, the files stay.
    void relaunch();
    // Sets a new engine up as the tests expect it (in `SetUp` and after a relaunch); a fixture
    // that relaunches adds what it needs of every engine.
    virtual void engineStarted();
    // Lets go of what lives on the engine, before a relaunch throws it away.
    virtual void engineStopping() { }

    engine::Director& director() { return engine::Director::shared(); }
    // Runs whole frames of 1/60 s until at least `seconds` have passed; at least one frame.
    void step(float seconds = 1.0f / 60);
    void frames(int count);

    void touchDown(int id, float x, float y);
    void touchMove(int id, float x, float y);
    void touchUp(int id, float x, float y);
    // Down and up at the same point, each followed by one frame.
    void tap(float x, float y, int id = 1);
    void releaseKey(int keyCode = 6);

    // Makes a fully transparent PNG of that size findable by file name, for screens whose tests
    // need a picture to load but not its pixels.
    void providePicture(std::string const& name, int width, int height);

    // A folder removed again after the test.
    std::filesystem::path const& tempDir() const { return m_tempDir; }

    engine::RecordingRenderer m_renderer;

private:
    std::filesystem::path picturesFolder() const;
    // Puts the folder first among the search paths, once.
    static void addSearchPath(std::string const& folder);

    std::filesystem::path m_tempDir;
    std::optional<engine::Runtime> m_runtime;
};

}
