/*
 * Exercises a key-value store kept in an XML file: what survives a flush and a fresh load, what
 * the store falls back to when the file is damaged, and what is left on disk when a flush fails,
 * is refused or its process is killed. Tests set values in memory, flush them, then load them
 * again through reopen(), which relaunches the engine and sets the path on the new store. Beside
 * the main file the store keeps a ".last-good" copy, moves an unreadable file to ".damaged" and
 * writes through ".tmp-" files; the tests check these names directly.
 */
#include "support/HeadlessFixture.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "engine/services/XmlTree.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <csignal>
#include <fstream>
#include <map>
#include <optional>
#include <gmock/gmock.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::UserDefault;

namespace {

class UserDefaultTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        // The file is named here but not made, so the first reopen() of a test finds nothing on
        // disk. The base SetUp comes first because tempDir() belongs to it.
        m_path = (tempDir() / "store.xml").string();
    }

    // A fresh store reading the file, as the next start of the program would: a store got
    // before is gone with its engine.
    UserDefault& reopen()
    {
        // References from an earlier reopen() must not be used after this; callers take the one
        // returned here. The path is set afterwards because it has to reach the new store.
        relaunch();
        UserDefault::shared().setXMLFilePath(m_path);
        return UserDefault::shared();
    }

    void writeFile(std::string const& content)
    {
        // The unnamed stream is closed at the end of the statement, so the content can be read by
        // others once this returns. Binary mode keeps every byte as given.
        std::ofstream(m_path, std::ios::binary) << content;
    }

    // A child process that stores `generation` and is killed by SIGKILL once its new content is
    // written and synced, just before the rename; the signal that ended it.
    int killWriterBeforeRename(int generation)
    {
        // The child gets a copy of the parent's memory, so it starts from the store content
        // already loaded here, and what it sets never shows in the parent's store.
        pid_t child = fork();
        if (child == 0) {
            UserDefault& doomed = UserDefault::shared();
            doomed.setIntegerForKey("generation", generation);
            // SIGKILL cannot be caught, so no destructor or cleanup code runs in the child and the
            // temporary file stays as it was at that moment.
            doomed.setBeforeReplaceHook([](std::string const&) { ::raise(SIGKILL); });
            doomed.flush();
            ::_exit(0); // only reached if the hook did not run
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child)
            return -1;
        // Zero means the child ended by itself, which is the case if the hook did not run; -1
        // above means that fork or waitpid failed. Neither equals SIGKILL, so callers need one
        // comparison.
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    // The text with the first `from` replaced by `to`.
    static std::string replaced(std::string text, std::string const& from, std::string const& to)
    {
        // Without a match the text comes back unchanged, which would turn a "damaged" case into an
        // intact one; callers that depend on the change have to check for it.
        size_t at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    }

    // The main store file; the names of its copy, its damaged file and its temporaries are made by
    // adding to this path.
    std::string m_path;
};

TEST_F(UserDefaultTest, ValuesSurviveFlushAndReopen)
{
    struct IntCase {
        char const* key;
        int value;
    };
    struct TextCase {
        char const* key;
        std::string value;
    };
    // The int limits show that neither writing nor reading narrows the range.
    IntCase const ints[] = { { "zero", 0 }, { "minusOne", -1 }, { "min", INT_MIN }, { "max", INT_MAX } };
    TextCase const texts[] = {
        { "empty", "" },
        { "markup", "<a href=\"x\">&amp; 'q'</a>" },
        { "spaces", "  padded  " },
        { "lines", "one\ntwo\n" },
        // A parser gives back neither a raw carriage return nor a text of blanks alone as written.
        { "carriage return", "one\r\ntwo\r" },
        { "blank", " " },
        { "blanks", "\t\n \r\v\f" },
        { "utf8", "\xE3\x81\x82\xE3\x81\x84" },
        { "key with spaces & <marks>", "value" },
    };

    UserDefault& store = reopen();
    for (auto const& c : ints)
        store.setIntegerForKey(c.key, c.value);
    for (auto const& c : texts)
        store.setStringForKey(c.key, c.value);
    // Set and deleted before the flush, so the key must be absent from the file and the later read
    // must give its default, 99.
    store.setIntegerForKey("deleted", 7);
    store.deleteValueForKey("deleted");
    ASSERT_TRUE(store.flush());

    UserDefault& again = reopen();
    // The defaults differ from all stored values, so an entry lost on the way fails the comparison
    // instead of passing by chance.
    for (auto const& c : ints)
        EXPECT_EQ(again.getIntegerForKey(c.key, 12345), c.value) << c.key;
    for (auto const& c : texts)
        EXPECT_EQ(again.getStringForKey(c.key, "default"), c.value) << c.key;
    EXPECT_EQ(again.getIntegerForKey("deleted", 99), 99);
    EXPECT_EQ(again.getStringForKey("never", "fallback"), "fallback");
}

TEST_F(UserDefaultTest, TheWrittenFileReadsTheSameThroughBothBuildsParsers)
{
    // The browser build reads with another parser; the file one build writes must read the same in both.
    std::string const values[] = { "", " ", "\t\n \r\v\f", "one\r\ntwo\r", "\n\r", "<&>\"'", "&amp;&#13;", "\x01\x1F\x7F",
        "  padded  ", "\xE3\x81\x82", "]]>", "<!--x-->" };
    UserDefault& store = reopen();
    for (size_t index = 0; index < std::size(values); ++index) {
        store.setStringForKey(("value " + std::to_string(index)).c_str(), values[index]);
        // Each value serves as a key too, since keys are written as attributes, where the rules
        // for blanks and quotes differ from those for element text.
        store.setStringForKey(values[index].c_str(), "as a key");
    }
    ASSERT_TRUE(store.flush());
    std::string const file = engine::FileUtils::shared().getStringFromFile(m_path);
    auto native = engine::xml::tinyxml2Backend::parseDocument(file, engine::xml::Characters::Any);
    auto web = engine::xml::rapidxmlBackend::parseDocument(file, engine::xml::Characters::Any);
    ASSERT_TRUE(native);
    ASSERT_TRUE(web);
    // Compares the whole trees, so a difference in a name, attribute or text fails even where the
    // store itself would not notice it.
    EXPECT_TRUE(*native == *web);

    // Agreement between the parsers is not enough, as both could lose the same character; the
    // values must also come back as they were set.
    UserDefault& again = reopen();
    for (size_t index = 0; index < std::size(values); ++index) {
        EXPECT_EQ(again.getStringForKey(("value " + std::to_string(index)).c_str(), "absent"), values[index]) << index;
        EXPECT_EQ(again.getStringForKey(values[index].c_str(), "absent"), "as a key") << index;
    }
}

TEST_F(UserDefaultTest, NonNumericTextReadsAsTheIntegerDefault)
{
    UserDefault& store = reopen();
    // The whole text must be a number within int. A lenient reader would give 12 for "12abc" and 5
    // for " 5", and 99999999999 lies above the int limit of 2147483647; all must give the default.
    char const* texts[] = { "", "12abc", "abc", " 5", "99999999999" };
    for (char const* text : texts) {
        store.setStringForKey("value", text);
        // The default -8 is a number that no partial reading of these texts could give.
        EXPECT_EQ(store.getIntegerForKey("value", -8), -8) << '"' << text << '"';
    }
    store.setStringForKey("value", "-42");
    EXPECT_EQ(store.getIntegerForKey("value", -8), -42);
}

TEST_F(UserDefaultTest, DamagedFileFallsBackToTheLastGoodCopyAndIsKeptAside)
{
    // One flush has to write both the main file and the last good copy with the same bytes; the
    // cases below damage the first and rely on the second.
    UserDefault& writer = reopen();
    writer.setIntegerForKey("a", 1);
    writer.setStringForKey("b", "text");
    ASSERT_TRUE(writer.flush());
    std::string valid = engine::FileUtils::shared().getStringFromFile(m_path);
    ASSERT_FALSE(valid.empty());
    std::string const lastGood = m_path + ".last-good";
    std::string const damaged = m_path + ".damaged";
    ASSERT_EQ(engine::FileUtils::shared().getStringFromFile(lastGood), valid);

    struct Case {
        char const* name;
        std::optional<std::string> content; // none: no file at all
    };
    // The last three rows are still well-formed XML with the right root, so the parser alone
    // cannot tell that they are damaged; it takes the checksum. The garbage row gives its length
    // because it holds a NUL, at which a conversion from a plain literal would stop.
    Case const cases[] = {
        { "missing", std::nullopt },
        { "empty", std::string() },
        { "truncated", valid.substr(0, valid.size() / 2) },
        { "garbage", std::string("\x89PNG\r\n\x1a\n\0\xff\xfe<<&&", 16) },
        { "other document", "<?xml version=\"1.0\"?><plist><entry key=\"a\">5</entry></plist>" },
        { "changed value", replaced(valid, ">1<", ">7<") },
        { "changed key", replaced(valid, "key=\"b\"", "key=\"c\"") },
        { "lost entry", replaced(valid, "<entry key=\"b\">text</entry>", "") },
    };
    for (auto const& c : cases) {
        if (c.content) {
            // Guards against replaced() having found nothing, for instance after a change in how
            // entries are written; the case would then pass without testing damage.
            ASSERT_NE(*c.content, valid) << c.name;
        }
        // Clears what the round before left. The last good copy is kept on purpose, since it is
        // what this round has to load from.
        std::filesystem::remove(m_path);
        std::filesystem::remove(damaged);
        if (c.content)
            writeFile(*c.content);
        UserDefault& store = reopen();
        EXPECT_EQ(store.getIntegerForKey("a", -1), 1) << c.name;
        EXPECT_EQ(store.getStringForKey("b", "none"), "text") << c.name;
        // Reading changes nothing on disk; the next flush keeps the unreadable file for inspection.
        EXPECT_EQ(std::filesystem::exists(m_path), c.content.has_value()) << c.name;
        // Nothing was set since the load, yet this flush must write: it restores the main file
        // from the content that came from the copy.
        ASSERT_TRUE(store.flush()) << c.name;
        if (c.content)
            EXPECT_EQ(engine::FileUtils::shared().getStringFromFile(damaged), *c.content) << c.name;
        else
            EXPECT_FALSE(std::filesystem::exists(damaged)) << c.name;
        EXPECT_EQ(engine::FileUtils::shared().getStringFromFile(m_path), valid) << c.name;
    }

    // With the copy damaged too, the store starts empty and can be written again.
    writeFile("<UserDefault><entry key=\"a\">");
    // Opening the stream for output empties the copy, so neither file can be loaded.
    std::ofstream(lastGood, std::ios::binary) << "";
    UserDefault& store = reopen();
    EXPECT_EQ(store.getIntegerForKey("a", -1), -1);
    store.setIntegerForKey("c", 3);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(reopen().getIntegerForKey("c", -1), 3);
    EXPECT_EQ(engine::FileUtils::shared().getStringFromFile(damaged), "<UserDefault><entry key=\"a\">");
}

TEST_F(UserDefaultTest, FileWithoutAChecksumFromAnEarlierBuildLoads)
{
    // No last good copy exists here, and the missing checksum is accepted. Beside a copy that has
    // one, the same file counts as damaged, as the load report test shows. The entry without text
    // must read as an empty value, not as the default.
    writeFile("<?xml version=\"1.0\"?>\n<UserDefault>\n    <entry key=\"a\">5</entry>\n    <entry key=\"b\"/>\n</UserDefault>\n");
    UserDefault& store = reopen();
    EXPECT_EQ(store.getIntegerForKey("a", -1), 5);
    EXPECT_EQ(store.getStringForKey("b", "none"), "");
}

TEST_F(UserDefaultTest, SpecialFilesAtThePathReadAsDamagedWithoutBlocking)
{
    // Makes the last good copy with a = 1 that each case below has to fall back to.
    UserDefault& writer = reopen();
    writer.setIntegerForKey("a", 1);
    ASSERT_TRUE(writer.flush());

    // A read that blocks or runs without end ends the test by the alarm instead of hanging it.
    ::alarm(30);
    struct Case {
        char const* name;
        std::function<void()> make;
    };
    // Each row puts something at the path that a plain read would handle badly: opening a fifo
    // without a writer normally waits, /dev/zero never ends, and the huge file is 64 << 20 =
    // 67108864 bytes. The folder is not empty, so a simple rmdir could not clear it. In the last
    // row the comma operator writes the file first and then yields its path for resizing.
    Case const cases[] = {
        { "directory", [&] { std::filesystem::create_directories(std::filesystem::path(m_path) / "inside"); } },
        { "fifo", [&] { ASSERT_EQ(::mkfifo(m_path.c_str(), 0600), 0); } },
        { "link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", m_path); } },
        { "dangling link", [&] { std::filesystem::create_symlink(tempDir() / "nowhere", m_path); } },
        { "huge", [&] { std::filesystem::resize_file((writeFile("<UserDefault>"), m_path), 64u << 20); } },
    };
    for (auto const& c : cases) {
        // remove_all because the folder case is not empty; on a symbolic link it removes the link
        // and not the target.
        std::filesystem::remove_all(m_path);
        std::filesystem::remove_all(m_path + ".damaged");
        c.make();
        UserDefault& store = reopen();
        EXPECT_EQ(store.getIntegerForKey("a", -1), 1) << c.name;
        store.setIntegerForKey("a", 2);
        ASSERT_TRUE(store.flush()) << c.name;
        // symlink_status looks at the link itself. A plain exists() would follow the dangling link
        // and report that nothing was kept.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(m_path + ".damaged"))) << c.name;
        EXPECT_EQ(reopen().getIntegerForKey("a", -1), 2) << c.name;
        // Puts the value back to 1 in the file and its copy, so that the next round starts from
        // the same state. shared() on the next line is the store that this reopen() gave.
        reopen().setIntegerForKey("a", 1);
        ASSERT_TRUE(UserDefault::shared().flush());
    }
    ::alarm(0);
}

TEST_F(UserDefaultTest, LoadReportTellsWhereTheContentCameFromAndWhatWasWrongWithEachFile)
{
    UserDefault& writer = reopen();
    writer.setIntegerForKey("a", 1);
    ASSERT_TRUE(writer.flush());
    std::string const valid = engine::FileUtils::shared().getStringFromFile(m_path);
    // Renames the attribute instead of cutting it out, so the document stays well-formed and lacks
    // nothing but its checksum.
    std::string const unchecked = replaced(valid, " crc32=", " crc32-lost=");
    std::string const lastGood = m_path + ".last-good";

    using Source = UserDefault::LoadReport::Source;
    using State = UserDefault::FileReport::State;
    struct Case {
        char const* name;
        std::optional<std::string> main; // none: no file
        std::optional<std::string> copy;
        // The errno value that the read hook gives for the file, 0 for a read without a fault.
        int mainFault;
        int copyFault;
        Source source;
        State mainState;
        State copyState;
        char const* reason; // of the first file that did not read
    };
    // The copy stays NotRead if the main file is good by its own checksum. A main file without one
    // is not enough by itself: the copy is then read as well, and if that has a checksum the main
    // file is taken as damaged, while two files without one, or no copy at all, leave the main
    // file as the source.
    Case const cases[] = {
        { "intact", valid, valid, 0, 0, Source::Main, State::Read, State::NotRead, "" },
        { "main missing", std::nullopt, valid, 0, 0, Source::LastGood, State::Missing, State::Read, "No such file or directory" },
        { "main not XML", "<<", valid, 0, 0, Source::LastGood, State::Damaged, State::Read, "not an XML document" },
        { "main without its checksum", unchecked, valid, 0, 0, Source::LastGood, State::Damaged, State::Read,
            "no checksum, though its last good copy has one" },
        { "both from before checksums", unchecked, unchecked, 0, 0, Source::Main, State::Read, State::Read, "" },
        { "from before checksums, no copy", unchecked, std::nullopt, 0, 0, Source::Main, State::Read, State::Missing,
            "No such file or directory" },
        { "main not permitted", valid, valid, EACCES, 0, Source::LastGood, State::Unreadable, State::Read, "Permission denied" },
        { "main damaged, copy with an I/O error", "<<", valid, 0, EIO, Source::None, State::Damaged, State::Unreadable,
            "not an XML document" },
        { "neither", std::nullopt, std::nullopt, 0, 0, Source::None, State::Missing, State::Missing, "No such file or directory" },
    };
    for (Case const& c : cases) {
        std::filesystem::remove(m_path);
        std::filesystem::remove(lastGood);
        if (c.main)
            writeFile(*c.main);
        if (c.copy)
            std::ofstream(lastGood, std::ios::binary) << *c.copy;
        // Not reopen(), which sets the path before a hook could be set; here the hook has to be in
        // place for the first read.
        relaunch();
        UserDefault::shared().setReadFaultHook([&](std::string const& path) { return path == m_path ? c.mainFault : c.copyFault; });
        UserDefault::shared().setXMLFilePath(m_path);
        UserDefault::LoadReport const& report = UserDefault::shared().loadReport();
        EXPECT_EQ(report.source, c.source) << c.name;
        EXPECT_EQ(report.main.path, m_path) << c.name;
        EXPECT_EQ(report.lastGood.path, lastGood) << c.name;
        EXPECT_EQ(report.main.state, c.mainState) << c.name;
        EXPECT_EQ(report.lastGood.state, c.copyState) << c.name;
        // Takes the main file's reason if that did not read, else the copy's. For the row without
        // a copy the main file is Read, so the text about the missing file comes from the copy.
        EXPECT_EQ(report.main.state != State::Read ? report.main.reason : report.lastGood.reason, c.reason) << c.name;
        // Both valid and unchecked texts hold a = 1, so any source but None gives 1.
        EXPECT_EQ(UserDefault::shared().getIntegerForKey("a", -1), c.source == Source::None ? -1 : 1) << c.name;
        // Missing and damaged files do not count as unreadable; of these rows, the two with a
        // fault do.
        bool const unreadable = c.mainFault || c.copyFault;
        EXPECT_EQ(report.unreadable(), unreadable) << c.name;
        if (unreadable) {
            // No row has a fault on both files, so the message can be expected to name the one
            // that failed.
            std::string const failing = c.mainFault ? m_path : lastGood;
            EXPECT_EQ(report.message(), "cannot read " + failing + ": " + std::strerror(c.mainFault ? c.mainFault : c.copyFault))
                << c.name;
        }
    }
}

TEST_F(UserDefaultTest, ReadOnlyStoreLoadsAsTheGameWouldAndChangesNothing)
{
    UserDefault& writer = reopen();
    writer.setIntegerForKey("a", 1);
    ASSERT_TRUE(writer.flush());
    // Damages the main file, so a writing store would have cause to move it aside and restore it
    // at the next flush; a read-only one must do neither.
    writeFile("damaged");
    // Maps each file name in the folder to its content, so that one comparison shows files added,
    // removed, renamed or rewritten.
    auto listing = [&] {
        std::map<std::string, std::string> files;
        for (auto const& entry : std::filesystem::directory_iterator(tempDir()))
            files[entry.path().filename().string()] = engine::FileUtils::shared().getStringFromFile(entry.path().string());
        return files;
    };
    auto const before = listing();

    std::vector<std::string> reports;
    relaunch();
    UserDefault& store = UserDefault::shared();
    // Set before the path, so a report made during loading would be caught too and break the
    // comparison below.
    store.setFlushObserver([&](bool ok, std::string const& message) { reports.push_back(ok ? "ok" : message); });
    store.setXMLFilePath(m_path, UserDefault::Access::ReadOnly);
    EXPECT_EQ(store.loadReport().source, UserDefault::LoadReport::Source::LastGood);
    EXPECT_EQ(store.getIntegerForKey("a", -1), 1);
    // The value changes in memory, but the flush that would save it is refused and tells the
    // observer why.
    store.setIntegerForKey("a", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(reports, std::vector<std::string> { m_path + " is open to be read only" });
    EXPECT_EQ(listing(), before);

    // A folder that holds no store is not made either.
    std::string const nowhere = (tempDir() / "never-played" / "UserDefault.xml").string();
    store.setXMLFilePath(nowhere, UserDefault::Access::ReadOnly);
    EXPECT_EQ(store.loadReport().source, UserDefault::LoadReport::Source::None);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(std::filesystem::exists(tempDir() / "never-played"));
}

TEST_F(UserDefaultTest, FlushRemovesTemporariesOfDeadWritersOnly)
{
    UserDefault& store = reopen();
    store.setIntegerForKey("generation", 1);
    ASSERT_TRUE(store.flush());

    // A writer killed before its rename leaves its temporary file behind.
    ASSERT_EQ(killWriterBeforeRename(2), SIGKILL);
    // Collects names and not a count, so that the check at the end shows which file survived.
    auto temporaries = [&] {
        std::set<std::string> names;
        for (auto const& entry : std::filesystem::directory_iterator(tempDir()))
            if (entry.path().filename().string().starts_with("store.xml.tmp-"))
                names.insert(entry.path().filename().string());
        return names;
    };
    // Shows that the killed child really left its file; otherwise the cleanup below would have one
    // file less to prove itself on.
    ASSERT_EQ(temporaries().size(), 1u);

    // A live writer holds the lock on its temporary file; a file nobody locks is stale.
    std::string live = m_path + ".tmp-live00";
    std::ofstream(live) << "half";
    std::ofstream(m_path + ".tmp-stale0") << "half";
    // flock belongs to the open file and not to the process, so a lock taken here also conflicts
    // with one tried by the store in this same process. The test can thus play the live writer
    // without a second process.
    int liveFd = ::open(live.c_str(), O_RDONLY);
    ASSERT_GE(liveFd, 0);
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);

    UserDefault& again = reopen();
    // Loading ignores the leftover of the killed writer, which held generation 2.
    EXPECT_EQ(again.getIntegerForKey("generation", -1), 1);
    again.setIntegerForKey("generation", 3);
    ASSERT_TRUE(again.flush());
    // Three temporaries were there before the flush. The kernel dropped the killed child's lock
    // when it ended, so its file goes, as does the one that was never locked; the locked one
    // stays.
    EXPECT_EQ(temporaries(), std::set<std::string> { "store.xml.tmp-live00" });
    ::close(liveFd);
    EXPECT_EQ(reopen().getIntegerForKey("generation", -1), 3);
}

TEST_F(UserDefaultTest, WriterKilledBeforeTheRenameLeavesTheOldContent)
{
    UserDefault& store = reopen();
    store.setIntegerForKey("generation", 1);
    ASSERT_TRUE(store.flush());

    // The child has to get as far as the hook; had it failed earlier, the old content would prove
    // nothing.
    EXPECT_EQ(killWriterBeforeRename(2), SIGKILL);

    EXPECT_EQ(reopen().getIntegerForKey("generation", -1), 1);
}

TEST_F(UserDefaultTest, FlushHandsTheHookASyncedCopyOfTheNewContent)
{
    UserDefault& store = reopen();
    store.setStringForKey("k", "new");
    std::string seen;
    // This is the first flush to the path, so the absence of the main file shows that the hook
    // runs before the rename and not after it.
    store.setBeforeReplaceHook([&](std::string const& temporaryPath) {
        seen = engine::FileUtils::shared().getStringFromFile(temporaryPath);
        EXPECT_FALSE(std::filesystem::exists(m_path));
    });
    ASSERT_TRUE(store.flush());
    // Equal bytes mean that what the hook could inspect is what ended up in place.
    EXPECT_EQ(seen, engine::FileUtils::shared().getStringFromFile(m_path));
}

TEST_F(UserDefaultTest, FailedFlushesReportFalseAndLeaveNoTemporaryFile)
{
    // A folder that does not exist: the temporary file cannot be made.
    UserDefault& store = UserDefault::shared();
    // No reopen() is needed, as this test begins with a fresh store and does not load anything
    // back.
    store.setXMLFilePath((tempDir() / "absent" / "store.xml").string());
    store.setIntegerForKey("k", 1);
    EXPECT_FALSE(store.flush());

    // The temporary file vanishes before the rename.
    store.setXMLFilePath(m_path);
    store.setIntegerForKey("k", 1);
    // Removing the file under the store's hands makes the rename fail after the write has
    // succeeded, a later point of failure than the one above.
    store.setBeforeReplaceHook([](std::string const& temporaryPath) { std::filesystem::remove(temporaryPath); });
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(std::filesystem::exists(m_path));
    // Covers more than the temporary file: no last good copy and no "absent" folder may be left
    // either.
    EXPECT_TRUE(std::filesystem::is_empty(tempDir()));
}

TEST_F(UserDefaultTest, EveryFlushIsReportedToTheObserverAndFailuresToTheLog)
{
    UserDefault& store = reopen();
    // Generation 1 is what must still be on disk after the child's flush has failed.
    store.setIntegerForKey("generation", 1);
    ASSERT_TRUE(store.flush());

    // A file-size limit makes the write itself fail, even for root; the child reports through a pipe.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        // The child works on its own copy of memory, so vectors filled there stay empty in the
        // parent; their content has to travel through the pipe as text.
        std::vector<std::string> logged;
        engine::setLogSink([&](std::string const& line) { logged.push_back(line); });
        std::vector<std::pair<bool, std::string>> reports;
        UserDefault& limited = UserDefault::shared();
        limited.setFlushObserver([&](bool ok, std::string const& message) { reports.emplace_back(ok, message); });
        // Makes the new content larger than the 512 bytes allowed below, so the write must hit the
        // limit.
        limited.setStringForKey("padding", std::string(4096, 'x'));
        limited.setIntegerForKey("generation", 2);
        ::signal(SIGXFSZ, SIG_IGN);
        // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored as
        // above, it lets the write fail with an error that the store can report.
        rlimit limit { 512, 512 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        bool flushed = limited.flush();
        // Five fields split by bars: result, number of reports, first report's outcome, its
        // message, first log line. A good answer runs "refused|1|failed|cannot write
        // ...|UserDefault: cannot write ...".
        std::string answer = std::string(flushed ? "flushed" : "refused") + "|" + std::to_string(reports.size()) + "|"
            + (reports.empty() ? "" : (reports[0].first ? "ok" : "failed")) + "|" + (reports.empty() ? "" : reports[0].second)
            + "|" + (logged.empty() ? "" : logged[0]);
        [[maybe_unused]] ssize_t sent = ::write(channel[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[512];
    // read gives 0 once all write ends are closed, which is why the parent closes its own end
    // first; with it open this loop would wait forever.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    EXPECT_THAT(answer, testing::StartsWith("refused|1|failed|cannot write "));
    // Spans the bar between two fields: the observer's message ends with the system's reason, and
    // the log line starts with the store's name before the same words.
    EXPECT_THAT(answer, testing::HasSubstr("File too large|UserDefault: cannot write "));
    // The failed write touched the temporary file alone, so the old generation is still loaded.
    EXPECT_EQ(reopen().getIntegerForKey("generation", -1), 1);
    for (auto const& entry : std::filesystem::directory_iterator(tempDir()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("store.xml.tmp-")) << "left behind by the failed write";

    // A working flush is reported too, with no message.
    std::vector<std::pair<bool, std::string>> reports;
    UserDefault& again = reopen();
    again.setFlushObserver([&](bool ok, std::string const& message) { reports.emplace_back(ok, message); });
    again.setIntegerForKey("generation", 3);
    ASSERT_TRUE(again.flush());
    // One flush gives exactly one report, the same as for the failed flush in the child.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].first);
    EXPECT_EQ(reports[0].second, "");
}

TEST_F(UserDefaultTest, DefaultFileLivesInTheWritableDirectory)
{
    // No path is set in this test, so this is the place the store chooses by itself; the fixture
    // keeps it inside the temporary folder, as the last check shows.
    EXPECT_EQ(UserDefault::shared().getXMLFilePath(), engine::FileUtils::shared().getWritablePath() + "UserDefault.xml");
    UserDefault::shared().setIntegerForKey("k", 4);
    ASSERT_TRUE(UserDefault::shared().flush());
    EXPECT_TRUE(std::filesystem::exists(tempDir() / "UserDefault.xml"));
}

}
