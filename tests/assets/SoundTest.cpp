/*
 * Decodes the Ogg Vorbis files among the built assets and measures them, so that a silent,
 * clipped, overlong or unreadable sound fails the tests. One helper turns a file into samples of
 * its first channel, from which the tests work out length, peak and loudness. The names come from
 * the game's own list of sounds, and the ending tune is also checked stretch by stretch.
 */
#include "app/GameSound.h"

#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// If the file cannot be opened, `opened` stays false and the other fields keep their zeros, so
// tests must check it first.
struct Decoded {
    bool opened { false };
    int channels { 0 };
    long rate { 0 };
    std::vector<float> samples; // the first channel
};

Decoded decode(std::string const& path)
{
    Decoded out;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return out;
    out.opened = true;
    vorbis_info const* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // The count is in samples per channel, at most 4096 at a time. The buffers belong to the
        // decoder and are reused by the next read, hence the copy below.
        long count = ov_read_float(&file, &pcm, 4096, &section);
        // Zero marks the end and a negative value an error. Both stop the loop, so a damaged file
        // comes out shorter than it should be.
        if (count <= 0)
            break;
        out.samples.insert(out.samples.end(), pcm[0], pcm[0] + count);
    }
    // Frees the decoder and also closes the file that ov_fopen opened.
    ov_clear(&file);
    return out;
}

}

TEST(Sounds, EveryEffectAndTheEndingTuneDecodesAndIsHeard)
{
    struct Expected {
        std::string name;
        float shortest, longest; // seconds
    };
    // Every file of the game's catalogue, so a sound the game names cannot go unwritten.
    std::vector<Expected> sounds;
    for (char const* file : GameSound::kFiles)
        sounds.push_back({ file, 0.05f, 1.0f });
    sounds.push_back({ GameSound::LinkPop, 0.05f, 1.0f });
    sounds.push_back({ GameSound::EndingMusic, 10.0f, 20.0f });

    for (Expected const& sound : sounds) {
        SCOPED_TRACE(sound.name);
        Decoded decoded = decode(std::string(ESCAPE_ASSET_DIR) + "/" + sound.name + ".ogg");
        ASSERT_TRUE(decoded.opened);
        // Asserted because the length in seconds is found by dividing by the rate.
        ASSERT_GT(decoded.rate, 0);
        float seconds = static_cast<float>(decoded.samples.size()) / static_cast<float>(decoded.rate);
        EXPECT_GE(seconds, sound.shortest);
        EXPECT_LE(seconds, sound.longest);
        float peak = 0.0f;
        double energy = 0.0;
        for (float s : decoded.samples) {
            peak = std::max(peak, std::fabs(s));
            energy += static_cast<double>(s) * s;
        }
        // The lower bound of 1 avoids a division by zero when nothing was decoded. The loudness is
        // then 0 and fails the check below.
        double rms = std::sqrt(energy / std::max<size_t>(decoded.samples.size(), 1));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(peak, 1.0f) << "clipped";
        EXPECT_GT(rms, 0.03);
    }
}

TEST(Sounds, EndingTuneKeepsPlayingToItsEnd)
{
    // A melody, not a blip followed by silence: every half second carries sound, up to the
    // last second, in which the final note may ring out.
    Decoded decoded = decode(std::string(ESCAPE_ASSET_DIR) + "/bgm_ending.ogg");
    ASSERT_TRUE(decoded.opened);
    size_t window = static_cast<size_t>(decoded.rate) / 2;
    ASSERT_GT(decoded.samples.size(), 3 * window);
    // Leaves out the last second, two windows long. At 44100 samples a second the window is 22050,
    // so in a tune of 441000 samples the last window checked starts at 374850 and ends one second
    // before the end.
    for (size_t start = 0; start + 3 * window <= decoded.samples.size(); start += window) {
        double energy = 0.0;
        for (size_t i = start; i < start + window; ++i)
            energy += static_cast<double>(decoded.samples[i]) * decoded.samples[i];
        EXPECT_GT(std::sqrt(energy / static_cast<double>(window)), 0.02) << "at " << start / window * 0.5 << " s";
    }
}
