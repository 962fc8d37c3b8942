#pragma once

#include <string>

namespace desktop {

// Where the game keeps what it writes: its data (the save file, the window size) and the files
// it downloads, which may be thrown away.
struct DataFolders {
    std::string data;
    std::string caches;
};

// The environment the folders are chosen from; a null variable is one that is not set.
struct FolderEnvironment {
    char const* xdgDataHome { nullptr };
    char const* xdgCacheHome { nullptr };
    char const* home { nullptr };
};

// A folder named on the command line holds both, the caches in its "caches" folder. Otherwise the
// folders follow the XDG base directories: "$XDG_DATA_HOME/escape-room" and
// "$XDG_CACHE_HOME/escape-room", falling back to "~/.local/share" and "~/.cache"; a variable that
// is empty or not an absolute path counts as not set. Empty folders when nothing names a home.
// The folders are absolute, a relative one taken from the working directory now, so that the game
// finds what it stored wherever a path is built from them.
DataFolders chooseDataFolders(std::string const& dataDirOption, FolderEnvironment const& environment);
FolderEnvironment processEnvironment();

// Where the program finds its assets, by one rule: the folder named on the command line when
// there is one; else, when the program does not run from the build tree that made it, the folder
// installed beside its bin folder (`installedRelative`, "../share/escape-room"); else the build
// tree's own. No folder is a fallback for another: a missing or damaged one is for the start check
// to report. The folder is absolute.
struct AssetPlaces {
    // The program as it runs (/proc/self/exe); empty when unknown.
    std::string program;
    // The folder the build put the program in, and the assets it generated.
    std::string buildProgramFolder;
    std::string buildAssets;
    std::string installedRelative;
};
std::string chooseAssetFolder(std::string const& assetsOption, AssetPlaces const& places);
// The places of this build, with the running program.
AssetPlaces processAssetPlaces();
// A path named on the command line made absolute from the working directory of the start, once,
// so that every later use means the same file; empty stays empty.
std::string absolutePath(std::string const& path);

// Makes the folder when it is missing and proves that a file can be written there; false with the
// reason in `error` when it cannot.
bool prepareWritableFolder(std::string const& path, std::string& error);

}
