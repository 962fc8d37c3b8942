#include "engine/services/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

FileUtils& FileUtils::shared()
{
    static FileUtils utils;
    return utils;
}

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

std::vector<uint8_t> FileUtils::getFileData(std::string const& path) const
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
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

void FileUtils::reset()
{
    m_resourceRoot.clear();
    m_searchPaths.clear();
    m_writablePath.clear();
}

}
