#pragma once

#include "CommandLine.h"
#include "DataFolders.h"
#include "DesktopHost.h"
#include "SdlMixerAudioBackend.h"
#include "HeadlessScript.h"

#include "app/AppDelegate.h"
#include "app/GameContext.h"
#include "engine/app/Runtime.h"
#include "engine/render/SoftwareRenderer.h"

#include <memory>

namespace engine {
class RecordingAudioBackend;
}

namespace desktop {

class DesktopWindow;

// The desktop host: does what the phone's host glue does (the game's application object, its
// surface, the window size, start-up, background and foreground), then runs the fixed-step frame
// loop, in a window or headless.
class DesktopApp {
public:
    explicit DesktopApp(CommandLine options);
    ~DesktopApp();
    // Runs until the frames asked for are done, the window closes or the director ends; the exit
    // status: 0 when all went well, 1 when the game could not run or a file could not be written,
    // 2 for a mistake in the script.
    int run();

private:
    // Everything the game reads before its start-up: resources, data folder, promotion server.
    // False (with a message for the player) when the data folder cannot hold a save.
    bool setUpServices();
    // The resources, where the game writes, the host's strings and its answers to the game's calls.
    void setUpFiles(std::string const& writablePath);
    void setUpDirector();
    // Windowed runs play sound through the sound card; headless runs record what would play.
    void openAudio();
    void closeAudio();
    int runHeadless();
    // Headless frames: updated by the fixed step, not drawn; fewer once the director ends.
    void runFrames(int frames);
    // Plays the script of the command line; the exit status.
    int runScript();
    int playScript(std::vector<ScriptStep> const& steps);
    int runWindowed(DesktopWindow& window);
    // Going to the background and back as the phone's host reports it, each once.
    void enterBackground();
    void enterForeground();
    // Leaving the application: the background sequence saves what the running screen keeps.
    void leave();
    // Remembers the window's size and lets the game end if the player chose to quit.
    void closeWindow(DesktopWindow& window);
    // Writes the screenshot asked for, if any; false when it could not be written.
    bool finish();
    // Draws the current frame and writes it as a PNG; false when there is none or it cannot be written.
    bool saveScreenshot(std::string const& path);
    // `--show-save`: the stored progress and settings as the game would load them, changing nothing.
    int showSave();
    std::string windowSizeFile() const;

    // The engine and the game's state, made first and gone last: everything below uses them.
    engine::Runtime m_runtime;
    GameContext m_game;
    CommandLine m_options;
    DataFolders m_folders;
    engine::SoftwareRenderer m_renderer;
    // Answers the game's host calls from before start-up to the end.
    DesktopHost m_host;
    // Made before the surface, as on the phone; it lives as long as the host.
    AppDelegate m_application;
    std::shared_ptr<SdlMixerAudioBackend> m_audio;
    // Headless, what would have been heard, for the script's state.
    std::shared_ptr<engine::RecordingAudioBackend> m_recording;
    bool m_inBackground { false };
};

}
