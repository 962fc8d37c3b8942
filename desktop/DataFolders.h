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

// Makes the folder when it is missing and proves that a file can be written there; false with the
// reason in `error` when it cannot.
bool prepareWritableFolder(std::string const& path, std::string& error);

}
