/*
 * Runs the SDL_mixer audio backend against SDL's dummy driver with sound files made on the spot,
 * so neither a sound card nor stored assets are needed. The fixture writes a short and a long WAV
 * and a real Ogg Vorbis file into the temporary directory before each test. The tests then open a
 * backend, play effects or music and ask it, or SDL_mixer itself, what is playing. The device and
 * its channels are global to the process, so the order of open and close calls between backends
 * matters.
 */
#include "support/HeadlessFixture.h"

#include "SdlMixerAudioBackend.h"

#include <SDL_mixer.h>
#include <vorbis/vorbisenc.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace engine;
using desktop::SdlMixerAudioBackend;

namespace {

// 16-bit mono samples of a quiet sine.
std::vector<int16_t> tone(float seconds)
{
    // The fraction is cut off: 0.05 seconds at 22050 samples a second is 1102.5, giving 1102
    // samples. A step of 0.1 radians per sample makes a tone of about 351 Hz.
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 22050));
    for (size_t index = 0; index < samples.size(); ++index)
        samples[index] = static_cast<int16_t>(3000 * std::sin(static_cast<float>(index) * 0.1f));
    return samples;
}

// Writes the plain 44-byte header by hand and then the samples. The stream closes on return, so
// the file is complete before a test opens it.
void writeWav(std::filesystem::path const& path, float seconds)
{
    std::vector<int16_t> samples = tone(seconds);
    auto put32 = [](std::ofstream& out, uint32_t value) { out.write(reinterpret_cast<char const*>(&value), 4); };
    auto put16 = [](std::ofstream& out, uint16_t value) { out.write(reinterpret_cast<char const*>(&value), 2); };
    uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes, so 44 header bytes leave 36 plus the
    // data. For 1102 samples that is 2204 data bytes and a size of 2240.
    put32(out, 36 + dataSize);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, 22050);
    // Bytes per second, then bytes per sample frame, then bits per sample; with one 16-bit channel
    // a frame is 2 bytes.
    put32(out, 22050 * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataSize);
    out.write(reinterpret_cast<char const*>(samples.data()), dataSize);
}

// The game's sounds are Ogg Vorbis: a real one, so the test shows the mixer can decode them.
void writeOgg(std::filesystem::path const& path, float seconds)
{
    std::vector<int16_t> samples = tone(seconds);
    vorbis_info info;
    vorbis_info_init(&info);
    // A failed assertion leaves just this helper, not the calling SetUp, which goes on with the
    // failure recorded.
    ASSERT_EQ(vorbis_encode_init_vbr(&info, 1, 22050, 0.1f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::ofstream out(path, std::ios::binary);
    ogg_page page;
    // The page points into memory owned by the ogg stream, so it has to be written before the next
    // call that changes the stream.
    auto writePage = [&] {
        out.write(reinterpret_cast<char const*>(page.header), page.header_len);
        out.write(reinterpret_cast<char const*>(page.body), page.body_len);
    };

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces the three header packets out even though they don't fill a page, so that the
    // audio starts on a fresh page as the Vorbis mapping to Ogg demands.
    while (ogg_stream_flush(&stream, &page))
        writePage();

    // The encoder lends one float array per channel; the samples are scaled from 16 bits to the
    // range -1 to 1 and count only once the next call reports how many were written.
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(samples.size()));
    for (size_t index = 0; index < samples.size(); ++index)
        buffer[0][index] = samples[index] / 32768.0f;
    vorbis_analysis_wrote(&dsp, static_cast<int>(samples.size()));
    // Zero samples mark the end of the input. Without this the encoder would keep waiting for more
    // and not finish the last blocks.
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here because it comes from the bitrate calls below. One block may
        // yield no packet or several, hence the inner loop.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
                writePage();
        }
    }
    // The loop above hands out pages only as they fill up, so what is left in the stream is
    // flushed here.
    while (ogg_stream_flush(&stream, &page))
        writePage();

    // Clearing runs in the reverse order of setup, as block and encoder state refer to the info,
    // which must go last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

class SdlMixerAudioBackendTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        // No sound card is needed, also when the executable runs outside ctest.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_shortWav = (tempDir() / "short.wav").string();
        m_longWav = (tempDir() / "long.wav").string();
        m_ogg = (tempDir() / "se00.ogg").string();
        writeWav(m_shortWav, 0.05f);
        writeWav(m_longWav, 2.0f);
        writeOgg(m_ogg, 0.5f);
        // Just a name: no file is written there.
        m_missing = (tempDir() / "missing.ogg").string();
    }

    // Waits, up to a generous bound, for the mixer thread to finish an effect.
    bool waitUntilEnded(SdlMixerAudioBackend const& backend, unsigned id)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polls every 5 milliseconds for at most 10 seconds. The state is asked once more at the
        // end, so an effect that finishes right at the deadline still counts as ended.
        while (backend.isEffectPlaying(id) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !backend.isEffectPlaying(id);
    }

    std::string m_shortWav;
    std::string m_longWav;
    std::string m_ogg;
    std::string m_missing;
};

}

// Opening an open backend again succeeds, but a second one is refused until the first closes. The
// refused backend stays usable: it plays nothing meanwhile and opens later. Closing isn't final
// either, as the first gets the device back at the end.
TEST_F(SdlMixerAudioBackendTest, OpensOnTheDummyDeviceOneBackendAtATime)
{
    SdlMixerAudioBackend first;
    ASSERT_TRUE(first.open());
    EXPECT_TRUE(first.open());
    SdlMixerAudioBackend second;
    EXPECT_FALSE(second.open());
    EXPECT_EQ(second.playEffect(m_longWav, true, 1, 0, 1), 0u);
    first.close();
    EXPECT_FALSE(first.isOpen());
    ASSERT_TRUE(second.open());
    second.close();
    ASSERT_TRUE(first.open());
}

TEST_F(SdlMixerAudioBackendTest, WithoutADeviceOpenFailsSoftly)
{
    // Copied into a string because the next setenv may invalidate the pointer getenv returns. It
    // can't be null, since SetUp gives the variable a value if it had none.
    std::string const driver = std::getenv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlMixerAudioBackend backend;
    bool opened = backend.open();
    // The driver is restored before anything is asserted, so a failure can't leave the bad name
    // behind for later tests.
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_EQ(backend.playEffect(m_longWav, true, 1, 0, 1), 0u);
    // The failed attempt left nothing half open: the device can still be had.
    EXPECT_TRUE(backend.open());
}

// An effect id of 0 means nothing was started. The calls without an expectation are there to show
// that they do no harm while closed.
TEST_F(SdlMixerAudioBackendTest, WithoutAnOpenDeviceNothingPlays)
{
    SdlMixerAudioBackend backend;
    backend.preloadEffect(m_ogg);
    EXPECT_EQ(backend.playEffect(m_ogg, false, 1, 0, 1), 0u);
    backend.playBackgroundMusic(m_longWav, true);
    EXPECT_FALSE(backend.isBackgroundMusicPlaying());
    backend.pauseBackgroundMusic();
    backend.resumeBackgroundMusic();
    backend.stopBackgroundMusic(true);
    backend.stopAllEffects();
}

TEST_F(SdlMixerAudioBackendTest, MissingFilesPlayNothing)
{
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.open());
    // A directory is among the bad paths because it exists on disk, so a mere check for existence
    // would let it through.
    for (std::string const& path : { m_missing, std::string(), tempDir().string() }) {
        SCOPED_TRACE(path);
        backend.preloadEffect(path);
        EXPECT_EQ(backend.playEffect(path, false, 1, 0, 1), 0u);
        backend.playBackgroundMusic(path, true);
        EXPECT_FALSE(backend.isBackgroundMusicPlaying());
    }
}

TEST_F(SdlMixerAudioBackendTest, EffectsGetDistinctIdsUntilTheyEndOrStop)
{
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.open());
    // The first two effects loop and hold their channels for the whole test, so the short one is
    // the only one that can end and free a channel.
    unsigned ogg = backend.playEffect(m_ogg, true, 1, 0, 1);
    unsigned looped = backend.playEffect(m_longWav, true, 1, 0, 1);
    unsigned once = backend.playEffect(m_shortWav, false, 1, 0, 1);
    EXPECT_NE(ogg, 0u);
    EXPECT_NE(looped, 0u);
    EXPECT_NE(once, 0u);
    EXPECT_NE(ogg, looped);
    EXPECT_NE(looped, once);
    EXPECT_TRUE(backend.isEffectPlaying(ogg));
    EXPECT_TRUE(backend.isEffectPlaying(looped));

    ASSERT_TRUE(waitUntilEnded(backend, once));
    EXPECT_TRUE(backend.isEffectPlaying(looped));
    // The freed channel is taken by the next effect; the ended effect's id must not come back to life.
    int freed = Mix_GroupAvailable(-1);
    // Asked for just before this call, the free channel is the one the new effect must get. Since
    // the old id still reports as ended while its former channel is busy, ids can't simply be
    // channel numbers.
    unsigned next = backend.playEffect(m_longWav, true, 1, 0, 1);
    EXPECT_EQ(backend.channelOfEffect(next), freed);
    EXPECT_FALSE(backend.isEffectPlaying(once));

    backend.stopAllEffects();
    for (unsigned id : { ogg, looped, next })
        EXPECT_FALSE(backend.isEffectPlaying(id));
}

TEST_F(SdlMixerAudioBackendTest, GainBecomesTheChannelVolume)
{
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.open());
    struct Case {
        float gain;
        int volume;
    };
    // MIX_MAX_VOLUME is 128, so a gain of 0.5 gives 64. Gains are clamped to the range 0 to 1: 3
    // plays at full volume and -1 is silent. A gain that is not a number falls back to full
    // volume.
    Case const cases[] = { { 1, MIX_MAX_VOLUME }, { 0.5f, MIX_MAX_VOLUME / 2 }, { 0, 0 }, { 3, MIX_MAX_VOLUME },
        { -1, 0 }, { std::nanf(""), MIX_MAX_VOLUME } };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.gain);
        unsigned id = backend.playEffect(m_longWav, true, 1, 0.5f, c.gain);
        int channel = backend.channelOfEffect(id);
        ASSERT_GE(channel, 0);
        // A volume of -1 only reads the channel's setting and changes nothing.
        EXPECT_EQ(Mix_Volume(channel, -1), c.volume);
    }
}

// Paused music counts as not playing. The flag given to stop decides whether the loaded data is
// dropped, which the test makes visible by deleting the file between two plays.
TEST_F(SdlMixerAudioBackendTest, MusicPausesResumesAndStops)
{
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.open());
    backend.playBackgroundMusic(m_ogg, true);
    EXPECT_TRUE(backend.isBackgroundMusicPlaying());
    backend.pauseBackgroundMusic();
    EXPECT_FALSE(backend.isBackgroundMusicPlaying());
    backend.resumeBackgroundMusic();
    EXPECT_TRUE(backend.isBackgroundMusicPlaying());
    backend.stopBackgroundMusic(false);
    EXPECT_FALSE(backend.isBackgroundMusicPlaying());
    // Stopped music that kept its data plays again, even once its file is gone.
    std::filesystem::remove(m_ogg);
    backend.playBackgroundMusic(m_ogg, true);
    EXPECT_TRUE(backend.isBackgroundMusicPlaying());
    // This time the data is released too, so the next attempt has to go back to the deleted file
    // and stays silent.
    backend.stopBackgroundMusic(true);
    EXPECT_FALSE(backend.isBackgroundMusicPlaying());
    backend.playBackgroundMusic(m_ogg, true);
    EXPECT_FALSE(backend.isBackgroundMusicPlaying());
    // Another file replaces the music.
    backend.playBackgroundMusic(m_longWav, false);
    EXPECT_TRUE(backend.isBackgroundMusicPlaying());
}
