/*
 * Turns the engine's audio calls into SDL_mixer calls and owns the device, the decoded effects and
 * the loaded music from a successful open until close. An effect goes from path to cached chunk to
 * free channel, gets its volume and panning, starts, and only then has a fresh id written to
 * m_channelIds, which channelOfEffect searches later. Music takes a separate path that holds one
 * loaded piece at a time. Playback calls on a closed backend do nothing.
 */
#include "SdlMixerAudioBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

constexpr int s_frequency = 44100;
// Counted in sample frames: 1024 at 44100 Hz is about 23 ms of sound per buffer.
constexpr int s_chunkSize = 1024;
constexpr int s_channelCount = 32;

// SDL_mixer has one device per process; this is the backend that holds it.
SdlMixerAudioBackend const* s_deviceOwner = nullptr;

// A value in [low, high]; NaN becomes `fallback`.
float clampFinite(float value, float low, float high, float fallback)
{
    // std::clamp alone would let NaN through, because every comparison with it is false.
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

}

SdlMixerAudioBackend::~SdlMixerAudioBackend()
{
    close();
}

bool SdlMixerAudioBackend::open()
{
    if (m_open)
        return true;
    // Checked before any SDL call, so a refusal leaves nothing to undo.
    if (s_deviceOwner)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log("audio: no audio subsystem: %s", SDL_GetError());
        return false;
    }
    // Missing Ogg support is only logged: the device still opens, and formats that need no such
    // decoder can play.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        engine::log("audio: Ogg Vorbis decoding unavailable: %s", Mix_GetError());
    if (Mix_OpenAudio(s_frequency, MIX_DEFAULT_FORMAT, 2, s_chunkSize) != 0) {
        engine::log("audio: no audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int channels = Mix_AllocateChannels(s_channelCount);
    // One slot for each channel really allocated, which playEffect uses as its bound. 0 marks a
    // channel that has had no effect yet, since nextId never returns 0.
    m_channelIds.assign(static_cast<size_t>(std::max(channels, 0)), 0);
    m_open = true;
    s_deviceOwner = this;
    return true;
}

void SdlMixerAudioBackend::close()
{
    if (!m_open)
        return;
    // The order matters: playback stops first, then chunks and music are freed while the mixer is
    // still open, and only then are the device and the subsystem given back.
    Mix_HaltChannel(-1);
    releaseMusic();
    for (auto& [path, loaded] : m_chunks)
        Mix_FreeChunk(loaded);
    m_chunks.clear();
    m_channelIds.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
    s_deviceOwner = nullptr;
}

int SdlMixerAudioBackend::channelOfEffect(unsigned id) const
{
    // Unused slots hold 0, so searching for id 0 would match one of them.
    if (!m_open || id == 0)
        return -1;
    for (size_t channel = 0; channel < m_channelIds.size(); ++channel) {
        // The slot keeps its id after the sound ends, so the mixer is asked whether the channel is
        // still playing. Once another effect takes the channel, the old id is no longer found at
        // all.
        if (m_channelIds[channel] == id)
            return Mix_Playing(static_cast<int>(channel)) ? static_cast<int>(channel) : -1;
    }
    return -1;
}

Mix_Chunk* SdlMixerAudioBackend::chunk(std::string const& path)
{
    if (!m_open)
        return nullptr;
    auto found = m_chunks.find(path);
    if (found != m_chunks.end())
        return found->second;
    // A failed load is not remembered, so a file that appears later still plays.
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    if (loaded)
        m_chunks.emplace(path, loaded);
    return loaded;
}

unsigned SdlMixerAudioBackend::nextId()
{
    // When the counter wraps round to 0, it moves on to 1, because 0 means that no effect was
    // played.
    if (++m_lastId == 0)
        ++m_lastId;
    return m_lastId;
}

void SdlMixerAudioBackend::preloadEffect(std::string const& path)
{
    chunk(path);
}

unsigned SdlMixerAudioBackend::playEffect(std::string const& path, bool loop, float, float pan, float gain)
{
    Mix_Chunk* sound = chunk(path);
    if (!sound)
        return 0;
    // The channel is chosen first so that its volume and panning are set before the first sample.
    int channel = Mix_GroupAvailable(-1);
    // With every channel busy the new effect is dropped; no running one is cut off.
    if (channel < 0 || static_cast<size_t>(channel) >= m_channelIds.size())
        return 0;
    Mix_Volume(channel, static_cast<int>(std::lround(clampFinite(gain, 0, 1, 1) * MIX_MAX_VOLUME)));
    float side = clampFinite(pan, -1, 1, 0);
    // Only the side away from the pan gets quieter: pan 0 gives 255 and 255, pan 0.5 gives left
    // 128 and right 255, and pan -1 gives left 255 and right 0.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - side)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + side)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, sound, loop ? -1 : 0) < 0)
        return 0;
    unsigned id = nextId();
    m_channelIds[static_cast<size_t>(channel)] = id;
    return id;
}

void SdlMixerAudioBackend::stopAllEffects()
{
    if (m_open)
        Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::playBackgroundMusic(std::string const& path, bool loop)
{
    if (!m_open)
        return;
    // Music stopped without releasing its data starts again without loading the file anew.
    if (!m_music || path != m_musicPath) {
        // The old piece goes before the new one is loaded, so a failed load leaves silence, a null
        // m_music and an empty path, and the next request tries again.
        releaseMusic();
        m_music = Mix_LoadMUS(path.c_str());
        if (!m_music)
            return;
        m_musicPath = path;
    }
    Mix_PlayMusic(m_music, loop ? -1 : 0);
}

void SdlMixerAudioBackend::stopBackgroundMusic(bool releaseData)
{
    if (!m_open)
        return;
    Mix_HaltMusic();
    if (releaseData)
        releaseMusic();
}

void SdlMixerAudioBackend::pauseBackgroundMusic()
{
    if (m_open)
        Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeBackgroundMusic()
{
    if (m_open)
        Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const
{
    // Mix_PlayingMusic stays true while music is paused, hence the separate test.
    return m_open && m_music && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioBackend::releaseMusic()
{
    if (m_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(m_music);
    }
    m_music = nullptr;
    m_musicPath.clear();
}

}
