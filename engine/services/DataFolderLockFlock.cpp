#include "engine/services/DataFolderLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

// The process id the holder wrote, when the file holds one.
std::string holderOf(int fd)
{
    char text[32] = {};
    ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0)
        return {};
    std::string_view id(text, static_cast<size_t>(got));
    id = id.substr(0, id.find_first_not_of("0123456789"));
    return std::string(id);
}

}

DataFolderLock::~DataFolderLock()
{
    release();
}

bool DataFolderLock::acquire(std::string const& folder, std::string& error)
{
    release();
    std::string const path = folder + "/" + kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int const reason = errno;
        std::string const holder = reason == EWOULDBLOCK ? holderOf(fd) : std::string();
        ::close(fd);
        if (reason == EWOULDBLOCK)
            error = "the game is already running with " + folder
                + (holder.empty() ? std::string() : " (process " + holder + ")");
        else
            error = "cannot lock " + path + ": " + std::strerror(reason);
        return false;
    }
    // Who holds it, for the message the next copy gives; a failure here loses nothing.
    std::string const id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(fd, id.data(), id.size(), 0);
    }
    m_fd = fd;
    return true;
}

void DataFolderLock::release()
{
    if (m_fd < 0)
        return;
    // Closing the descriptor drops the lock; the file stays, as removing it would race a new holder.
    ::close(m_fd);
    m_fd = -1;
}

}
