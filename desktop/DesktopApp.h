#pragma once

#include "CommandLine.h"

#include "render/SoftwareRenderer.h"

namespace desktop {

// The desktop host: sets up the director and our rasterizer, starts the first scene and runs the
// fixed-step frame loop, in a window or headless.
class DesktopApp {
public:
    explicit DesktopApp(CommandLine options);
    // Runs until the frames asked for are done, the window closes or the director ends; the exit status.
    int run();

private:
    void setUpDirector();
    void startFirstScene();
    int runHeadless();
    int runWindowed();
    // Writes the screenshot asked for, if any; false when it could not be written.
    bool finish();

    CommandLine m_options;
    engine::SoftwareRenderer m_renderer;
};

}
