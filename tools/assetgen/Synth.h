#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 22050;

enum class Wave { Sine, Triangle, Square, Pulse25, Saw };

// A noise source of our own (xorshift), so every run draws the same noise.
class Noise {
public:
    explicit Noise(uint32_t seed)
        : m_state(seed ? seed : 1)
    {
    }
    float next(); // uniform in [-1, 1)

private:
    uint32_t m_state;
};

// A mono sample buffer that sound recipes add layers into. Times are in seconds; a layer that
// reaches past the end lengthens the buffer.
class SoundBuffer {
public:
    // A tone whose frequency glides exponentially from `from` to `to` Hz, with a linear attack
    // and an exponential decay (`decay` is the time to fall to 1/e; 0 holds the level).
    void tone(float start, float length, float from, float to, Wave wave, float level,
        float attack = 0.002f, float decay = 0.0f);
    // A struck metal or glass sound: inharmonic partials that ring out.
    void bell(float start, float frequency, float level, float decay);
    // Noise through a one-pole band (low-pass at `lowCut` Hz after removing what lies below
    // `highCut` Hz), with the same envelope as `tone`.
    void noise(float start, float length, float highCut, float lowCut, float level, uint32_t seed,
        float attack = 0.002f, float decay = 0.0f);
    // Noise whose band follows `from` to `to` Hz through the length, faded in and out: a swish.
    void sweep(float start, float length, float from, float to, float level, uint32_t seed);
    // A short filtered-noise tick plus a low knock, the base of clicks, clacks and thuds.
    void knock(float start, float pitch, float level, float length = 0.03f);

    // Brings the sound to an even loudness (root mean square `loudness`) without letting any
    // sample pass `peak`, and fades the last few milliseconds to silence.
    void finish(float loudness = 0.2f, float peak = 0.8f);
    std::vector<float> const& samples() const { return m_samples; }
    float seconds() const { return static_cast<float>(m_samples.size()) / kSampleRate; }

private:
    float* span(float start, float length, size_t& count);
    std::vector<float> m_samples;
};

}
