#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A whole file as read, or why it was not: enough for a message naming the file and the reason.
struct FileRead {
    enum class Status { Read, Missing, NotRegularFile, TooLarge, Failed };
    Status status { Status::Failed };
    // The system's error number when the file is missing or could not be opened or read.
    int error { 0 };
    // The limit the read was held to, for the message of a file over it.
    size_t limit { 0 };
    std::vector<uint8_t> data;

    bool ok() const { return status == Status::Read; }
    // "No such file or directory", "not a regular file", "larger than 4194304 bytes", ...
    std::string reason() const;
};

// Finds resource files by name: each search path under the resource root is tried in order, then the root.
class FileUtils {
public:
    // The current runtime's file utilities (engine/app/Runtime.h).
    static FileUtils& shared();

    // The folders below are made absolute when they are set, so that a path built from them means
    // the same file wherever it is used, whatever the working directory is by then.
    void setResourceRoot(std::string root);
    std::string const& resourceRoot() const { return m_resourceRoot; }
    // Folders relative to the resource root, tried before the root itself (for example {"hd"}); an
    // absolute one is taken as it is.
    void setSearchPaths(std::vector<std::string> paths);
    std::vector<std::string> const& searchPaths() const { return m_searchPaths; }

    // The full path of the first match, or an empty string when no candidate exists.
    // An absolute name is returned as it is when the file exists.
    std::string fullPathForFilename(std::string const& fileName) const;
    bool isFileExist(std::string const& path) const;
    // True for a relative path that stays below the folder it is taken from: no root, no "..".
    // Lets a file that names other files (a font, a list) name only files beside it.
    static bool staysBelowItsFolder(std::string_view path);
    // Larger files read as nothing: no asset comes near it, and a wrong path must not fill memory.
    static constexpr size_t DefaultReadLimit = 64u << 20;

    // The whole file, or nothing when it is not a regular file, cannot be read or holds more than
    // `limit` bytes. Never throws and never blocks on a FIFO or a device.
    std::vector<uint8_t> getFileData(std::string const& path, size_t limit = DefaultReadLimit) const;
    // The same read, telling why a file did not read.
    FileRead readFile(std::string const& path, size_t limit = DefaultReadLimit) const;
    std::string getStringFromFile(std::string const& path) const;

    // A directory the application may write to, ending with '/'. Created on first use. The host
    // chooses it (`setWritablePath`); until then it is the working directory.
    std::string getWritablePath() const;
    void setWritablePath(std::string path);

private:
    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

}
