#pragma once

#include <memory>
#include <string>

namespace engine {

class FileUtils;

// Plays sound: short effects, several at once, each with an id, and one music channel.
// It gets full paths: the audio engine resolves file names first.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadEffect(std::string const& path) = 0;
    // Returns an id for the playing effect (0 when it could not be played).
    virtual unsigned playEffect(std::string const& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopAllEffects() = 0;
    virtual void playBackgroundMusic(std::string const& path, bool loop) = 0;
    // Stops the music; its data stays loaded when `releaseData` is false.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // `seconds` of the game's time went by (one frame), for a backend that plays nothing itself
    // and must know when a tune that does not loop has played out.
    virtual void advance(double seconds) { (void)seconds; }
};

// The game's sound service. File names are resolved through the file utilities; a name they do not
// find is passed on unchanged, and the backend fails softly on it.
class AudioEngine {
public:
    // The current runtime's audio engine (engine/app/Runtime.h).
    static AudioEngine& shared();

    // Finds the sound files through `files`, which outlives the engine.
    explicit AudioEngine(FileUtils& files)
        : m_files(files)
    {
    }
    AudioEngine(AudioEngine const&) = delete;
    AudioEngine& operator=(AudioEngine const&) = delete;

    // The engine plays nothing until a backend is set.
    void setBackend(std::shared_ptr<AudioBackend> backend) { m_backend = std::move(backend); }
    AudioBackend* backend() const { return m_backend.get(); }

    void preloadEffect(std::string const& fileName);
    unsigned playEffect(std::string const& fileName, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void stopAllEffects();
    void playBackgroundMusic(std::string const& fileName, bool loop);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // The game's time went on by `seconds`: the host loop calls it once per frame.
    void advance(double seconds);

private:
    // A name the search paths do not find goes to the backend unchanged: it fails softly there,
    // and a recording backend still sees what was asked for.
    std::string resolve(std::string const& fileName) const;

    FileUtils& m_files;
    std::shared_ptr<AudioBackend> m_backend;
};

}
