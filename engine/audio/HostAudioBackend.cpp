/*
 * Swaps the recorded calls out, leaving id numbering and music state running.
 */
#include "engine/audio/HostAudioBackend.h"

#include <utility>

namespace engine {

std::vector<RecordingAudioBackend::Call> HostAudioBackend::takeRequests()
{
    std::vector<Call> taken;
    taken.swap(calls);
    return taken;
}

}
