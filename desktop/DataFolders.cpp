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
    if (variable && variable[0] == '/')
        return (fs::path(variable) / kFolderName).string();
    if (home && home[0] != '\0')
        return (fs::path(home) / fallback / kFolderName).string();
    return {};
}

// Relative to the working directory of the start, once: every later use means the same folder.
std::string absoluteFolder(std::string const& folder)
{
    std::error_code code;
    fs::path absolute = folder.empty() ? fs::path() : fs::absolute(folder, code);
    return code ? folder : absolute.lexically_normal().string();
}

}

DataFolders chooseDataFolders(std::string const& dataDirOption, FolderEnvironment const& environment)
{
    if (!dataDirOption.empty()) {
        std::string data = absoluteFolder(dataDirOption);
        return { data, (fs::path(data) / "caches").string() };
    }
    return {
        absoluteFolder(baseFolder(environment.xdgDataHome, environment.home, ".local/share")),
        absoluteFolder(baseFolder(environment.xdgCacheHome, environment.home, ".cache")),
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
    written = std::fclose(file) == 0 && written;
    int savedErrno = errno;
    std::remove(probe.c_str());
    if (!written) {
        error = std::strerror(savedErrno);
        return false;
    }
    return true;
}

}
