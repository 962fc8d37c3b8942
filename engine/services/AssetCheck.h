#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a file the game loads must read as.
enum class AssetKind { Picture, Font, Sound, Text };

// One file of the asset folder, by its path below the folder ("hd/Default.png").
struct AssetEntry {
    AssetKind kind { AssetKind::Text };
    std::string name;
    bool operator==(AssetEntry const&) const = default;
};

// A file that will not do, named by its full path, and why.
struct AssetProblem {
    std::string file;
    std::string reason;
    // "/usr/share/escape-room/main_dot.png: missing", for the player.
    std::string message() const { return file + ": " + reason; }
};

// The list of every file the game loads, kept in the asset folder by the tool that writes the
// assets, so that the check and the assets can never disagree about what there is.
inline constexpr char const* kAssetManifestName = "asset-manifest.txt";

// The kind a file name says (".png", ".fnt", ".ogg", ".txt"); none for any other name.
std::optional<AssetKind> assetKindOfName(std::string_view name);
// The manifest's text: a comment line, then one line per file, "<kind> <name>".
std::string formatAssetManifest(std::vector<AssetEntry> const& entries);
// The entries of a manifest's text; none, with `error` set, when a line does not read.
std::optional<std::vector<AssetEntry>> parseAssetManifest(std::string_view text, std::string& error);

// Checks that the file `name` below the folder `root` exists, is a regular file and reads as its
// kind: a PNG header with sizes the decoder takes; a bitmap font the font reader takes, whose pages
// are pictures inside the folder at least as large as the font says; an Ogg stream that begins with
// Vorbis; a strings file that reads as one. None when the file will do.
std::optional<AssetProblem> checkAsset(std::string const& root, std::string const& name, AssetKind kind);
// Checks every file the folder's manifest names, in its order; every problem found, none when all
// will do. A folder without a readable manifest is one problem, naming the manifest.
std::vector<AssetProblem> checkAssets(std::string const& root);

}
