#pragma once

#include "engine/audio/AudioEngine.h"

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

// Plays sound on the desktop through SDL_mixer: effects on mixer channels, music on its one music stream.
// Each played effect gets a fresh id; an id stays tied to its channel only while that effect plays there.
// Pitch is not supported by the mixer and is ignored. Only one backend can hold the device at a time.
class SdlMixerAudioBackend : public engine::AudioBackend {
public:
    SdlMixerAudioBackend() = default;
    ~SdlMixerAudioBackend() override;

    SdlMixerAudioBackend(SdlMixerAudioBackend const&) = delete;
    SdlMixerAudioBackend& operator=(SdlMixerAudioBackend const&) = delete;

    // Opens the audio device. Without one (or while another backend holds it) this returns false,
    // and the backend stays closed: it plays nothing and every effect id is 0.
    bool open();
    // Stops everything, frees what was loaded and gives the device back.
    void close();
    bool isOpen() const { return m_open; }

    // The mixer channel the effect plays on, or -1 when it has ended or was stopped.
    int channelOfEffect(unsigned id) const;
    bool isEffectPlaying(unsigned id) const { return channelOfEffect(id) >= 0; }

    void preloadEffect(std::string const& path) override;
    unsigned playEffect(std::string const& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void playBackgroundMusic(std::string const& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

private:
    Mix_Chunk* chunk(std::string const& path);
    void releaseMusic();
    unsigned nextId();

    bool m_open { false };
    std::map<std::string, Mix_Chunk*> m_chunks;
    // The id of the effect last started on each channel.
    std::vector<unsigned> m_channelIds;
    unsigned m_lastId { 0 };
    Mix_Music* m_music { nullptr };
    std::string m_musicPath;
};

}
