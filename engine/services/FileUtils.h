#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Finds resource files by name: each search path under the resource root is tried in order, then the root.
class FileUtils {
public:
    // The current runtime's file utilities (engine/app/Runtime.h).
    static FileUtils& shared();

    void setResourceRoot(std::string root);
    std::string const& resourceRoot() const { return m_resourceRoot; }
    // Folders relative to the resource root, tried before the root itself (for example {"hd"}).
    void setSearchPaths(std::vector<std::string> paths);
    std::vector<std::string> const& searchPaths() const { return m_searchPaths; }

    // The full path of the first match, or an empty string when no candidate exists.
    // An absolute name is returned as it is when the file exists.
    std::string fullPathForFilename(std::string const& fileName) const;
    bool isFileExist(std::string const& path) const;
    // Larger files read as nothing: no asset comes near it, and a wrong path must not fill memory.
    static constexpr size_t DefaultReadLimit = 64u << 20;

    // The whole file, or nothing when it is not a regular file, cannot be read or holds more than
    // `limit` bytes. Never throws and never blocks on a FIFO or a device.
    std::vector<uint8_t> getFileData(std::string const& path, size_t limit = DefaultReadLimit) const;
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
