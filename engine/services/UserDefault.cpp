#include "engine/services/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/XmlTree.h"

#include <boost/crc.hpp>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

namespace engine {

namespace {

constexpr char const* RootName = "UserDefault";
constexpr char const* EntryName = "entry";
constexpr char const* KeyAttribute = "key";
// CRC-32 of every key and value, so that a damaged byte anywhere in an entry is seen on reading.
constexpr char const* ChecksumAttribute = "crc32";

// Over the entries in document order, each key and value followed by a zero byte.
class EntryChecksum {
public:
    void add(std::string_view key, std::string_view value)
    {
        addBytes(key);
        addBytes(value);
    }
    std::string text() const
    {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(m_crc.checksum()));
        return digits;
    }

private:
    void addBytes(std::string_view bytes)
    {
        m_crc.process_bytes(bytes.data(), bytes.size());
        m_crc.process_byte(0);
    }

    boost::crc_32_type m_crc;
};

// Appends the text with markup characters as entities (quotes too in an attribute), and with what
// a parser would not give back as written as character references: a carriage return reads as a
// line feed, and a text of blanks alone reads as no text.
void appendEscaped(std::string& out, std::string_view text, bool attribute)
{
    bool const blank = !attribute && text.find_first_not_of(xml::kBlanks) == std::string_view::npos;
    for (char c : text) {
        if (blank || c == '\r')
            out += "&#" + std::to_string(static_cast<int>(c)) + ";";
        else if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (attribute && c == '"')
            out += "&quot;";
        else if (attribute && c == '\'')
            out += "&apos;";
        else
            out += c;
    }
}

// The store as a document, laid out as earlier builds wrote it: one entry a line.
std::string printedStore(std::map<std::string, std::string> const& values)
{
    EntryChecksum checksum;
    std::string entries;
    for (auto const& [key, value] : values) {
        entries += std::string("    <") + EntryName + " " + KeyAttribute + "=\"";
        appendEscaped(entries, key, true);
        if (value.empty()) {
            entries += "\"/>\n";
        } else {
            entries += "\">";
            appendEscaped(entries, value, false);
            entries += std::string("</") + EntryName + ">\n";
        }
        checksum.add(key, value);
    }
    std::string content = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + RootName + " "
        + ChecksumAttribute + "=\"" + checksum.text() + "\"";
    if (entries.empty())
        return content + "/>\n";
    return content + ">\n" + entries + "</" + RootName + ">\n";
}

// Writes every byte, retrying short writes and interruptions.
bool writeAll(int fd, char const* data, size_t length)
{
    while (length > 0) {
        ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// "cannot write /path: No space left on device", from errno as the failed call left it.
std::string failure(char const* what, std::string const& path)
{
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Files beside the store: the copy of the last good save, a file that did not read, temporaries.
constexpr char const* LastGoodSuffix = ".last-good";
constexpr char const* DamagedSuffix = ".damaged";
constexpr char const* TemporaryInfix = ".tmp-";

// The store is a few kilobytes; anything far larger is not one of ours.
constexpr size_t StoreReadLimit = 4u << 20;

// Makes a finished rename durable; a failure here cannot undo the rename, so it is not reported.
void syncDirectoryOf(std::string const& path)
{
    std::string directory = std::filesystem::path(path).parent_path().string();
    if (directory.empty())
        directory = ".";
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}

UserDefault::FileReport UserDefault::readStore(std::string const& path, std::map<std::string, std::string>& values,
    bool& checked) const
{
    using State = FileReport::State;
    FileReport report { .path = path };
    checked = false;
    auto damaged = [&](std::string reason) {
        report.state = State::Damaged;
        report.reason = std::move(reason);
        return report;
    };

    FileRead read;
    if (int fault = m_readFaultHook ? m_readFaultHook(path) : 0) {
        read.error = fault;
        read.status = fault == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
    } else {
        read = m_files.readFile(path, StoreReadLimit);
    }
    switch (read.status) {
    case FileRead::Status::Read:
        break;
    case FileRead::Status::NotRegularFile:
    case FileRead::Status::TooLarge:
        return damaged(read.reason());
    case FileRead::Status::Missing:
    case FileRead::Status::Failed: {
        // A link to nothing (or to itself) is no store, and moving it aside loses nothing.
        struct stat status {};
        bool const link = ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
        if (link && (read.error == ENOENT || read.error == ELOOP))
            return damaged("a link that leads to no file");
        report.state = read.status == FileRead::Status::Missing ? State::Missing : State::Unreadable;
        report.error = read.error;
        report.reason = read.reason();
        return report;
    }
    }

    if (read.data.empty())
        return damaged("empty");
    // The store writes back any value it was given, control characters included.
    std::optional<xml::Node> document = xml::parseDocument(
        { reinterpret_cast<char const*>(read.data.data()), read.data.size() }, xml::Characters::Any);
    if (!document)
        return damaged("not an XML document");
    xml::Node const* root = document->firstChildElement(RootName);
    if (!root)
        return damaged(std::string("no ") + RootName + " element");
    EntryChecksum checksum;
    for (xml::Node const& entry : root->children) {
        std::string const* key = entry.isElement() && entry.name == EntryName ? entry.attribute(KeyAttribute) : nullptr;
        if (!key)
            continue;
        // The entry's text is its first child, when that is text.
        bool const hasText = !entry.children.empty() && entry.children.front().isText();
        std::string& value = values[*key];
        value = hasText ? entry.children.front().text : "";
        checksum.add(*key, value);
    }
    // A file from before the checksum has none; the caller decides whether that is believable.
    std::string const* stored = root->attribute(ChecksumAttribute);
    if (stored && checksum.text() != *stored)
        return damaged("its checksum does not match its entries");
    checked = stored != nullptr;
    report.state = State::Read;
    return report;
}

bool UserDefault::LoadReport::unreadable() const
{
    return main.state == FileReport::State::Unreadable || lastGood.state == FileReport::State::Unreadable;
}

std::string UserDefault::LoadReport::message() const
{
    for (FileReport const* file : { &main, &lastGood }) {
        if (file->state == FileReport::State::Unreadable)
            return "cannot read " + file->path + ": " + file->reason;
    }
    return {};
}

void UserDefault::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_path.empty())
        m_path = m_files.getWritablePath() + "UserDefault.xml";
    m_values.clear();
    m_damaged = false;
    m_report = LoadReport();
    m_report.lastGood.path = lastGoodPath();
    using State = FileReport::State;

    // The file, else the copy of the last good save beside it; neither: an empty store.
    bool mainChecked = false;
    m_report.main = readStore(m_path, m_values, mainChecked);
    if (m_report.main.state == State::Read && mainChecked) {
        m_report.source = LoadReport::Source::Main;
        return;
    }
    std::map<std::string, std::string> copy;
    bool copyChecked = false;
    m_report.lastGood = readStore(lastGoodPath(), copy, copyChecked);
    bool const copyRead = m_report.lastGood.state == State::Read;
    if (m_report.main.state == State::Read) {
        // Without a checksum the file is one from before checksums, unless its copy shows that this
        // folder has had them: then the checksum was lost with who knows what else.
        if (!copyRead || !copyChecked) {
            m_report.source = LoadReport::Source::Main;
            if (m_report.lastGood.state == State::Unreadable)
                log("UserDefault: %s; nothing is saved until it can be read", m_report.message().c_str());
            return;
        }
        m_report.main.state = State::Damaged;
        m_report.main.reason = "no checksum, though its last good copy has one";
    }

    if (m_report.main.state == State::Damaged) {
        m_damaged = true;
        std::string const aside = m_access == Access::ReadWrite ? "; it is kept as " + damagedPath() + " at the next save" : "";
        log("UserDefault: %s is damaged (%s)%s", m_path.c_str(), m_report.main.reason.c_str(), aside.c_str());
    }
    if (m_report.unreadable())
        log("UserDefault: %s; nothing is saved until it can be read", m_report.message().c_str());
    m_values.clear();
    if (copyRead) {
        m_values = std::move(copy);
        m_report.source = LoadReport::Source::LastGood;
        log("UserDefault: loaded the last good copy %s", lastGoodPath().c_str());
    }
}

UserDefault::LoadReport const& UserDefault::loadReport()
{
    ensureLoaded();
    return m_report;
}

std::string UserDefault::lastGoodPath() const
{
    return m_path + LastGoodSuffix;
}

std::string UserDefault::damagedPath() const
{
    return m_path + DamagedSuffix;
}

int UserDefault::getIntegerForKey(char const* key, int defaultValue)
{
    ensureLoaded();
    auto found = m_values.find(key);
    if (found == m_values.end())
        return defaultValue;
    std::string const& text = found->second;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return defaultValue;
    return value;
}

void UserDefault::setIntegerForKey(char const* key, int value)
{
    ensureLoaded();
    m_values[key] = std::to_string(value);
}

std::string UserDefault::getStringForKey(char const* key, std::string const& defaultValue)
{
    ensureLoaded();
    auto found = m_values.find(key);
    return found == m_values.end() ? defaultValue : found->second;
}

void UserDefault::setStringForKey(char const* key, std::string const& value)
{
    ensureLoaded();
    m_values[key] = value;
}

void UserDefault::deleteValueForKey(char const* key)
{
    ensureLoaded();
    m_values.erase(key);
}

bool UserDefault::flush()
{
    ensureLoaded();
    std::string message;
    bool ok = false;
    if (m_access == Access::ReadOnly) {
        message = m_path + " is open to be read only";
    } else if (m_report.unreadable()) {
        // Writing now could replace the very file that holds the progress.
        message = "not saved: " + m_report.message();
        log("UserDefault: %s", message.c_str());
    } else {
        ok = writeFile(message);
        if (!ok)
            log("UserDefault: %s", message.c_str());
    }
    if (m_flushObserver)
        m_flushObserver(ok, message);
    return ok;
}

bool UserDefault::writeFile(std::string& message)
{
    std::string const content = printedStore(m_values);

    removeStaleTemporaries();

    // A file that did not read is kept for inspection rather than written over.
    if (m_damaged) {
        if (std::rename(m_path.c_str(), damagedPath().c_str()) == 0 || errno == ENOENT)
            m_damaged = false;
    }

    if (!replaceFile(m_path, content, m_beforeReplaceHook, message))
        return false;
    // The copy follows the file, so a kill between the two leaves the file new and the copy one save
    // behind; its failure loses nothing of this save and is only logged.
    std::string copyMessage;
    if (!replaceFile(lastGoodPath(), content, nullptr, copyMessage))
        log("UserDefault: no last good copy: %s", copyMessage.c_str());
    return true;
}

bool UserDefault::replaceFile(std::string const& target, std::string_view content,
    std::function<void(std::string const&)> const& beforeReplace, std::string& message)
{
    // A unique temporary file beside the real one, so the rename never crosses file systems and
    // two writers never share a half-written file. It stays locked until it is renamed, which
    // tells a live writer's file from one a killed writer left behind.
    std::string temporaryPath;
    int fd = createLockedTemporary(temporaryPath);
    if (fd < 0) {
        message = failure("cannot create a file beside", target);
        return false;
    }
    bool written = writeAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
    if (!written) {
        message = failure("cannot write", temporaryPath);
        ::unlink(temporaryPath.c_str());
        ::close(fd);
        return false;
    }

    if (beforeReplace)
        beforeReplace(temporaryPath);

    if (std::rename(temporaryPath.c_str(), target.c_str()) != 0) {
        message = failure("cannot replace", target);
        ::unlink(temporaryPath.c_str());
        ::close(fd);
        return false;
    }
    ::close(fd);
    syncDirectoryOf(target);
    return true;
}

int UserDefault::createLockedTemporary(std::string& temporaryPath) const
{
    // A cleaner may lock and remove the new name before this writer locks it; then try another.
    // Where the file system has no locks the file is written unlocked, and no cleaner can take it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        temporaryPath = m_path + TemporaryInfix + "XXXXXX";
        int fd = ::mkostemp(temporaryPath.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        ::flock(fd, LOCK_EX);
        struct stat status {};
        if (::fstat(fd, &status) != 0 || status.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

void UserDefault::removeStaleTemporaries() const
{
    std::filesystem::path path(m_path);
    std::filesystem::path directory = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::string prefix = path.filename().string() + TemporaryInfix;
    std::error_code error;
    for (auto const& entry : std::filesystem::directory_iterator(directory, error)) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // Only a regular file whose writer is gone: its lock died with it.
        int fd = ::open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::lstat(entry.path().c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

void UserDefault::setFlushObserver(std::function<void(bool, std::string const&)> observer)
{
    m_flushObserver = std::move(observer);
}

std::string const& UserDefault::getXMLFilePath()
{
    ensureLoaded();
    return m_path;
}

void UserDefault::setXMLFilePath(std::string path, Access access)
{
    m_path = std::move(path);
    m_access = access;
    m_loaded = false;
    ensureLoaded();
}

void UserDefault::setBeforeReplaceHook(std::function<void(std::string const&)> hook)
{
    m_beforeReplaceHook = std::move(hook);
}

void UserDefault::setReadFaultHook(std::function<int(std::string const&)> hook)
{
    m_readFaultHook = std::move(hook);
}

}
