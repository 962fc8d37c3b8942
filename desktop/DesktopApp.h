#pragma once

#include "CommandLine.h"
#include "DesktopHost.h"
#include "SdlMixerAudioBackend.h"

#include "app/AppDelegate.h"
#include "engine/render/SoftwareRenderer.h"

namespace desktop {

// The desktop host: does what the phone's host glue does (the game's application object, its
// surface, the window size, start-up, background and foreground), then runs the fixed-step frame
// loop, in a window or headless.
class DesktopApp {
public:
    explicit DesktopApp(CommandLine options);
    // Runs until the frames asked for are done, the window closes or the director ends; the exit status.
    int run();

private:
    // Everything the game reads before its start-up: resources, data folder, promotion server.
    void setUpServices();
    void setUpDirector();
    // Windowed runs play sound through the sound card; headless runs stay silent.
    void openAudio();
    void closeAudio();
    int runHeadless();
    // Plays the script of the command line; the exit status.
    int runScript();
    int runWindowed();
    // Writes the screenshot asked for, if any; false when it could not be written.
    bool finish();

    CommandLine m_options;
    engine::SoftwareRenderer m_renderer;
    // Answers the game's host calls from before start-up to the end.
    DesktopHost m_host;
    // Made before the surface, as on the phone; it lives as long as the host.
    AppDelegate m_application;
    std::shared_ptr<SdlMixerAudioBackend> m_audio;
};

}
