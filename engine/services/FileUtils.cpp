#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

void FileUtils::setResourceRoot(std::string root)
{
    m_resourceRoot = std::move(root);
}

void FileUtils::setSearchPaths(std::vector<std::string> paths)
{
    m_searchPaths = std::move(paths);
}

std::string FileUtils::fullPathForFilename(std::string const& fileName) const
{
    if (fileName.empty())
        return {};
    if (fs::path(fileName).is_absolute())
        return isFileExist(fileName) ? fileName : std::string();
    fs::path root = m_resourceRoot.empty() ? fs::path(".") : fs::path(m_resourceRoot);
    for (std::string const& folder : m_searchPaths) {
        fs::path candidate = root / folder / fileName;
        if (isFileExist(candidate.string()))
            return candidate.string();
    }
    fs::path candidate = root / fileName;
    return isFileExist(candidate.string()) ? candidate.string() : std::string();
}

bool FileUtils::isFileExist(std::string const& path) const
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

namespace {

// Reads what the descriptor holds, up to `limit` bytes; false on a read error or when there is more.
bool readAtMost(int fd, size_t sizeHint, size_t limit, std::vector<uint8_t>& data)
{
    // One byte beyond the expected size tells whether the file grew past it.
    data.resize(std::min(sizeHint, limit) + 1);
    size_t filled = 0;
    for (;;) {
        ssize_t got = ::read(fd, data.data() + filled, data.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
        if (filled > limit)
            return false;
        if (filled == data.size())
            data.resize(std::min(limit + 1, data.size() * 2));
    }
    data.resize(filled);
    return true;
}

}

std::vector<uint8_t> FileUtils::getFileData(std::string const& path, size_t limit) const
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type is then checked on
    // the open descriptor, so a file swapped in between cannot slip through.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    std::vector<uint8_t> data;
    struct stat status {};
    bool ok = false;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<uint64_t>(status.st_size) <= limit) {
        try {
            ok = readAtMost(fd, static_cast<size_t>(status.st_size), limit, data);
        } catch (std::bad_alloc const&) {
            ok = false;
        }
    }
    ::close(fd);
    if (!ok)
        return {};
    // Sized to the file plus the probe byte, the buffer is kept as it is: shrinking it would copy
    // every file once more. Only a file that grew while it was read can leave much room unused.
    if (data.capacity() > 2 * data.size())
        data.shrink_to_fit();
    return data;
}

std::string FileUtils::getStringFromFile(std::string const& path) const
{
    std::vector<uint8_t> data = getFileData(path);
    return { data.begin(), data.end() };
}

std::string FileUtils::getWritablePath() const
{
    // The host names the application's folder; until it has, files go to the working directory.
    std::string path = m_writablePath.empty() ? std::string("./") : m_writablePath;
    if (path.back() != '/')
        path += '/';
    std::error_code error;
    fs::create_directories(path, error);
    return path;
}

void FileUtils::setWritablePath(std::string path)
{
    m_writablePath = std::move(path);
}

}
