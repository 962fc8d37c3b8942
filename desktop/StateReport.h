#pragma once

#include "DesktopHost.h"

#include <string>

namespace engine {
class RecordingAudioBackend;
}

namespace desktop {

// What a script's `state` command writes: the screen running, the game screen's state, the wall,
// the 27 flags, the items, the settings, the sounds played and every host call, as one JSON object.
// `audio` is the headless run's recording backend (null when there is none: no sound was heard).
std::string stateReport(DesktopHost const& host, engine::RecordingAudioBackend const* audio);

// The stored progress and settings as the game loaded them, as one JSON object, with the store's
// file and whether it held a save (without one the game starts from its first-start values).
std::string savedProgressReport(std::string const& storePath, bool saved);

}
