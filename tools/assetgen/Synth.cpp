/*
 * Generates waveforms and filtered noise sample by sample and mixes them into one growing buffer.
 * tone(), noise() and sweep() each get their target range from span() and add to what is there;
 * bell() and knock() are built from those. Finish is meant for after the last layer, since it
 * measures the whole buffer, applies one gain and fades the end. A layer added later would escape
 * both the peak limit and the fade.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The step correction of a band-limited edge (PolyBLEP): it rounds the jumps of the square and
// saw waves over one sample, so their overtones do not fold back below the sampling limit.
float edgeCorrection(float t, float step)
{
    // Just after the jump the correction runs from -1 to 0, and in the branch below it runs from 0
    // to 1 just before it, so a rising edge passes through zero instead of leaping.
    if (t < step) {
        t /= step;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - step) {
        t = (t - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float pulse(float t, float step, float duty)
{
    float naive = t < duty ? 1.0f : -1.0f;
    // Shifts the phase so that the falling edge at `duty` lands on 0, where edgeCorrection()
    // expects a jump. With a duty of 0.25, t = 0.25 gives 1.0, which wraps to 0. The edge falls,
    // so its correction is subtracted.
    float later = t + 1.0f - duty;
    return 0.6f * (naive + edgeCorrection(t, step) - edgeCorrection(later - std::floor(later), step));
}

float oscillator(Wave wave, float phase, float step)
{
    // tone() lets the phase grow without wrapping; only the fraction is used here.
    float t = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * t);
    case Wave::Triangle:
        return 4.0f * std::fabs(t - 0.5f) - 1.0f;
    case Wave::Square:
        return pulse(t, step, 0.5f);
    case Wave::Pulse25:
        return pulse(t, step, 0.25f);
    case Wave::Saw:
        return 2.0f * t - 1.0f - edgeCorrection(t, step);
    }
    return 0.0f;
}

float envelope(float t, float attack, float decay)
{
    float level = attack > 0.0f && t < attack ? t / attack : 1.0f;
    // The decay runs from time 0, through the attack as well, so an attack of 1 ms with a decay of
    // 12 ms peaks at about 0.92 rather than 1.
    if (decay > 0.0f)
        level *= std::exp(-t / decay);
    return level;
}

float onePoleCoefficient(float cutoff)
{
    return 1.0f - std::exp(-kTwoPi * std::min(cutoff, kSampleRate * 0.45f) / kSampleRate);
}

}

float Noise::next()
{
    // The state must not be zero, as xorshift would then return zero forever; the constructor
    // turns seed 0 into 1.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

// The pointer is valid only until the buffer next grows, so each layer calls this once and
// finishes writing first. Any gap before a late start is filled with silence. Times truncate to
// samples: 0.045 s becomes sample 992.
float* SoundBuffer::span(float start, float length, size_t& count)
{
    size_t first = static_cast<size_t>(std::max(start, 0.0f) * kSampleRate);
    count = static_cast<size_t>(std::max(length, 0.0f) * kSampleRate);
    if (m_samples.size() < first + count)
        m_samples.resize(first + count, 0.0f);
    return m_samples.data() + first;
}

void SoundBuffer::tone(float start, float length, float from, float to, Wave wave, float level, float attack, float decay)
{
    size_t count;
    float* out = span(start, length, count);
    float phase = 0.0f;
    // A short release at the end keeps a cut tone from clicking.
    float release = std::min(0.01f, length * 0.25f);
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float progress = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        // Both frequencies must be above zero because of the ratio. Halfway from 600 to 1500 Hz
        // this gives about 949 Hz, the geometric mean.
        float frequency = from * std::pow(to / from, progress);
        float tail = std::min(1.0f, (length - t) / release);
        float step = frequency / kSampleRate;
        out[i] += level * envelope(t, attack, decay) * tail * oscillator(wave, phase, step);
        // Summing the steps keeps the wave continuous while its frequency glides.
        phase += step;
    }
}

void SoundBuffer::bell(float start, float frequency, float level, float decay)
{
    struct Partial {
        float ratio, level, decay;
    };
    static constexpr Partial kPartials[] = {
        { 1.0f, 1.0f, 1.0f }, { 2.76f, 0.5f, 0.6f }, { 5.40f, 0.25f, 0.4f }, { 8.93f, 0.12f, 0.25f },
    };
    for (Partial const& p : kPartials) {
        // Partials past the sampling limit would fold back as off-key whistles.
        if (frequency * p.ratio > kSampleRate * 0.45f)
            continue;
        // Five decay times bring the base partial below 1 percent; the higher ones die away
        // sooner.
        tone(start, decay * 5.0f, frequency * p.ratio, frequency * p.ratio, Wave::Sine, level * p.level, 0.001f, decay * p.decay);
    }
}

void SoundBuffer::noise(float start, float length, float highCut, float lowCut, float level, uint32_t seed, float attack, float decay)
{
    size_t count;
    float* out = span(start, length, count);
    Noise source(seed);
    float low = onePoleCoefficient(lowCut), high = onePoleCoefficient(highCut);
    float lowState = 0.0f, highState = 0.0f;
    float release = std::min(0.01f, length * 0.25f);
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float n = source.next();
        // highState follows what lies below `highCut`, and subtracting it leaves the rest for the
        // low-pass on the next line. `highCut` is thus the lower edge of the band: 2500 and 9000
        // pass roughly 2500 to 9000 Hz.
        highState += high * (n - highState);
        lowState += low * ((n - highState) - lowState);
        float tail = std::min(1.0f, (length - t) / release);
        out[i] += level * 2.0f * envelope(t, attack, decay) * tail * lowState;
    }
}

void SoundBuffer::sweep(float start, float length, float from, float to, float level, uint32_t seed)
{
    size_t count;
    float* out = span(start, length, count);
    Noise source(seed);
    float lowState = 0.0f, highState = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        float progress = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        float centre = from * std::pow(to / from, progress);
        float n = source.next();
        // The coefficients are recomputed per sample because the band moves. It spans centre / 2
        // to centre * 2, so 500 Hz gives 250 to 1000 Hz.
        highState += onePoleCoefficient(centre * 0.5f) * (n - highState);
        lowState += onePoleCoefficient(centre * 2.0f) * ((n - highState) - lowState);
        float shape = std::sin(std::numbers::pi_v<float> * progress);
        out[i] += level * 3.0f * shape * shape * lowState;
    }
}

void SoundBuffer::knock(float start, float pitch, float level, float length)
{
    // The seed comes from the pitch: equal pitches repeat the same noise. A pitch of 220 gives a
    // band of 440 to 1760 Hz and seed 1551.
    noise(start, length, pitch * 2.0f, pitch * 8.0f, level * 0.8f, static_cast<uint32_t>(pitch * 7.0f) + 11u, 0.0005f, length / 4.0f);
    // Lasts twice `length`, so a knock takes up 2 * length in the buffer.
    tone(start, length * 2.0f, pitch * 1.5f, pitch, Wave::Sine, level, 0.0005f, length / 2.0f);
}

void SoundBuffer::finish(float loudness, float peak)
{
    float loudest = 0.0f;
    double energy = 0.0;
    for (float s : m_samples) {
        loudest = std::max(loudest, std::fabs(s));
        energy += static_cast<double>(s) * s;
    }
    // Skips silent and empty buffers, which would otherwise divide by zero.
    if (loudest > 0.0f) {
        float rms = static_cast<float>(std::sqrt(energy / static_cast<double>(m_samples.size())));
        // The smaller gain wins. With a loudest sample of 1.6 and an rms of 0.2, the defaults give
        // min(0.5, 1.0) = 0.5, so the peak limit holds and the rms ends at 0.1.
        float gain = std::min(peak / loudest, loudness / rms);
        for (float& s : m_samples)
            s *= gain;
    }
    // About 110 samples, or the whole buffer if it is shorter; the last sample becomes exactly 0.
    size_t fade = std::min(m_samples.size(), static_cast<size_t>(0.005f * kSampleRate));
    for (size_t i = 0; i < fade; ++i)
        m_samples[m_samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

}
