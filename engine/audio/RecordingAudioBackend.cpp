/*
 * Writes each sound request into the public call list, then passes it to the playing backend when
 * there is one. Alongside, it keeps its own music state and the time left of a tune, which the
 * play, pause, resume and stop calls set and the per-frame advance counts down. That state answers
 * whether music plays only when no backend stands behind it.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/OggLength.h"

namespace engine {

RecordingAudioBackend::RecordingAudioBackend(std::shared_ptr<AudioBackend> playing)
    : m_playing(std::move(playing))
{
}

std::string RecordingAudioBackend::Call::fileName() const
{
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
    if (m_playing)
        m_playing->preloadEffect(path);
}

unsigned RecordingAudioBackend::playEffect(std::string const& path, bool loop, float pitch, float pan, float gain)
{
    // The playing backend is asked before the call is recorded, unlike in the other methods,
    // because the record holds the id it returns. The own counter moves only when there is no such
    // backend.
    unsigned id = m_playing ? m_playing->playEffect(path, loop, pitch, pan, gain) : ++m_lastId;
    calls.push_back(
        { .kind = Kind::PlayEffect, .path = path, .loop = loop, .pitch = pitch, .pan = pan, .gain = gain, .id = id });
    return id;
}

void RecordingAudioBackend::stopAllEffects()
{
    calls.push_back({ .kind = Kind::StopAllEffects });
    if (m_playing)
        m_playing->stopAllEffects();
}

void RecordingAudioBackend::playBackgroundMusic(std::string const& path, bool loop)
{
    calls.push_back({ .kind = Kind::PlayBackgroundMusic, .path = path, .loop = loop });
    m_musicState = MusicState::Playing;
    // This overwrites whatever an earlier tune had left, so the new one starts with its full
    // length.
    m_musicLeft = loop ? std::nullopt : oggVorbisFileSeconds(path);
    if (m_playing)
        m_playing->playBackgroundMusic(path, loop);
}

void RecordingAudioBackend::stopBackgroundMusic(bool releaseData)
{
    calls.push_back({ .kind = Kind::StopBackgroundMusic, .releaseData = releaseData });
    // The time left may stay set here: it is counted down only while music plays, and the next
    // tune replaces it.
    m_musicState = MusicState::Stopped;
    if (m_playing)
        m_playing->stopBackgroundMusic(releaseData);
}

void RecordingAudioBackend::pauseBackgroundMusic()
{
    calls.push_back({ .kind = Kind::PauseBackgroundMusic });
    // Pausing stopped music leaves it stopped, so a later resume cannot start a tune that has
    // already ended.
    if (m_musicState == MusicState::Playing)
        m_musicState = MusicState::Paused;
    if (m_playing)
        m_playing->pauseBackgroundMusic();
}

void RecordingAudioBackend::resumeBackgroundMusic()
{
    calls.push_back({ .kind = Kind::ResumeBackgroundMusic });
    if (m_musicState == MusicState::Paused)
        m_musicState = MusicState::Playing;
    if (m_playing)
        m_playing->resumeBackgroundMusic();
}

bool RecordingAudioBackend::isBackgroundMusicPlaying() const
{
    // The backend that plays knows when a tune has run out.
    if (m_playing)
        return m_playing->isBackgroundMusicPlaying();
    return m_musicState == MusicState::Playing;
}

void RecordingAudioBackend::advance(double seconds)
{
    // Paused music keeps its time left. With 1 second left and steps of 0.25, the fourth step
    // reaches 0 and stops the tune.
    if (m_musicState == MusicState::Playing && m_musicLeft) {
        *m_musicLeft -= seconds;
        if (*m_musicLeft <= 0) {
            m_musicState = MusicState::Stopped;
            m_musicLeft.reset();
        }
    }
    if (m_playing)
        m_playing->advance(seconds);
}

}
