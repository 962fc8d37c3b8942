#pragma once

#include "engine/audio/RecordingAudioBackend.h"

#include <vector>

namespace engine {

// Sound for a host that plays it itself (a Java host, a web page): every request is queued, in
// order, until the host takes it on the drawing thread and plays it with its own sound system.
// Effect ids and the music state are answered here at once, from the requests alone, so the game
// never waits for the host.
class HostAudioBackend : public RecordingAudioBackend {
public:
    // The requests since the last take, oldest first; the queue is empty afterwards.
    std::vector<Call> takeRequests();
};

}
