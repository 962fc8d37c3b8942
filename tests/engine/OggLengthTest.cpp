/*
 * Compares the length the engine reads from Ogg Vorbis files with the one vorbisfile reports, then
 * feeds the engine spoiled input. The first test opens four assets through both readers by path.
 * The second works on bytes in memory, altering or cutting copies of one asset, and expects no
 * length from them, nor from a path that does not exist.
 */
#include "engine/audio/OggLength.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that fails to open gives an empty vector, because the stream iterator then equals the end
// iterator. The caller therefore checks the size before it indexes or slices the bytes.
std::vector<uint8_t> readAsset(std::string const& name)
{
    std::ifstream file(std::string(ESCAPE_ASSET_DIR) + "/" + name, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

TEST(OggLength, EveryGeneratedSoundLastsWhatTheVorbisLibrarySays)
{
    for (std::string name : { "bgm_ending.ogg", "se00.ogg", "se06.ogg", "se18.ogg" }) {
        std::string const path = std::string(ESCAPE_ASSET_DIR) + "/" + name;
        OggVorbis_File file;
        ASSERT_EQ(ov_fopen(path.c_str(), &file), 0) << name;
        // The -1 asks for the total over the whole file rather than one logical stream. It must be
        // read before ov_clear, which also closes the file.
        double const expected = ov_time_total(&file, -1);
        ov_clear(&file);
        std::optional<double> length = engine::oggVorbisFileSeconds(path);
        ASSERT_TRUE(length) << name;
        EXPECT_NEAR(*length, expected, 1e-9) << name;
        EXPECT_GT(*length, 0) << name;
    }
}

TEST(OggLength, DamagedStreamsHaveNoLength)
{
    std::vector<uint8_t> const whole = readAsset("bgm_ending.ogg");
    ASSERT_GT(whole.size(), 200u);
    struct Case {
        char const* name;
        std::vector<uint8_t> bytes;
    };
    // With one segment the changed byte is at 28 + 1 = 29: 27 fixed header bytes, one table byte
    // and the packet's type byte come before it.
    std::vector<uint8_t> notVorbis = whole;
    // The identification packet's "vorbis", after the first page's header and segment table.
    notVorbis[28 + notVorbis[26]] = 'X';
    std::vector<uint8_t> wrongVersion = whole;
    wrongVersion[4] = 1;
    std::vector<uint8_t> lostSegments = whole;
    lostSegments[26] = 255;
    Case const cases[] = {
        { "nothing", {} },
        { "not Ogg", { 'R', 'I', 'F', 'F', 0, 0, 0, 0 } },
        { "cut inside the last page", std::vector<uint8_t>(whole.begin(), whole.end() - 10) },
        { "cut inside the first header", std::vector<uint8_t>(whole.begin(), whole.begin() + 20) },
        // The identification page holds one segment.
        { "only the first page", std::vector<uint8_t>(whole.begin(), whole.begin() + 27 + whole[26] + whole[27]) },
        { "not Vorbis", notVorbis },
        { "another version of Ogg", wrongVersion },
        { "a segment table longer than the file", lostSegments },
    };
    for (Case const& c : cases)
        EXPECT_EQ(engine::oggVorbisSeconds(c.bytes), std::nullopt) << c.name;
    EXPECT_EQ(engine::oggVorbisFileSeconds("/nonexistent/bgm.ogg"), std::nullopt);
}

}
