#pragma once

#include "engine/host/RecordingHostTransport.h"
#include "engine/services/UserDefault.h"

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

// What `--show-save` prints: `report` when the store read, else `error`, naming the file and why.
struct ShownSave {
    bool ok { false };
    std::string report;
    std::string error;
};

// Loads the progress store from the store file at `storePath` as the game does (the file, else
// its last good copy) without writing, moving or making any file, and reports it as one JSON
// object: the progress and settings, whether there was a save (without one the game starts from
// its first-start values), which file the progress came from (`source`: "main", "last-good" or
// "none") and what was wrong with each file. A store that cannot be read (not damaged: denied, an
// I/O error) is not shown, as the game would not start on it.
ShownSave savedProgress(std::string const& storePath);

// What the store found when it loaded, as `savedProgress` reports it: `source`, `loaded_from` and
// `files`, as one JSON object.
std::string storeLoad(engine::UserDefault::LoadReport const& load);

}
