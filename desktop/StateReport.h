#pragma once

#include "DesktopHost.h"

#include "engine/services/UserDefault.h"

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
// FIXME: goes once `--show-save` is answered by `showSavedProgress`.
std::string savedProgressReport(std::string const& storePath, bool saved);

// What `--show-save` prints: `report` when the store read, else `error`, naming the file and why.
struct ShownSave {
    bool ok { false };
    std::string report;
    std::string error;
};

// Loads the progress store from the store file at `storePath` as the game does (the file, else
// its last good copy) without writing, moving or making any file, and reports it: the progress and
// settings, where they came from and what was wrong with each file. A store that cannot be read
// (not damaged: denied, an I/O error) is not shown, as the game would not start on it.
ShownSave showSavedProgress(std::string const& storePath);

}
