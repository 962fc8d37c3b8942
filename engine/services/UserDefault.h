#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class FileUtils;

// The application's key-value store, kept in one XML file. Changes stay in memory until `flush`,
// which replaces the file atomically: after a crash at any instant the file holds either the old
// or the new content. The file carries a checksum of its entries, so that a damaged byte is seen
// even where the XML still parses. Each flush also leaves a copy beside the file
// ("<file>.last-good"), read when the file is missing or does not read; a file that does not read
// is moved to "<file>.damaged" by the next flush instead of being written over. With neither
// readable, the store reads as empty.
class UserDefault {
public:
    // The current runtime's store (engine/app/Runtime.h).
    static UserDefault& shared();

    // Reads and writes through `files`, which outlives the store; nothing is read before the
    // first access.
    explicit UserDefault(FileUtils& files)
        : m_files(files)
    {
    }
    UserDefault(UserDefault const&) = delete;
    UserDefault& operator=(UserDefault const&) = delete;

    int getIntegerForKey(char const* key, int defaultValue = 0);
    void setIntegerForKey(char const* key, int value);
    std::string getStringForKey(char const* key, std::string const& defaultValue = {});
    void setStringForKey(char const* key, std::string const& value);
    void deleteValueForKey(char const* key);
    // Writes the store to its file; false when the file could not be written (the old file then
    // stays as it was). Every attempt is logged when it fails and reported to the flush observer.
    bool flush();
    // Told after every flush attempt whether it worked, with a sentence for the log or the player
    // when it did not (empty when it did). Lets a host tell the player that progress was not saved.
    void setFlushObserver(std::function<void(bool ok, std::string const& message)> observer);

    // The backing file. Defaults to "UserDefault.xml" in the writable directory.
    std::string const& getXMLFilePath();
    // Points the store at another file and reads it; unflushed changes are dropped.
    void setXMLFilePath(std::string path);

    // Called by `flush` after the new content is written and synced to `temporaryPath`, just
    // before it replaces the backing file. Lets a test stop a writer at the worst instant.
    void setBeforeReplaceHook(std::function<void(std::string const& temporaryPath)> hook);

private:
    void ensureLoaded();
    // One attempt to replace the file with the content in memory; `message` says why it failed.
    bool writeFile(std::string& message);
    bool replaceFile(std::string const& target, std::string_view content,
        std::function<void(std::string const&)> const& beforeReplace, std::string& message);
    int createLockedTemporary(std::string& temporaryPath) const;
    // Removes the temporary files of writers killed before their rename, never a live one's.
    void removeStaleTemporaries() const;
    std::string lastGoodPath() const;
    std::string damagedPath() const;

    FileUtils& m_files;
    std::string m_path;
    bool m_loaded { false };
    // The file exists but did not read; the next flush moves it aside first.
    bool m_damaged { false };
    std::map<std::string, std::string> m_values;
    std::function<void(std::string const&)> m_beforeReplaceHook;
    std::function<void(bool, std::string const&)> m_flushObserver;
};

}
