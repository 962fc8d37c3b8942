#pragma once

#include "engine/app/HostLoop.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The game as a host that calls in runs it (the Java host through its native methods, a web page
// through its exports): the application object, the engine's host loop over it and the sound
// queue, made once by the host's first call. Both hosts' entry points are thin wrappers over this.
namespace game_host {

// Makes the game once; `Invalid` when it was made before. A seed outside 0 .. 2^32-1 (or not a
// whole number) leaves the seed to the clock.
engine::HostStatus init(std::string resourceRoot, std::string writablePath, double seed);

// The running loop, or null before the host started the game.
engine::HostLoop* hostLoop();
// The loop, when the game was started and the caller is its drawing thread.
engine::HostLoop* drawingLoop();

// Calls `call` with the loop; `NotStarted` before `init`.
template<typename Call>
engine::HostStatus withLoop(Call call)
{
    engine::HostLoop* loop = hostLoop();
    return loop ? call(*loop) : engine::HostStatus::NotStarted;
}

// A status as the int the hosts hand back.
inline int statusCode(engine::HostStatus value)
{
    return static_cast<int>(value);
}

// `withLoop`, as the int the hosts hand back.
template<typename Call>
int withLoopCode(Call call)
{
    return statusCode(withLoop(call));
}

// Fingers in the host's numbering of phases (0 began, 1 moved, 2 ended, 3 cancelled), one id and
// one position per finger; `Invalid` for an unknown phase, lengths that differ, or no finger or
// more than the loop takes.
engine::HostStatus touches(int phase, std::span<int32_t const> ids, std::span<float const> xs, std::span<float const> ys);

// Where the game is drawn: left, bottom, right, top in window pixels; `WrongThread` off the
// drawing thread, `NotStarted` before `init`.
engine::HostStatus viewPort(std::array<int32_t, 4>& corners);

// The sound requests since the last take, as the lines "kind\tid\tloop\tpath" the hosts play
// them from; none off the drawing thread.
std::vector<std::string> takeSoundRequests();

// What the host activity's native calls do, for every host.
// This build is not the one for the other app store.
inline constexpr bool kIsBuildAmazonAppStore = false;
// The ad network's game features are on.
inline constexpr bool kIsEnableGameFeat = true;
// Ends the game: through its loop once started (refused off the drawing thread), else the director.
void exitGame();
// Tells the sharing delegate (a NativePostDelegate, as its address) how the post went; 0 is none.
void sendTweetEnd(intptr_t delegate, int result);

}
