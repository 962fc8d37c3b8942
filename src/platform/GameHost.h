#pragma once

namespace engine {
class HostLoop;
}

// The game as a Java host runs it: the application object, the engine's host loop over it and the
// sound queue, made once by the host's first call.
namespace game_host {

// The running loop, or null before the host started the game.
engine::HostLoop* hostLoop();

}
