/*
 * Forwards each sound request to the backend that was set, turning file names into full paths on
 * the way. With no backend the requests do nothing and no music counts as playing, so callers need
 * no check of their own.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/services/FileUtils.h"

namespace engine {

std::string AudioEngine::resolve(std::string const& fileName) const
{
    std::string path = m_files.fullPathForFilename(fileName);
    return path.empty() ? fileName : path;
}

void AudioEngine::preloadEffect(std::string const& fileName)
{
    if (m_backend)
        m_backend->preloadEffect(resolve(fileName));
}

unsigned AudioEngine::playEffect(std::string const& fileName, bool loop, float pitch, float pan, float gain)
{
    // With no backend the answer is 0, the same id a backend gives for an effect it could not
    // play, so callers handle both cases alike.
    return m_backend ? m_backend->playEffect(resolve(fileName), loop, pitch, pan, gain) : 0;
}

void AudioEngine::stopAllEffects()
{
    if (m_backend)
        m_backend->stopAllEffects();
}

void AudioEngine::playBackgroundMusic(std::string const& fileName, bool loop)
{
    if (m_backend)
        m_backend->playBackgroundMusic(resolve(fileName), loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    if (m_backend)
        m_backend->stopBackgroundMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic()
{
    if (m_backend)
        m_backend->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    if (m_backend)
        m_backend->resumeBackgroundMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    return m_backend && m_backend->isBackgroundMusicPlaying();
}

void AudioEngine::advance(double seconds)
{
    if (m_backend)
        m_backend->advance(seconds);
}

}
