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
// ("<file>.last-good"), read when the file is missing or damaged; a damaged file is moved to
// "<file>.damaged" by the next flush instead of being written over. With neither readable, the
// store reads as empty.
//
// Damage is content that does not read as a store: not a regular file, too large, not our XML, a
// checksum that does not match. Once the copy carries a checksum, a file without one is damaged
// too (only stores from before checksums lack it, and they have no checksummed copy). A file that
// cannot be opened or read for any other reason (permissions, I/O errors, no descriptors left) is
// not damage: it is never moved aside or written over, and `flush` refuses while it stands.
class UserDefault {
public:
    // What the store found in one of its files.
    struct FileReport {
        enum class State { NotRead, Missing, Read, Damaged, Unreadable };
        std::string path;
        State state { State::NotRead };
        // Damaged: what is wrong with the content; Unreadable: the system's reason.
        std::string reason;
        // The system's error number of an unreadable file.
        int error { 0 };
    };

    // What the store loaded, and from where.
    struct LoadReport {
        enum class Source { None, Main, LastGood };
        Source source { Source::None };
        FileReport main;
        FileReport lastGood;

        // A file could not be read for a reason other than its content: nothing is written.
        bool unreadable() const;
        // "cannot read /home/p/UserDefault.xml: Permission denied"; empty when nothing was unreadable.
        std::string message() const;
    };

    // ReadOnly loads exactly as ReadWrite does but never writes, moves or removes a file.
    enum class Access { ReadWrite, ReadOnly };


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
    // stays as it was), when a file of the store could not be read, or when it is open read-only.
    // Every failed attempt is logged (but a read-only one) and reported to the flush observer.
    bool flush();
    // Told after every flush attempt whether it worked, with a sentence for the log or the player
    // when it did not (empty when it did). Lets a host tell the player that progress was not saved.
    void setFlushObserver(std::function<void(bool ok, std::string const& message)> observer);

    // The backing file. Defaults to "UserDefault.xml" in the writable directory.
    std::string const& getXMLFilePath();
    // Points the store at another file and reads it; unflushed changes are dropped.
    void setXMLFilePath(std::string path, Access access = Access::ReadWrite);
    // What the load found (loading the store first if it has not been).
    LoadReport const& loadReport();

    // Called by `flush` after the new content is written and synced to `temporaryPath`, just
    // before it replaces the backing file. Lets a test stop a writer at the worst instant.
    void setBeforeReplaceHook(std::function<void(std::string const& temporaryPath)> hook);
    // Asked before each file the store reads for an error number to fail the read with (0: read
    // it). Lets a test give the store every read error the system can.
    void setReadFaultHook(std::function<int(std::string const& path)> hook);

private:
    void ensureLoaded();
    // Reads one file into `values`; the report says what came of it and whether it had a checksum.
    FileReport readStore(std::string const& path, std::map<std::string, std::string>& values, bool& checked) const;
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
    Access m_access { Access::ReadWrite };
    bool m_loaded { false };
    // The file exists but is damaged; the next flush moves it aside first.
    bool m_damaged { false };
    LoadReport m_report;
    std::map<std::string, std::string> m_values;
    std::function<void(std::string const&)> m_beforeReplaceHook;
    std::function<int(std::string const&)> m_readFaultHook;
    std::function<void(bool, std::string const&)> m_flushObserver;
};

}
