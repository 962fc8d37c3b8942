#pragma once

#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testing_support {

// A fresh director at the design size with a recording renderer, stepped at a fixed 1/60 s.
// Touches are given in view points (origin top left, y down), as a player's finger would land.
class HeadlessFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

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
    std::filesystem::path m_tempDir;
};

}
