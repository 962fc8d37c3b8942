#pragma once

#include "engine/audio/AudioEngine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// An audio backend that remembers every call with its arguments in order and keeps the music
// state the calls imply (only paused music resumes, as on a real device; a tune that does not
// loop stops once the game's time has run through its length, read from its Ogg file). Alone it plays nothing
// (tests, headless runs); in front of another backend it passes every call on, so a script can
// tell what a host that plays the sound was asked to play.
class RecordingAudioBackend : public AudioBackend {
public:
    explicit RecordingAudioBackend(std::shared_ptr<AudioBackend> playing = {});

    enum class Kind {
        PreloadEffect,
        PlayEffect,
        StopAllEffects,
        PlayBackgroundMusic,
        StopBackgroundMusic,
        PauseBackgroundMusic,
        ResumeBackgroundMusic,
    };

    // One call. Fields that the call does not take keep their defaults.
    struct Call {
        Kind kind { Kind::PlayEffect };
        std::string path;
        bool loop { false };
        float pitch { 1 };
        float pan { 0 };
        float gain { 1 };
        bool releaseData { false };
        // The id a played effect was given.
        unsigned id { 0 };

        // The last component of `path` ("se06.ogg" for ".../assets/se06.ogg").
        std::string fileName() const;
    };

    std::vector<Call> calls;

    // The file names of the calls of one kind, in order.
    std::vector<std::string> fileNames(Kind kind) const;

    void preloadEffect(std::string const& path) override;
    // Every effect gets the next id, starting at 1 (the playing backend's id when there is one).
    unsigned playEffect(std::string const& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void playBackgroundMusic(std::string const& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void advance(double seconds) override;

private:
    enum class MusicState {
        Stopped,
        Playing,
        Paused,
    };

    std::shared_ptr<AudioBackend> m_playing;
    unsigned m_lastId { 0 };
    MusicState m_musicState { MusicState::Stopped };
    // How much of a tune that does not loop is left to play; none for a looping tune or one whose
    // length is unknown, which plays until it is stopped.
    std::optional<double> m_musicLeft;
};

}
