#pragma once

#include <string>

namespace engine {

// Keeps a data folder to one running copy of the game. Two copies on one folder would each save
// over the other's progress, the last writer winning; the second is refused instead. The lock is
// the system's (flock on a file in the folder), so it ends with the process however it ends: a
// crash leaves nothing to clean up. In the browser build there is no process to lock against (the
// page takes a lock of its own), and the lock is always taken.
class DataFolderLock {
public:
    // The file in the data folder that is locked; it holds the process id of the copy holding it.
    static constexpr char const* kFileName = "escape-room.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock const&) = delete;
    DataFolderLock& operator=(DataFolderLock const&) = delete;

    // Takes the folder (which must exist) for this process; false with a sentence for the player
    // in `error` when another copy holds it or the lock cannot be taken.
    bool acquire(std::string const& folder, std::string& error);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd { -1 };
};

}
