/*
 * Checks how FileUtils finds and reads files: search paths in order and then the resource root,
 * absolute names as they are, regular files only and within a byte limit. It also checks the
 * writable folder, and that relative folders keep their meaning when the working directory
 * changes. The fixture makes a resource folder in the temporary folder and sets it as the root of
 * the shared FileUtils; put() fills it with files whose content the tests then look for.
 */
#include "support/HeadlessFixture.h"

#include "engine/services/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

class FileUtilsTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        m_root = tempDir() / "res";
        fs::create_directories(m_root);
        files().setResourceRoot(m_root.string());
    }

    FileUtils& files() { return FileUtils::shared(); }

    fs::path put(fs::path const& relative, std::string const& contents)
    {
        fs::path path = m_root / relative;
        // A file stream does not make folders, so a name such as hd/sub/nested.png needs them made
        // first.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    fs::path m_root;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderBeforeTheRoot)
{
    // The content of each file names the folder it lies in, so reading the file found shows which
    // copy won.
    put("hd/both.png", "hd");
    put("sd/both.png", "sd");
    put("both.png", "root");
    put("sd/sdonly.png", "sd");
    put("rootonly.png", "root");
    put("hd/sub/nested.png", "hd");
    put("sub/nested.png", "root");
    files().setSearchPaths({ "hd", "sd" });

    struct Case {
        char const* name;
        char const* contents; // null: not found
    };
    // both.png lies in all three folders and must come from hd, the first searched. A name with a
    // folder in it is looked up below each search path in the same way. The empty name must find
    // nothing, not the root folder itself.
    Case const cases[] = {
        { "both.png", "hd" },
        { "sdonly.png", "sd" },
        { "rootonly.png", "root" },
        { "sub/nested.png", "hd" },
        { "absent.png", nullptr },
        { "", nullptr },
    };
    for (auto const& c : cases) {
        std::string path = files().fullPathForFilename(c.name);
        if (!c.contents) {
            EXPECT_EQ(path, "") << c.name;
            continue;
        }
        EXPECT_TRUE(files().isFileExist(path)) << c.name;
        EXPECT_EQ(files().getStringFromFile(path), c.contents) << c.name;
    }

    // Without search paths only the root counts.
    files().setSearchPaths({});
    // The same name now leads to the root's copy, so the new list replaces the old one and no
    // earlier result lingers.
    EXPECT_EQ(files().getStringFromFile(files().fullPathForFilename("both.png")), "root");
    EXPECT_EQ(files().fullPathForFilename("sdonly.png"), "");
}

TEST_F(FileUtilsTest, AbsoluteNamesAreTakenAsTheyAreWhenTheFileExists)
{
    fs::path outside = tempDir() / "outside.plist";
    std::ofstream(outside) << "x";
    // A decoy: the absolute path repeated below hd, so /tmp/x/outside.plist also exists as
    // hd/tmp/x/outside.plist in the root. Putting the search path in front of the absolute name
    // would find this copy instead.
    put(fs::path("hd") / outside.relative_path(), "shadow");
    files().setSearchPaths({ "hd" });

    EXPECT_EQ(files().fullPathForFilename(outside.string()), outside.string());
    EXPECT_EQ(files().fullPathForFilename((tempDir() / "missing.plist").string()), "");
}

TEST_F(FileUtilsTest, DirectoriesAndMissingFilesAreNotFiles)
{
    // A folder with a picture's name: being there is not enough, it must be a file.
    fs::create_directories(m_root / "folder.png");
    EXPECT_EQ(files().fullPathForFilename("folder.png"), "");
    EXPECT_FALSE(files().isFileExist((m_root / "folder.png").string()));
    EXPECT_FALSE(files().isFileExist(""));
    EXPECT_TRUE(files().getFileData((m_root / "missing.bin").string()).empty());
    EXPECT_EQ(files().getStringFromFile((m_root / "missing.bin").string()), "");
}

TEST_F(FileUtilsTest, FileDataIsReadWholeAndUnchanged)
{
    // The length is given because of the zero byte inside. That byte, the \r\n and the 0xFF are
    // what reading as text could cut short or change.
    std::string const bytes("a\0b\r\n\xff", 6);
    fs::path path = put("blob.bin", bytes);
    std::vector<uint8_t> data = files().getFileData(path.string());
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
}

TEST_F(FileUtilsTest, OnlyRegularFilesWithinTheLimitAreRead)
{
    // A read that blocks or runs without end ends the test by the alarm instead of hanging it.
    ::alarm(20);
    fs::create_directories(m_root / "folder");
    // Opening a FIFO for reading waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo((m_root / "fifo").c_str(), 0600), 0);
    // A device that never ends: reading until the end of the file would not return.
    fs::create_symlink("/dev/zero", m_root / "zero");
    put("ten.bin", "0123456789");
    fs::create_symlink(m_root / "ten.bin", m_root / "link-to-ten");

    struct Case {
        char const* name;
        size_t limit;
        char const* contents; // what is read; "" for nothing
    };
    // The limit is inclusive: ten bytes are read with a limit of 10. With 9 the file is refused
    // whole, not cut to its first nine bytes. A device is refused under a small limit too, while a
    // link to a regular file is followed.
    Case const cases[] = {
        { "folder", FileUtils::DefaultReadLimit, "" },
        { "fifo", FileUtils::DefaultReadLimit, "" },
        { "zero", FileUtils::DefaultReadLimit, "" },
        { "zero", 16, "" },
        { "missing", FileUtils::DefaultReadLimit, "" },
        { "ten.bin", 9, "" },
        { "ten.bin", 10, "0123456789" },
        { "link-to-ten", FileUtils::DefaultReadLimit, "0123456789" },
    };
    for (auto const& c : cases) {
        std::vector<uint8_t> data;
        EXPECT_NO_THROW(data = files().getFileData((m_root / c.name).string(), c.limit)) << c.name;
        EXPECT_EQ(std::string(data.begin(), data.end()), c.contents) << c.name << " limit " << c.limit;
    }
    EXPECT_EQ(files().getStringFromFile((m_root / "fifo").string()), "");
    ::alarm(0);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithOneSlash)
{
    // One folder with a missing parent and no slash at the end, and one that already ends with a
    // slash: both must come back with exactly one.
    fs::path const folders[] = { tempDir() / "save" / "deep", tempDir() / "slashed/" };
    for (auto const& folder : folders) {
        files().setWritablePath(folder.string());
        std::string path = files().getWritablePath();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.back(), '/') << folder;
        EXPECT_NE(path.substr(path.size() - 2), "//") << folder;
        EXPECT_TRUE(fs::is_directory(path)) << folder;
        // A file written there can be found again by its absolute name.
        std::ofstream(path + "probe.txt") << "saved";
        EXPECT_EQ(files().getStringFromFile(files().fullPathForFilename(path + "probe.txt")), "saved");
    }
}

TEST_F(FileUtilsTest, RelativeFoldersMeanTheFoldersOfWhenTheyWereSet)
{
    // A folder named relative to the working directory of the start, as a command line names it.
    fs::path const start = tempDir() / "start";
    fs::create_directories(start / "res");
    std::ofstream(start / "res" / "atlas.png") << "art";
    // The working directory belongs to the whole process. The destructor puts it back even when an
    // assertion leaves the test early, so later tests do not start in a folder of this one.
    struct BackAtTheEnd {
        fs::path path;
        ~BackAtTheEnd() { fs::current_path(path); }
    } back { fs::current_path() };
    fs::current_path(start);
    files().setResourceRoot("res");
    files().setWritablePath("rel-data");
    // The second path goes through `..` on purpose: start/res/../res must come back as start/res.
    files().setSearchPaths({ "hd", (start / "res" / ".." / "res").string() });

    // A download stored under the writable folder, then the working directory changes.
    std::string const downloaded = files().getWritablePath() + "caches/app_info/app_info_list.txt";
    fs::create_directories(fs::path(downloaded).parent_path());
    std::ofstream(downloaded) << "list";
    fs::create_directories(tempDir() / "elsewhere");
    // From here on a relative `res` or `rel-data` would mean a folder below elsewhere, so the
    // checks below pass only if the folders were made absolute when they were set.
    fs::current_path(tempDir() / "elsewhere");

    EXPECT_TRUE(fs::path(files().resourceRoot()).is_absolute());
    EXPECT_EQ(files().getWritablePath(), (start / "rel-data").string() + "/");
    EXPECT_EQ(files().searchPaths()[1], (start / "res").string());
    EXPECT_EQ(files().getStringFromFile(files().fullPathForFilename(downloaded)), "list");
    EXPECT_EQ(files().getStringFromFile(files().fullPathForFilename("atlas.png")), "art");
    // Asking for the writable path after the change must not have made a second data folder here.
    EXPECT_FALSE(fs::exists(tempDir() / "elsewhere" / "rel-data"));
}

TEST_F(FileUtilsTest, AFileThatDoesNotReadSaysWhy)
{
    put("ten.bin", "0123456789");
    fs::create_directories(m_root / "folder");
    struct Case {
        char const* name;
        size_t limit;
        FileRead::Status status;
        char const* reason;
    };
    // A path that goes through a file counts as missing, like a name that is not there, but keeps
    // the system's own text for the reason.
    Case const cases[] = {
        { "ten.bin", 10, FileRead::Status::Read, "" },
        { "ten.bin", 9, FileRead::Status::TooLarge, "larger than 9 bytes" },
        { "folder", 10, FileRead::Status::NotRegularFile, "not a regular file" },
        { "missing", 10, FileRead::Status::Missing, "No such file or directory" },
        { "ten.bin/below", 10, FileRead::Status::Missing, "Not a directory" },
    };
    for (auto const& c : cases) {
        FileRead read = files().readFile((m_root / c.name).string(), c.limit);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.reason(), c.reason) << c.name;
        // Data comes only with a successful read: a file over the limit leaves none of its bytes
        // behind.
        EXPECT_EQ(std::string(read.data.begin(), read.data.end()), read.ok() ? "0123456789" : "") << c.name;
    }
}
