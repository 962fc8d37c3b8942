#pragma once

#include "engine/app/HostLoop.h"
#include "engine/render/PictureFit.h"
#include "platform/StateReport.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioBackend;
class HostTransport;
}

// The game as every host runs it (the desktop program, the Java host through its native methods,
// a web page through its exports): the application object, the engine's host loop over it and the
// sound queue. A game starts with `start`; once it has ended (quit, or the game ended itself) the
// next `start` in the same process makes a fresh one, which continues from the save, as a phone
// relaunches its activity. The hosts' entry points are thin wrappers over these functions.
namespace game_host {

// What a host hands the game at start.
struct StartOptions {
    engine::HostSettings settings;
    // Answers the game's host calls; none leaves every host call unanswered.
    std::shared_ptr<engine::HostTransport> transport;
    // Plays the sound; none queues every request for the host to take (`takeSoundRequests`).
    std::shared_ptr<engine::AudioBackend> audio;
    // Told after every save whether it worked (a sentence when it did not).
    std::function<void(bool ok, std::string const& message)> flushObserver;
    // The promotion server's base address; empty keeps the game's own.
    std::string promoServer;
    // A PEM file of the certificate authorities trusted for https downloads in place of the
    // system's (a promotion server with a private authority); empty keeps the system's.
    std::string caFile;
    // Keeps every host call and every sound asked for, for `stateReport` (a script's run; a window
    // that stays open for hours keeps no log).
    bool recordForReport { false };
};

// Starts a fresh game. `Invalid` while a game runs (or from inside a call into the game). `Failed`,
// with the reason in `startFailure`, when the game must not start: another copy of the game runs
// with the same data folder, a file of the assets is missing or damaged, or the progress store
// cannot be read for a reason other than damage (it is then never written over).
engine::HostStatus start(StartOptions options);
// Why the last start failed, naming the file or folder ("the game is already running with
// /home/p/.local/share/escape-room (process 41)"); empty after a start that did not fail.
std::string startFailure();

// Ends the running game, if any (as `quit` does; refused off the drawing thread while a thread holds
// its surface) and takes it down, so that nothing of it outlives the host: the desktop at exit,
// tests. `Idle` when there was none.
engine::HostStatus stop();

// `start` for the hosts that pass their folders as texts that may be missing: a missing or empty
// folder is `Invalid`. A seed outside 0 .. 2^32-1 (or not a whole number) leaves the seed to the
// clock; an empty `promoServer` keeps the game's own, an empty `caFile` the system's authorities.
engine::HostStatus init(std::optional<std::string> resourceRoot, std::optional<std::string> writablePath, double seed,
    std::shared_ptr<engine::HostTransport> transport = {},
    std::function<void(bool ok, std::string const& message)> flushObserver = {}, bool recordForReport = false,
    std::string promoServer = {}, std::string caFile = {});

// Calls `call` with the running game's loop, which stays alive for the call; `NotStarted` when no
// game was started.
engine::HostStatus withLoop(std::function<engine::HostStatus(engine::HostLoop&)> const& call);

// `withLoop`, as the int the hosts hand back.
int withLoopCode(std::function<engine::HostStatus(engine::HostLoop&)> const& call);

// A status as the int the hosts hand back.
inline int statusCode(engine::HostStatus value)
{
    return static_cast<int>(value);
}

// Calls `read` with the loop when a game runs and the caller is its drawing thread, for the
// frame and the other accessors; false otherwise.
bool onDrawingThread(std::function<void(engine::HostLoop&)> const& read);

// True when a game was started and has ended; false while it runs or before any start.
bool hasEnded();

// Fingers in the host's numbering of phases (0 began, 1 moved, 2 ended, 3 cancelled), one id and
// one position per finger; `Invalid` for an unknown phase, lengths that differ, or no finger or
// more than the loop takes.
engine::HostStatus touches(int phase, std::span<int32_t const> ids, std::span<float const> xs, std::span<float const> ys);

// `touches` in view points of the design screen (origin top left, y down), as scripts name them.
engine::HostStatus touchesInView(int phase, std::span<int32_t const> ids, std::span<float const> xs, std::span<float const> ys);

// The game's state as a script's `state` command writes it (JSON), the same under every host;
// none off the drawing thread or before a start. Host calls and sounds are listed when the game
// was started with `recordForReport`.
std::optional<std::string> stateReport();

// The picture rule of every host for the game's design screen in a space of that many pixels, and
// the fit as the six numbers a host's array holds: x, y, width, height, the whole scale, smooth.
engine::PictureFit fitPicture(int spaceWidth, int spaceHeight, engine::PictureScaling scaling);
std::array<int32_t, 6> fitNumbers(engine::PictureFit const& fit);

// What the running game's store found when it loaded (`state_report::storeLoad`): whether the
// progress came from the file, its last good copy or neither, and what was wrong with each, so a
// host can tell the player that a damaged save was reset; none off the drawing thread or before a
// start.
std::optional<std::string> storeLoadReport();

// Where the game is drawn: left, bottom, right, top in window pixels; `WrongThread` off the
// drawing thread, `NotStarted` before a start.
engine::HostStatus viewPort(std::array<int32_t, 4>& corners);

// The sound requests since the last take, as the lines "kind\tid\tloop\tpath" the hosts play
// them from; none off the drawing thread, or when the host plays the sound itself.
std::vector<std::string> takeSoundRequests();

// The game's language now (0 Japanese, 1 English), for the texts a host shows itself; none before
// the game has started.
std::optional<int> gameLanguage();

// What a host does when the game asks it to play an effect file ("se06.ogg"): plays it on the
// game's own effect player (which the state report hears), on the drawing thread. `Invalid` for
// anything but an Ogg file name.
engine::HostStatus playEffectFile(std::string_view file, bool loop);

// `--show-save` for every host: the progress stored in `dataFolder` as the game would load it,
// changing nothing on disk, on an engine of its own; `transport` answers what a first start asks
// its host (the device's language). Refused, with the reason, once a game was started in the
// process (it owns the engine then).
state_report::ShownSave savedProgress(std::string const& resourceRoot, std::string const& dataFolder,
    std::shared_ptr<engine::HostTransport> transport);

// What the host activity's native calls do, for every host.
// This build is not the one for the other app store.
inline constexpr bool kIsBuildAmazonAppStore = false;
// The ad network's game features are on.
inline constexpr bool kIsEnableGameFeat = true;
// Ends the game through its loop (refused off the drawing thread, logged).
void exitGame();

// The calls a host makes from its interface thread: each is queued and runs on the drawing thread
// at the next frame. `NotStarted` or `Ended` when there is no game to run it.
engine::HostStatus rotateAd();
engine::HostStatus playEffectAsync(std::string name);
// Tells the post delegate behind `handle` how the post went. A 0, unknown or stale handle does
// nothing and is logged once; no number from a host becomes a pointer.
engine::HostStatus sendTweetEnd(int64_t handle, int result);

}
