#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The folder as an absolute, normalised path; an empty one stays empty (not set).
std::string absoluteFolder(std::string path)
{
    if (path.empty())
        return path;
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

}

void FileUtils::setResourceRoot(std::string root)
{
    m_resourceRoot = absoluteFolder(std::move(root));
}

void FileUtils::setSearchPaths(std::vector<std::string> paths)
{
    for (std::string& path : paths) {
        if (fs::path(path).is_absolute())
            path = fs::path(path).lexically_normal().string();
    }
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

bool FileUtils::staysBelowItsFolder(std::string_view path)
{
    fs::path const relative(path);
    return !path.empty() && relative.is_relative() && !relative.has_root_name()
        && std::none_of(relative.begin(), relative.end(), [](fs::path const& part) { return part == ".."; });
}

bool FileUtils::isFileExist(std::string const& path) const
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

namespace {

// Reads what the descriptor holds, up to `limit` bytes: Read, TooLarge when there is more, or
// Failed with errno left by the read.
FileRead::Status readAtMost(int fd, size_t sizeHint, size_t limit, std::vector<uint8_t>& data)
{
    // One byte beyond the expected size tells whether the file grew past it.
    data.resize(std::min(sizeHint, limit) + 1);
    size_t filled = 0;
    for (;;) {
        ssize_t got = ::read(fd, data.data() + filled, data.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FileRead::Status::Failed;
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
        if (filled > limit)
            return FileRead::Status::TooLarge;
        if (filled == data.size())
            data.resize(std::min(limit + 1, data.size() * 2));
    }
    data.resize(filled);
    return FileRead::Status::Read;
}

}

std::string FileRead::reason() const
{
    switch (status) {
    case Status::Read:
        return {};
    case Status::NotRegularFile:
        return "not a regular file";
    case Status::TooLarge:
        return "larger than " + std::to_string(limit) + " bytes";
    case Status::Missing:
    case Status::Failed:
        break;
    }
    return std::strerror(error);
}

FileRead FileUtils::readFile(std::string const& path, size_t limit) const
{
    FileRead result;
    result.limit = limit;
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type is then checked on
    // the open descriptor, so a file swapped in between cannot slip through.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.error = errno;
        result.status = errno == ENOENT || errno == ENOTDIR ? FileRead::Status::Missing : FileRead::Status::Failed;
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        result.error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        result.status = FileRead::Status::NotRegularFile;
    } else if (static_cast<uint64_t>(status.st_size) > limit) {
        result.status = FileRead::Status::TooLarge;
    } else {
        try {
            result.status = readAtMost(fd, static_cast<size_t>(status.st_size), limit, result.data);
            if (result.status == FileRead::Status::Failed)
                result.error = errno;
        } catch (std::bad_alloc const&) {
            result.error = ENOMEM;
        }
    }
    ::close(fd);
    if (!result.ok()) {
        result.data.clear();
        return result;
    }
    // Sized to the file plus the probe byte, the buffer is kept as it is: shrinking it would copy
    // every file once more. Only a file that grew while it was read can leave much room unused.
    if (result.data.capacity() > 2 * result.data.size())
        result.data.shrink_to_fit();
    return result;
}

std::vector<uint8_t> FileUtils::getFileData(std::string const& path, size_t limit) const
{
    return readFile(path, limit).data;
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
    m_writablePath = absoluteFolder(std::move(path));
}

}
