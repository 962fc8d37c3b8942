/*
 * Checks that the files listed in an asset manifest are there and can be read as the kind they
 * claim to be, and returns a path and a reason for those that fail. checkAssets reads the
 * manifest, parseAssetManifest splits it into entries, and checkAsset sends each entry to the test
 * for its kind. A missing folder or unreadable manifest ends the check with that single problem;
 * after that, entries are checked independently, so one bad file does not hide the next. The
 * helpers signal failure by an empty result or false and put the cause in `reason`.
 */
#include "engine/services/AssetCheck.h"

#include "engine/label/BMFontConfiguration.h"
#include "engine/render/Image.h"
#include "engine/services/FileUtils.h"
#include "engine/services/StringTable.h"

#include <boost/crc.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Ties a kind to its word in the manifest and its file extension. A new kind needs a row here and
// a case in checkAsset.
struct KindName {
    AssetKind kind;
    char const* word;
    char const* extension;
};
constexpr KindName kKindNames[] = {
    { AssetKind::Picture, "picture", ".png" },
    { AssetKind::Font, "font", ".fnt" },
    { AssetKind::Sound, "sound", ".ogg" },
    { AssetKind::Text, "text", ".txt" },
};

char const* wordOf(AssetKind kind)
{
    for (KindName const& name : kKindNames) {
        if (name.kind == kind)
            return name.word;
    }
    return "text";
}

// PNG stores its numbers with the highest byte first: 00 00 01 00 reads as 256. The bytes are
// widened to unsigned 32 bits before shifting, so a high first byte cannot run into the sign bit
// of an int.
uint32_t bigEndian32(uint8_t const* bytes)
{
    return uint32_t { bytes[0] } << 24 | uint32_t { bytes[1] } << 16 | uint32_t { bytes[2] } << 8 | bytes[3];
}

// The size a PNG's header gives, or the reason it is no PNG the decoder would take.
struct PictureSize {
    unsigned width { 0 };
    unsigned height { 0 };
};

std::optional<PictureSize> readPngHeader(std::vector<uint8_t> const& data, std::string& reason)
{
    // The signature, then the IHDR chunk: length 13, type, width, height, five more bytes, its CRC.
    static constexpr uint8_t signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    // 33 bytes in all: signature at 0, chunk length at 8, type at 12, width at 16, height at 20,
    // CRC at 29.
    constexpr size_t headerEnd = 8 + 4 + 4 + 13 + 4;
    if (data.size() < sizeof signature || std::memcmp(data.data(), signature, sizeof signature) != 0) {
        reason = "not a PNG picture";
        return std::nullopt;
    }
    // The size test must come first, as the fixed offsets used from here on rely on it.
    if (data.size() < headerEnd || bigEndian32(&data[8]) != 13 || std::memcmp(&data[12], "IHDR", 4) != 0) {
        reason = "a PNG picture without its header";
        return std::nullopt;
    }
    // A chunk's CRC covers its type and data but not its length: 17 bytes from offset 12, ending
    // just before the stored CRC at 29.
    boost::crc_32_type crc;
    crc.process_bytes(&data[12], 4 + 13);
    if (crc.checksum() != bigEndian32(&data[29])) {
        reason = "a PNG picture whose header is damaged";
        return std::nullopt;
    }
    PictureSize size { bigEndian32(&data[16]), bigEndian32(&data[20]) };
    // The limits are applied to the size the header states; no pixel data is decoded here.
    if (size.width == 0 || size.height == 0 || !pngWithinLimits(size.width, size.height)) {
        reason = "a PNG picture of " + std::to_string(size.width) + " x " + std::to_string(size.height)
            + " pixels, which the game does not load";
        return std::nullopt;
    }
    return size;
}

// An Ogg stream's first page, which must begin the stream and hold the Vorbis identification header.
bool isOggVorbis(std::vector<uint8_t> const& data, std::string& reason)
{
    // The fixed part of an Ogg page header. Its last byte, at 26, counts the entries of the
    // segment table that follows, and the first packet starts after that table. With one segment
    // the packet is at 28, and the file needs at least 28 + 7 = 35 bytes.
    constexpr size_t pageHeader = 27;
    if (data.size() < pageHeader || std::memcmp(data.data(), "OggS", 4) != 0 || data[4] != 0) {
        reason = "not an Ogg stream";
        return false;
    }
    size_t const segments = data[26];
    size_t const packet = pageHeader + segments;
    static constexpr uint8_t vorbis[] = { 0x01, 'v', 'o', 'r', 'b', 'i', 's' };
    // Bit 0x02 marks the page that begins a stream. The length is tested before the comparison,
    // because the packet's offset depends on a byte from the file.
    if ((data[5] & 0x02) == 0 || data.size() < packet + sizeof vorbis
        || std::memcmp(&data[packet], vorbis, sizeof vorbis) != 0) {
        reason = "an Ogg stream that does not begin with Vorbis sound";
        return false;
    }
    return true;
}

// The file read whole, or the reason it cannot be.
std::optional<std::vector<uint8_t>> readAsset(std::string const& path, std::string& reason)
{
    FileRead read = FileUtils::shared().readFile(path);
    if (read.status == FileRead::Status::Missing) {
        reason = "missing";
        return std::nullopt;
    }
    if (!read.ok()) {
        reason = read.reason();
        return std::nullopt;
    }
    // An empty file counts as a failure, so callers that get data have at least one byte.
    if (read.data.empty()) {
        reason = "empty";
        return std::nullopt;
    }
    // Without std::move the buffer would be copied, because a member of a local is not moved from
    // on return.
    return std::move(read.data);
}

std::optional<PictureSize> checkPicture(std::string const& path, std::string& reason)
{
    std::optional<std::vector<uint8_t>> data = readAsset(path, reason);
    return data ? readPngHeader(*data, reason) : std::nullopt;
}

// Parses the font, then checks the picture of each page it names. The first bad page ends the
// check, and the problem carries that page's path with the font named in the text.
std::optional<AssetProblem> checkFont(std::string const& path, std::vector<uint8_t> const& data)
{
    std::string reason;
    auto font = BMFontConfiguration::parse({ reinterpret_cast<char const*>(data.data()), data.size() },
        fs::path(path).parent_path().string(), &reason);
    if (!font)
        return AssetProblem { path, "not a font the game can use: " + reason };
    // The reader keeps pages inside the font's folder, which is inside the asset folder.
    for (std::string const& page : font->pagePaths()) {
        std::optional<PictureSize> size = checkPicture(page, reason);
        if (!size)
            return AssetProblem { page, reason + " (a page of " + path + ")" };
        // A page may be larger than the font says but not smaller in either direction: for a font
        // of 512 x 512, a picture of 256 x 512 is reported.
        if (size->width < static_cast<unsigned>(font->pageWidth()) || size->height < static_cast<unsigned>(font->pageHeight()))
            return AssetProblem { page,
                "smaller than the " + std::to_string(font->pageWidth()) + " x " + std::to_string(font->pageHeight())
                    + " pixels its font " + path + " says" };
    }
    return std::nullopt;
}

}

// The comparison is case-sensitive: "title.png" is a picture, while "title.PNG" has no kind.
std::optional<AssetKind> assetKindOfName(std::string_view name)
{
    for (KindName const& kind : kKindNames) {
        if (name.ends_with(kind.extension))
            return kind.kind;
    }
    return std::nullopt;
}

// Writes the form parseAssetManifest reads; the first line starts with '#', so the parser skips
// it.
std::string formatAssetManifest(std::vector<AssetEntry> const& entries)
{
    std::string text = "# Every file the game loads, below this folder, checked at start: <kind> <name>\n";
    for (AssetEntry const& entry : entries)
        text += std::string(wordOf(entry.kind)) + " " + entry.name + "\n";
    return text;
}

// One malformed line rejects the whole manifest, and `error` gives its number. Blank lines and
// comments are skipped but still counted, so the number matches what an editor shows.
std::optional<std::vector<AssetEntry>> parseAssetManifest(std::string_view text, std::string& error)
{
    std::vector<AssetEntry> entries;
    for (int lineNumber = 1; !text.empty(); ++lineNumber) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still parsed; the text then becomes empty, which ends
        // the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        // Split at the first space only, so a name may contain spaces: "picture big cat.png" gives
        // the name "big cat.png".
        size_t space = line.find(' ');
        std::string_view word = line.substr(0, space);
        std::string_view name = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        KindName const* kind = nullptr;
        for (KindName const& known : kKindNames) {
            if (word == known.word)
                kind = &known;
        }
        if (!kind || !FileUtils::staysBelowItsFolder(name)) {
            error = "line " + std::to_string(lineNumber) + " is not \"<kind> <name below the folder>\"";
            return std::nullopt;
        }
        entries.push_back({ kind->kind, std::string(name) });
    }
    return entries;
}

// The name must be relative and stay below the root, as parseAssetManifest demands: joining an
// absolute path would drop the root, and normalising folds away any "..".
std::optional<AssetProblem> checkAsset(std::string const& root, std::string const& name, AssetKind kind)
{
    std::error_code error;
    std::string const path = (fs::absolute(fs::path(root), error) / name).lexically_normal().string();
    std::string reason;
    switch (kind) {
    case AssetKind::Picture:
        if (!checkPicture(path, reason))
            return AssetProblem { path, reason };
        return std::nullopt;
    case AssetKind::Font:
        if (std::optional<std::vector<uint8_t>> data = readAsset(path, reason))
            return checkFont(path, *data);
        return AssetProblem { path, reason };
    case AssetKind::Sound:
        // The data is only dereferenced if the read succeeded. Either step fills `reason` when it
        // fails, so the return below serves both.
        if (std::optional<std::vector<uint8_t>> data = readAsset(path, reason); data && isOggVorbis(*data, reason))
            return std::nullopt;
        return AssetProblem { path, reason };
    case AssetKind::Text:
        // The game's texts are strings files: they must read as one, not merely be there.
        if (std::optional<std::vector<uint8_t>> data = readAsset(path, reason);
            data && StringTable::parse({ reinterpret_cast<char const*>(data->data()), data->size() }, reason))
            return std::nullopt;
        return AssetProblem { path, reason };
    }
    return std::nullopt;
}

// Problems come in manifest order, and an empty result means that no entry failed.
std::vector<AssetProblem> checkAssets(std::string const& root)
{
    std::error_code error;
    std::string const folder = fs::absolute(fs::path(root), error).lexically_normal().string();
    // This overload returns false on an error instead of throwing, so a folder that cannot be
    // examined is reported like a missing one.
    if (!fs::is_directory(folder, error))
        return { { folder, "no asset folder there" } };
    std::string const manifestPath = (fs::path(folder) / kAssetManifestName).string();
    std::string reason;
    std::optional<std::vector<uint8_t>> manifest = readAsset(manifestPath, reason);
    if (!manifest)
        return { { manifestPath, reason + ": the list of the game's files" } };
    std::optional<std::vector<AssetEntry>> entries
        = parseAssetManifest({ reinterpret_cast<char const*>(manifest->data()), manifest->size() }, reason);
    if (!entries)
        return { { manifestPath, reason } };
    std::vector<AssetProblem> problems;
    for (AssetEntry const& entry : *entries) {
        if (std::optional<AssetProblem> problem = checkAsset(folder, entry.name, entry.kind))
            problems.push_back(std::move(*problem));
    }
    return problems;
}

}
