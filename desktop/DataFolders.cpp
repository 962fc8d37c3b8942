/*
 * Settles where the game writes and where it reads its assets, then tests that a folder can be
 * written. The process functions gather the environment and the program's path, and the choose
 * functions turn those into paths without reading either themselves. An unset home travels through
 * as an empty path, which the write test turns into an error message.
 */
#include "DataFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace desktop {

namespace {

namespace fs = std::filesystem;

constexpr char const* kFolderName = "escape-room";

// The XDG rule: only an absolute path counts.
std::string baseFolder(char const* variable, char const* home, char const* fallback)
{
    // With HOME=/home/u and the fallback ".cache", a relative "tmp" here is skipped and the result
    // is /home/u/.cache/escape-room.
    if (variable && variable[0] == '/')
        return (fs::path(variable) / kFolderName).string();
    if (home && home[0] != '\0')
        return (fs::path(home) / fallback / kFolderName).string();
    return {};
}

}

std::string absolutePath(std::string const& path)
{
    std::error_code code;
    // Empty is kept apart because it means "not given" to callers. Normalizing is purely textual,
    // so the path need not exist: "a/../b" from /work gives /work/b.
    fs::path absolute = path.empty() ? fs::path() : fs::absolute(path, code);
    return code ? path : absolute.lexically_normal().string();
}

std::string chooseAssetFolder(std::string const& assetsOption, AssetPlaces const& places)
{
    if (!assetsOption.empty())
        return absolutePath(assetsOption);
    fs::path const program(places.program);
    std::error_code code;
    // Compares the folders on disk, not their spelling, so a symlinked path still matches. A build
    // folder that no longer exists sets the code and counts as installed.
    bool const inBuildTree = !places.program.empty()
        && fs::equivalent(program.parent_path(), places.buildProgramFolder, code) && !code;
    if (places.program.empty() || inBuildTree)
        return absolutePath(places.buildAssets);
    // /usr/bin/escape-room with "../share/escape-room" gives /usr/share/escape-room.
    return (program.parent_path() / places.installedRelative).lexically_normal().string();
}

AssetPlaces processAssetPlaces()
{
    std::error_code code;
    fs::path program = fs::read_symlink("/proc/self/exe", code);
    return { code ? std::string() : program.string(), ESCAPE_PROGRAM_DIR, ESCAPE_ASSET_DIR, ESCAPE_INSTALLED_ASSETS };
}

DataFolders chooseDataFolders(std::string const& dataDirOption, FolderEnvironment const& environment)
{
    if (!dataDirOption.empty()) {
        std::string data = absolutePath(dataDirOption);
        return { data, (fs::path(data) / "caches").string() };
    }
    return {
        absolutePath(baseFolder(environment.xdgDataHome, environment.home, ".local/share")),
        absolutePath(baseFolder(environment.xdgCacheHome, environment.home, ".cache")),
    };
}

FolderEnvironment processEnvironment()
{
    return { std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CACHE_HOME"), std::getenv("HOME") };
}

bool prepareWritableFolder(std::string const& path, std::string& error)
{
    if (path.empty()) {
        error = "no home folder is set (HOME)";
        return false;
    }
    std::error_code code;
    fs::create_directories(path, code);
    if (!fs::is_directory(path, code)) {
        error = code ? code.message() : "it is not a folder";
        return false;
    }
    // Only a file written and removed again shows that saves will land: permissions, a read-only
    // mount and a full disk all show here.
    std::string probe = (fs::path(path) / (".write-test-" + std::to_string(::getpid()))).string();
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    bool written = std::fputs("escape-room\n", file) >= 0;
    // Closing flushes the buffered text, so a full disk may show only here. The close stands first
    // in the condition so that it runs even after a failed write.
    written = std::fclose(file) == 0 && written;
    // Kept before the removal, which may overwrite errno.
    int savedErrno = errno;
    std::remove(probe.c_str());
    if (!written) {
        error = std::strerror(savedErrno);
        return false;
    }
    return true;
}

}
