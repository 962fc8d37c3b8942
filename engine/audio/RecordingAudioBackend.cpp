/*
 * Appends each playback command to the public call list and derives ids and music state from the
 * commands alone. The list is a log, not a source of state: emptying it leaves m_lastId and
 * m_musicState as they are. Playing or stopping music sets the state outright, while pause and
 * resume change it only from the matching state.
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

std::string RecordingAudioBackend::Call::fileName() const
{
    // A path without a slash is returned whole, and one ending in a slash gives an empty name.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> RecordingAudioBackend::fileNames(Kind kind) const
{
    std::vector<std::string> names;
    for (Call const& call : calls) {
        if (call.kind == kind)
            names.push_back(call.fileName());
    }
    return names;
}

void RecordingAudioBackend::preloadEffect(std::string const& path)
{
    calls.push_back({ .kind = Kind::PreloadEffect, .path = path });
}

unsigned RecordingAudioBackend::playEffect(std::string const& path, bool loop, float pitch, float pan, float gain)
{
    unsigned id = ++m_lastId;
    calls.push_back(
        { .kind = Kind::PlayEffect, .path = path, .loop = loop, .pitch = pitch, .pan = pan, .gain = gain, .id = id });
    return id;
}

void RecordingAudioBackend::stopAllEffects()
{
    calls.push_back({ .kind = Kind::StopAllEffects });
}

void RecordingAudioBackend::playBackgroundMusic(std::string const& path, bool loop)
{
    calls.push_back({ .kind = Kind::PlayBackgroundMusic, .path = path, .loop = loop });
    m_musicState = MusicState::Playing;
}

void RecordingAudioBackend::stopBackgroundMusic(bool releaseData)
{
    calls.push_back({ .kind = Kind::StopBackgroundMusic, .releaseData = releaseData });
    m_musicState = MusicState::Stopped;
}

void RecordingAudioBackend::pauseBackgroundMusic()
{
    calls.push_back({ .kind = Kind::PauseBackgroundMusic });
    // The call is logged even when this check fails. Pausing stopped music must not leave a state
    // that a later resume would turn into Playing.
    if (m_musicState == MusicState::Playing)
        m_musicState = MusicState::Paused;
}

void RecordingAudioBackend::resumeBackgroundMusic()
{
    calls.push_back({ .kind = Kind::ResumeBackgroundMusic });
    if (m_musicState == MusicState::Paused)
        m_musicState = MusicState::Playing;
}

bool RecordingAudioBackend::isBackgroundMusicPlaying() const
{
    return m_musicState == MusicState::Playing;
}

}
