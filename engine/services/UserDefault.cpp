#include "engine/services/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <tinyxml2.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace engine {

namespace {

constexpr char const* RootName = "UserDefault";
constexpr char const* EntryName = "entry";
constexpr char const* KeyAttribute = "key";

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

UserDefault& UserDefault::shared()
{
    static UserDefault store;
    return store;
}

void UserDefault::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_path.empty())
        m_path = FileUtils::shared().getWritablePath() + "UserDefault.xml";
    m_values.clear();

    // Anything that does not parse as our document reads as an empty store.
    std::vector<uint8_t> data = FileUtils::shared().getFileData(m_path);
    if (data.empty())
        return;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(reinterpret_cast<char const*>(data.data()), data.size()) != tinyxml2::XML_SUCCESS)
        return;
    tinyxml2::XMLElement const* root = document.FirstChildElement(RootName);
    if (!root)
        return;
    for (auto const* entry = root->FirstChildElement(EntryName); entry; entry = entry->NextSiblingElement(EntryName)) {
        char const* key = entry->Attribute(KeyAttribute);
        if (!key)
            continue;
        char const* text = entry->GetText();
        m_values[key] = text ? text : "";
    }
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
    bool ok = writeFile(message);
    if (!ok)
        log("UserDefault: %s", message.c_str());
    if (m_flushObserver)
        m_flushObserver(ok, message);
    return ok;
}

bool UserDefault::writeFile(std::string& message)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.InsertEndChild(document.NewDeclaration());
    tinyxml2::XMLElement* root = document.NewElement(RootName);
    document.InsertEndChild(root);
    for (auto const& [key, value] : m_values) {
        tinyxml2::XMLElement* entry = document.NewElement(EntryName);
        entry->SetAttribute(KeyAttribute, key.c_str());
        if (!value.empty())
            entry->SetText(value.c_str());
        root->InsertEndChild(entry);
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);

    // A unique temporary file beside the real one, so the rename never crosses file systems and
    // two writers never share a half-written file.
    std::string temporaryPath = m_path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temporaryPath.data());
    if (fd < 0) {
        message = failure("cannot create a file beside", m_path);
        return false;
    }
    bool written = writeAll(fd, printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written) {
        message = failure("cannot write", temporaryPath);
        ::unlink(temporaryPath.c_str());
        return false;
    }

    if (m_beforeReplaceHook)
        m_beforeReplaceHook(temporaryPath);

    if (std::rename(temporaryPath.c_str(), m_path.c_str()) != 0) {
        message = failure("cannot replace", m_path);
        ::unlink(temporaryPath.c_str());
        return false;
    }
    syncDirectoryOf(m_path);
    return true;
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

void UserDefault::setXMLFilePath(std::string path)
{
    m_path = std::move(path);
    m_loaded = false;
    ensureLoaded();
}

void UserDefault::reset()
{
    m_path.clear();
    m_loaded = false;
    m_values.clear();
    m_beforeReplaceHook = nullptr;
    m_flushObserver = nullptr;
}

void UserDefault::setBeforeReplaceHook(std::function<void(std::string const&)> hook)
{
    m_beforeReplaceHook = std::move(hook);
}

}
