#include "support/HeadlessFixture.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

#include <climits>
#include <csignal>
#include <fstream>
#include <optional>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::UserDefault;

namespace {

class UserDefaultTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        UserDefault::shared().reset();
        m_path = (tempDir() / "store.xml").string();
    }
    void TearDown() override
    {
        UserDefault::shared().reset();
        HeadlessFixture::TearDown();
    }

    // A fresh store reading the file, as the next start of the program would.
    UserDefault& reopen()
    {
        UserDefault::shared().reset();
        UserDefault::shared().setXMLFilePath(m_path);
        return UserDefault::shared();
    }

    void writeFile(std::string const& content)
    {
        std::ofstream(m_path, std::ios::binary) << content;
    }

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
    IntCase const ints[] = { { "zero", 0 }, { "minusOne", -1 }, { "min", INT_MIN }, { "max", INT_MAX } };
    TextCase const texts[] = {
        { "empty", "" },
        { "markup", "<a href=\"x\">&amp; 'q'</a>" },
        { "spaces", "  padded  " },
        { "lines", "one\ntwo\n" },
        { "utf8", "\xE3\x81\x82\xE3\x81\x84" },
        { "key with spaces & <marks>", "value" },
    };

    UserDefault& store = reopen();
    for (auto const& c : ints)
        store.setIntegerForKey(c.key, c.value);
    for (auto const& c : texts)
        store.setStringForKey(c.key, c.value);
    store.setIntegerForKey("deleted", 7);
    store.deleteValueForKey("deleted");
    ASSERT_TRUE(store.flush());

    UserDefault& again = reopen();
    for (auto const& c : ints)
        EXPECT_EQ(again.getIntegerForKey(c.key, 12345), c.value) << c.key;
    for (auto const& c : texts)
        EXPECT_EQ(again.getStringForKey(c.key, "default"), c.value) << c.key;
    EXPECT_EQ(again.getIntegerForKey("deleted", 99), 99);
    EXPECT_EQ(again.getStringForKey("never", "fallback"), "fallback");
}

TEST_F(UserDefaultTest, NonNumericTextReadsAsTheIntegerDefault)
{
    UserDefault& store = reopen();
    char const* texts[] = { "", "12abc", "abc", " 5", "99999999999" };
    for (char const* text : texts) {
        store.setStringForKey("value", text);
        EXPECT_EQ(store.getIntegerForKey("value", -8), -8) << '"' << text << '"';
    }
    store.setStringForKey("value", "-42");
    EXPECT_EQ(store.getIntegerForKey("value", -8), -42);
}

TEST_F(UserDefaultTest, UnreadableFilesReadAsAnEmptyStoreThatCanBeWrittenAgain)
{
    UserDefault& writer = reopen();
    writer.setIntegerForKey("a", 1);
    writer.setStringForKey("b", "text");
    ASSERT_TRUE(writer.flush());
    std::string valid = engine::FileUtils::shared().getStringFromFile(m_path);
    ASSERT_FALSE(valid.empty());

    struct Case {
        char const* name;
        std::optional<std::string> content; // none: no file at all
    };
    Case const cases[] = {
        { "missing", std::nullopt },
        { "empty", std::string() },
        { "truncated", valid.substr(0, valid.size() / 2) },
        { "garbage", std::string("\x89PNG\r\n\x1a\n\0\xff\xfe<<&&", 16) },
        { "other document", "<?xml version=\"1.0\"?><plist><entry key=\"a\">5</entry></plist>" },
    };
    for (auto const& c : cases) {
        std::filesystem::remove(m_path);
        if (c.content)
            writeFile(*c.content);
        UserDefault& store = reopen();
        EXPECT_EQ(store.getIntegerForKey("a", -1), -1) << c.name;
        EXPECT_EQ(store.getStringForKey("b", "none"), "none") << c.name;

        store.setIntegerForKey("c", 3);
        ASSERT_TRUE(store.flush()) << c.name;
        EXPECT_EQ(reopen().getIntegerForKey("c", -1), 3) << c.name;
    }
}

TEST_F(UserDefaultTest, WriterKilledBeforeTheRenameLeavesTheOldContent)
{
    UserDefault& store = reopen();
    store.setIntegerForKey("generation", 1);
    ASSERT_TRUE(store.flush());

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault& doomed = UserDefault::shared();
        doomed.setIntegerForKey("generation", 2);
        doomed.setBeforeReplaceHook([](std::string const&) { ::raise(SIGKILL); });
        doomed.flush();
        ::_exit(0); // only reached if the hook did not run
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_EQ(reopen().getIntegerForKey("generation", -1), 1);
}

TEST_F(UserDefaultTest, FlushHandsTheHookASyncedCopyOfTheNewContent)
{
    UserDefault& store = reopen();
    store.setStringForKey("k", "new");
    std::string seen;
    store.setBeforeReplaceHook([&](std::string const& temporaryPath) {
        seen = engine::FileUtils::shared().getStringFromFile(temporaryPath);
        EXPECT_FALSE(std::filesystem::exists(m_path));
    });
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(seen, engine::FileUtils::shared().getStringFromFile(m_path));
}

TEST_F(UserDefaultTest, FailedFlushesReportFalseAndLeaveNoTemporaryFile)
{
    // A folder that does not exist: the temporary file cannot be made.
    UserDefault& store = UserDefault::shared();
    store.setXMLFilePath((tempDir() / "absent" / "store.xml").string());
    store.setIntegerForKey("k", 1);
    EXPECT_FALSE(store.flush());

    // The temporary file vanishes before the rename.
    store.setXMLFilePath(m_path);
    store.setIntegerForKey("k", 1);
    store.setBeforeReplaceHook([](std::string const& temporaryPath) { std::filesystem::remove(temporaryPath); });
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(std::filesystem::exists(m_path));
    EXPECT_TRUE(std::filesystem::is_empty(tempDir()));
}

TEST_F(UserDefaultTest, EveryFlushIsReportedToTheObserverAndFailuresToTheLog)
{
    UserDefault& store = reopen();
    store.setIntegerForKey("generation", 1);
    ASSERT_TRUE(store.flush());

    // A file-size limit makes the write itself fail, even for root; the child reports through a pipe.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        std::vector<std::string> logged;
        engine::setLogSink([&](std::string const& line) { logged.push_back(line); });
        std::vector<std::pair<bool, std::string>> reports;
        UserDefault& limited = UserDefault::shared();
        limited.setFlushObserver([&](bool ok, std::string const& message) { reports.emplace_back(ok, message); });
        limited.setStringForKey("padding", std::string(4096, 'x'));
        limited.setIntegerForKey("generation", 2);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit { 512, 512 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        bool flushed = limited.flush();
        std::string answer = std::string(flushed ? "flushed" : "refused") + "|" + std::to_string(reports.size()) + "|"
            + (reports.empty() ? "" : (reports[0].first ? "ok" : "failed")) + "|" + (reports.empty() ? "" : reports[0].second)
            + "|" + (logged.empty() ? "" : logged[0]);
        [[maybe_unused]] ssize_t sent = ::write(channel[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    EXPECT_THAT(answer, testing::StartsWith("refused|1|failed|cannot write "));
    EXPECT_THAT(answer, testing::HasSubstr("File too large|UserDefault: cannot write "));
    EXPECT_EQ(reopen().getIntegerForKey("generation", -1), 1);
    for (auto const& entry : std::filesystem::directory_iterator(tempDir()))
        EXPECT_EQ(entry.path().filename(), "store.xml") << "left behind by the failed write";

    // A working flush is reported too, with no message.
    std::vector<std::pair<bool, std::string>> reports;
    UserDefault& again = reopen();
    again.setFlushObserver([&](bool ok, std::string const& message) { reports.emplace_back(ok, message); });
    again.setIntegerForKey("generation", 3);
    ASSERT_TRUE(again.flush());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].first);
    EXPECT_EQ(reports[0].second, "");
}

TEST_F(UserDefaultTest, DefaultFileLivesInTheWritableDirectory)
{
    EXPECT_EQ(UserDefault::shared().getXMLFilePath(), engine::FileUtils::shared().getWritablePath() + "UserDefault.xml");
    UserDefault::shared().setIntegerForKey("k", 4);
    ASSERT_TRUE(UserDefault::shared().flush());
    EXPECT_TRUE(std::filesystem::exists(tempDir() / "UserDefault.xml"));
}

}
