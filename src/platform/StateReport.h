#pragma once

#include "engine/host/RecordingHostTransport.h"

#include <string>
#include <vector>

namespace engine {
class RecordingAudioBackend;
}

// The game's state as the script players of every host write it, so that a run under the desktop
// program, the Java host or the page can be compared field by field.
namespace state_report {

// What a script's `state` command writes: the screen running, the game screen's state, the wall,
// the 27 flags, the items, the settings, the sounds played and every host call, as one JSON
// object. `heard` records what the game asked to play (null: nothing was heard).
std::string gameState(engine::RecordingAudioBackend const* heard, std::vector<engine::HostCallRecord> const& calls);

// The stored progress and settings as the game loaded them, as one JSON object, with the store's
// file and whether it held a save (without one the game starts from its first-start values).
std::string savedProgress(std::string const& storePath, bool saved);

}
