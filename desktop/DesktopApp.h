#pragma once

#include "CommandLine.h"
#include "DataFolders.h"
#include "DesktopHost.h"
#include "HeadlessScript.h"
#include "ScriptRecorder.h"
#include "SdlMixerAudioBackend.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioBackend;
class HostLoop;
}

namespace desktop {

class DesktopWindow;

// The desktop host: starts the game through the game host on our rasterizer's framebuffer, then
// feeds its one frame loop, in a window from the clock or headless in fixed frames.
class DesktopApp {
public:
    explicit DesktopApp(CommandLine options);
    // For tests: called at every turn of the window's loop, after its frames ran.
    void setTurnObserver(std::function<void(engine::HostLoop&, DesktopWindow&)> observer) { m_turnObserver = std::move(observer); }
    // Takes down a game still running, before the host's answers and SDL objects go.
    ~DesktopApp();
    // Runs until the frames asked for are done, the window closes or the game ends; the exit
    // status: 0 when all went well, 1 when the game could not run or a file could not be written,
    // 2 for a mistake in the script.
    int run();

private:
    // The data and caches folders; false (with a message for the player) when the data folder
    // cannot hold a save.
    bool prepareFolders();
    // Reads and checks the script of the command line before anything plays; the exit status
    // when it cannot be played.
    std::optional<int> readScript(std::vector<ScriptStep>& steps) const;
    // A window plays sound through the sound card (silently without one); headless runs record
    // what would play.
    std::shared_ptr<engine::AudioBackend> openAudio();
    // Starts the game through the game host; false (with a message) when it cannot.
    bool startGame(std::shared_ptr<engine::AudioBackend> audio);
    // Plays on the started game's loop, from its first surface to leaving it; the exit status.
    int play(engine::HostLoop& loop, DesktopWindow* window, std::vector<ScriptStep> const& steps);
    // Headless frames, each drawn; fewer once the game ends.
    void runFrames(engine::HostLoop& loop, int frames);
    // A script's wait online: each frame once the downloads started before it are done, within
    // a time-out for the whole wait.
    void runSettledFrames(engine::HostLoop& loop, int frames);
    int playScript(engine::HostLoop& loop, std::vector<ScriptStep> const& steps);
    int runWindowed(engine::HostLoop& loop, DesktopWindow& window);
    // `--record`: the recorder with the flags that play the run again, a seed drawn if none was given.
    void startRecording();
    // Writes the recording, if any, up to the last frame; false when it cannot be written.
    bool finishRecording(engine::HostLoop const& loop);
    // Remembers the window's size and lets go of the window.
    void closeWindow(DesktopWindow& window);
    // Writes the screenshot asked for, if any; false when it could not be written.
    bool finish(engine::HostLoop const& loop);
    // Writes the frame drawn last as a PNG; false when there is none or it cannot be written.
    bool saveScreenshot(engine::HostLoop const& loop, std::string const& path) const;
    // `--show-save`: the stored progress and settings as the game would load them, changing nothing.
    int showSave();
    // A file of the host's own beside the save (the window size, the choice of whole pixels).
    std::string dataFile(char const* name) const;

    // The script as the command line names it, for messages that point the player at its lines.
    std::string m_scriptName;
    CommandLine m_options;
    DataFolders m_folders;
    // The folder of the game's assets, by the one rule of `chooseAssetFolder`.
    std::string m_assets;
    // Answers the game's host calls from before start-up to the end.
    DesktopHost m_host;
    std::shared_ptr<SdlMixerAudioBackend> m_audio;
    std::unique_ptr<ScriptRecorder> m_recorder;
    std::function<void(engine::HostLoop&, DesktopWindow&)> m_turnObserver;
};

}
