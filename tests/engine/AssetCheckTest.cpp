/*
 * Damages a copy of the generated asset folder in one way at a time and checks that checkAssets()
 * names the right file with the right reason. The fixture keeps the copy in its temporary folder
 * and gives the tests helpers to read, replace and edit files there. A table pairs each damage
 * with the file and the part of the reason expected, and the loop over it makes the copy anew
 * before each case, so damages never add up. Further tests hold the undamaged folder to no
 * problems at all and take a manifest through writing and reading back.
 */
#include "support/FilledImage.h"
#include "support/HeadlessFixture.h"

#include "engine/render/Image.h"
#include "engine/services/AssetCheck.h"
#include "engine/services/FileUtils.h"

#include <boost/crc.hpp>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A copy of the generated asset folder for each case to damage.
class AssetCheckTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        // Only the path is set here. The files are copied by freshCopy(), so tests that need no
        // damaged copy do not pay for one.
        m_assets = tempDir() / "assets";
    }

    void freshCopy()
    {
        // The old copy must go first: fs::copy without an overwrite option fails on files that
        // exist, and a case may have left a folder in a file's place. On the first call there is
        // nothing to remove, which is no error.
        fs::remove_all(m_assets);
        fs::copy(ESCAPE_ASSET_DIR, m_assets, fs::copy_options::recursive);
    }

    std::string read(std::string const& name) const { return FileUtils::shared().getStringFromFile((m_assets / name).string()); }
    void write(std::string const& name, std::string const& bytes) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the check that follows reads the whole new content.
        std::ofstream(m_assets / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The file with its first `from` replaced by `to`.
    void edit(std::string const& name, std::string const& from, std::string const& to) const
    {
        std::string bytes = read(name);
        size_t at = bytes.find(from);
        // Stops a case whose text is no longer in the generated asset. The assertion leaves only
        // this helper, not the calling test, but the failure is still recorded.
        ASSERT_NE(at, std::string::npos) << name << " holds no " << from;
        // The replacement may be longer than the original. Turning `lineHeight=` into
        // `lineHeight=0 x=` makes `lineHeight=40` read `lineHeight=0 x=40`: the new value takes
        // effect and the old one ends up under another key.
        write(name, bytes.replace(at, from.size(), to));
    }
    // Normalised, because the result is compared as a string with the file that a problem names.
    std::string path(std::string const& name) const { return (m_assets / name).lexically_normal().string(); }

    fs::path m_assets;
};

// A PNG header claiming `width` x `height`, with a correct CRC, so only the size is wrong.
std::string pngHeaderOfSize(uint32_t width, uint32_t height)
{
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end: 8 bytes of signature, 4 of chunk length (13) and 4 of chunk type.
    std::string header("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    // PNG numbers are big-endian, so the highest byte goes first: 16 becomes 00 00 00 10, and 2^31
    // becomes 80 00 00 00.
    for (uint32_t value : { width, height })
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>(value >> shift & 0xFF);
    // The last five of the 13 header bytes: 8 bits a channel, colour type 6 (RGBA), and 0 for
    // compression, filter and interlace.
    header += std::string("\x08\x06\0\0\0", 5);
    boost::crc_32_type crc;
    // A chunk's CRC covers its type and data but not its length, so it starts after 8 + 4 bytes
    // and runs over 4 + 13 = 17.
    crc.process_bytes(header.data() + 12, 17);
    for (int shift = 24; shift >= 0; shift -= 8)
        header += static_cast<char>(crc.checksum() >> shift & 0xFF);
    return header;
}

TEST_F(AssetCheckTest, TheGeneratedAssetsAreWhole)
{
    std::vector<AssetProblem> problems = checkAssets(ESCAPE_ASSET_DIR);
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front().message();
}

TEST_F(AssetCheckTest, EachDamagedOrMissingAssetIsNamedWithItsReason)
{
    struct Case {
        char const* what;
        std::function<void()> damage;
        std::string file;
        char const* reason; // a part of the reason
    };
    // A whole, valid 8 x 8 picture, so as a font page nothing but its size is wrong.
    std::string const smallPage = [] {
        std::vector<uint8_t> bytes = encodePng(testing_support::filledImage(8, 8, 255));
        return std::string(bytes.begin(), bytes.end());
    }();
    Case const cases[] = {
        // Pictures.
        { "picture deleted", [&] { fs::remove(m_assets / "main_dot.png"); }, "main_dot.png", "missing" },
        { "picture a folder", [&] { fs::remove(m_assets / "main_dot.png"), fs::create_directory(m_assets / "main_dot.png"); },
            "main_dot.png", "not a regular file" },
        { "picture empty", [&] { write("common_ui.png", ""); }, "common_ui.png", "empty" },
        { "picture of text", [&] { write("Default.png", "hello"); }, "Default.png", "not a PNG picture" },
        { "picture cut after its signature", [&] { write("loading.png", read("loading.png").substr(0, 20)); }, "loading.png",
            "without its header" },
        { "picture header damaged", [&] { edit("hd/Default.png", "IHDR", "IHDQ"); }, "hd/Default.png", "without its header" },
        { "picture width changed", [&] {
             // The width lies in bytes 16 to 19, highest first, so flipping the lowest bit of byte
             // 18 changes it by 256. The stored CRC stays as it was and no longer matches.
             std::string bytes = read("icon.png");
             bytes[18] = static_cast<char>(bytes[18] ^ 1);
             write("icon.png", bytes);
         },
            "icon.png", "header is damaged" },
        { "picture of 2^31 x 2^31 pixels", [&] { write("main_dot.png", pngHeaderOfSize(1u << 31, 1u << 31)); }, "main_dot.png",
            "2147483648 x 2147483648 pixels, which the game does not load" },
        { "picture of no pixels", [&] { write("main_dot.png", pngHeaderOfSize(0, 16)); }, "main_dot.png", "0 x 16 pixels" },
        // Fonts and their pages.
        { "font deleted", [&] { fs::remove(m_assets / "dot_font.fnt"); }, "dot_font.fnt", "missing" },
        { "font empty", [&] { write("dot_font_back.fnt", ""); }, "dot_font_back.fnt", "empty" },
        { "font of line height 0", [&] { edit("dot_font.fnt", "lineHeight=", "lineHeight=0 x="); }, "dot_font.fnt",
            "a line height or page size that is not above 0" },
        { "font of the least line height", [&] { edit("dot_font.fnt", "lineHeight=", "lineHeight=-2147483648 x="); },
            "dot_font.fnt", "a line height" },
        { "font of 2^31 characters", [&] { edit("dot_font.fnt", "chars count=", "chars count=2147483648 x="); }, "dot_font.fnt",
            "a character count" },
        { "font paged in /etc", [&] { edit("dot_font.fnt", "file=\"dot_font.png\"", "file=\"../../etc/passwd\""); }, "dot_font.fnt",
            "outside the font's folder" },
        { "font page deleted", [&] { fs::remove(m_assets / "dot_font_back.png"); }, "dot_font_back.png", "missing (a page of " },
        { "font page smaller than the font", [&] { write("dot_font.png", smallPage); }, "dot_font.png", "smaller than the " },
        // Sounds.
        { "sound deleted", [&] { fs::remove(m_assets / "se06.ogg"); }, "se06.ogg", "missing" },
        { "sound empty", [&] { write("se00.ogg", ""); }, "se00.ogg", "empty" },
        { "sound of another format", [&] { write("se18.ogg", "RIFF....WAVEfmt "); }, "se18.ogg", "not an Ogg stream" },
        { "sound cut to its capture pattern", [&] { write("se5.ogg", "OggS"); }, "se5.ogg", "not an Ogg stream" },
        { "sound of Ogg but not Vorbis", [&] { edit("bgm_ending.ogg", "\x01vorbis", "\x01speex!"); }, "bgm_ending.ogg",
            "does not begin with Vorbis" },
        // Texts.
        { "strings deleted", [&] { fs::remove(m_assets / "strings_en.txt"); }, "strings_en.txt", "missing" },
        { "strings empty", [&] { write("strings_ja.txt", ""); }, "strings_ja.txt", "empty" },
        // The list itself.
        { "manifest deleted", [&] { fs::remove(m_assets / kAssetManifestName); }, kAssetManifestName,
            "missing: the list of the game's files" },
        { "manifest climbing out", [&] { write(kAssetManifestName, "picture ../outside.png\n"); }, kAssetManifestName,
            "line 1 is not" },
        { "manifest of an unknown kind", [&] { write(kAssetManifestName, "# a comment\nmovie intro.webm\n"); },
            kAssetManifestName, "line 2 is not" },
    };
    for (Case const& c : cases) {
        freshCopy();
        c.damage();
        std::vector<AssetProblem> problems = checkAssets(m_assets.string());
        // A font's page is also a file of its own, so its loss may be said twice.
        ASSERT_FALSE(problems.empty()) << c.what;
        // All the problems must name the damaged file, so a damage that is also reported against
        // some other file fails the case.
        for (AssetProblem const& problem : problems)
            EXPECT_EQ(problem.file, path(c.file)) << c.what << ": " << problem.message();
        EXPECT_THAT(problems[0].reason, testing::HasSubstr(c.reason)) << c.what;
        EXPECT_EQ(problems[0].message(), problems[0].file + ": " + problems[0].reason) << c.what;
    }

    // A folder that is not there at all, as when an installed game lost its assets.
    std::vector<AssetProblem> problems = checkAssets((tempDir() / "gone").string());
    // One problem for the whole folder, not one for each file that would be in it. The assertion
    // also guards the index below.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message(), (tempDir() / "gone").string() + ": no asset folder there");
}

TEST_F(AssetCheckTest, ManifestReadsBackWhatWasWritten)
{
    std::vector<AssetEntry> const entries { { AssetKind::Picture, "hd/a.png" }, { AssetKind::Font, "f.fnt" },
        { AssetKind::Sound, "s.ogg" }, { AssetKind::Text, "t.txt" } };
    std::string error;
    EXPECT_EQ(parseAssetManifest(formatAssetManifest(entries), error), entries) << error;
    // The kind worked out from a file's name must agree with the kind written in the manifest,
    // here for one name of each of the four kinds.
    for (AssetEntry const& entry : entries)
        EXPECT_EQ(assetKindOfName(entry.name), entry.kind) << entry.name;
    // A name of no known kind gives no value instead of falling back to one of the kinds.
    EXPECT_EQ(assetKindOfName("notes.md"), std::nullopt);
}

}
