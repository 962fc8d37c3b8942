/*
 * Drives the desktop's answers to the game's host calls. Each fixture test starts a DesktopHost,
 * which loads its strings and installs itself; the test then calls MyAPI as the game does and
 * looks at the returned text, at stderr or at the state the host keeps. Two tests go below MyAPI,
 * to HostCalls or to the host's transport. Once the host is destroyed, MyAPI falls back to its own
 * defaults. The address and control character filters are also checked directly.
 */
#include "DesktopHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/host/HostCalls.h"
#include "platform/MyAPI.h"
#include "storage/CSettings.h"
#include "engine/services/FileUtils.h"
#include "support/GameFixture.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using desktop::DesktopHost;

// The host as the program installs it, over the generated strings in the assets and the
// fixture's temporary data folder; the game's own MyAPI functions ask it.
class DesktopHostTest : public testing_support::GameFixture {
protected:
    // May be called again within a test: the assignment destroys the earlier host before the new
    // one loads its strings and installs itself. The ASSERT leaves only this function, so after a
    // failed load the calling test still runs on, with a host that is not installed.
    void start(DesktopHost::Settings settings)
    {
        m_host = std::make_unique<DesktopHost>(settings);
        ASSERT_TRUE(m_host->loadStrings(ESCAPE_ASSET_DIR));
        m_host->install();
    }

    // Tests may reset it early to see what the game gets without a host.
    std::unique_ptr<DesktopHost> m_host;
};

TEST_F(DesktopHostTest, LooksTextsUpInTheShippedStringsByLanguage)
{
    struct Case {
        int desktopLanguage;
        char const* key;
        int index;
        char const* expected;
    };
    // Index -1 asks for the desktop's own language, while 0 and 1 name Japanese and English
    // whatever the desktop uses. So langCode with index 0 answers "0" on an English desktop.
    Case const cases[] = {
        { 0, "langCode", -1, "0" },
        { 1, "langCode", -1, "1" },
        { 1, "langCode", 0, "0" },
        { 0, "langCode", 1, "1" },
        { 1, "AdMediationFileName", -1, "ad_mediation_en.plist" },
        // Escapes are decoded: the how-to text breaks its lines.
        { 1, "HowToText3", 1, "The left and right buttons below\nturn you to another wall.\nWhen you look closer at a spot,\nthe middle button steps back." },
        // Unknown keys and languages answer null, so the caller keeps its own text.
        { 1, "NoSuchKey", -1, "kept" },
        { 1, "langCode", 2, "kept" },
        { 1, "langCode", -2, "kept" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.index) + " on a desktop in " + std::to_string(c.desktopLanguage));
        start({ .language = c.desktopLanguage });
        // GetString leaves out alone when the host has no answer, so "kept" coming back means that
        // null was returned.
        std::string out = "kept";
        MyAPI::GetString(c.key, out, c.index);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(MyAPI::IsLangJapanese(), c.desktopLanguage == 0);
    }
    std::string url;
    MyAPI::GetAppURL(url);
    EXPECT_EQ(url, "https://play.google.com/store/apps/details?id=jp.co.kestrowe.dotroomescape");
}

TEST_F(DesktopHostTest, CachesLiveInTheFolderGivenOrTheDataFolderAndAreMadeOnDemand)
{
    // Two levels that do not exist yet, so the answer must come with the whole path made.
    std::string given = (tempDir() / "xdg-cache" / "escape-room").string();
    start({ .cachesPath = given });
    std::string answer;
    MyAPI::GetCachesPath(answer);
    EXPECT_EQ(answer, given);
    EXPECT_TRUE(std::filesystem::is_directory(given));

    start({});
    std::string out;
    MyAPI::GetCachesPath(out);
    EXPECT_EQ(std::filesystem::path(out), tempDir() / "caches");
    EXPECT_TRUE(std::filesystem::is_directory(out));

    // A data folder where no folder can be made gives no caches path: the caller keeps its own.
    std::filesystem::path blocked = tempDir() / "blocked";
    std::ofstream(blocked) << "a file, not a folder";
    // Set after the host was started, and the next answer still changes: the data folder is looked
    // up at the call and not remembered from the start. A folder below a plain file cannot be
    // made, so the call fails here.
    engine::FileUtils::shared().setWritablePath((blocked / "data").string());
    out = "kept";
    MyAPI::GetCachesPath(out);
    EXPECT_EQ(out, "kept");
}

TEST_F(DesktopHostTest, OpensOnlyPlainWebAddresses)
{
    struct Case {
        char const* url;
        bool accepted;
    };
    Case const cases[] = {
        { "https://example.com/apps?id=a.b&lang=en#top", true },
        { "http://127.0.0.1:8000/policy-en.html", true },
        { "https://example.com/%E3%81%82", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "--help", false },
        { "HTTP://example.com/", false },
        { "ftp://example.com/", false },
        { "https://", false },
        { "https:///etc/passwd", false },
        { " https://example.com/", false },
        { "https://example.com/a b", false },
        { "https://example.com/\n--new-window", false },
        { "https://example.com/\x1b[2J", false },
        { "https://example.com/`id`", false },
        { "https://example.com/\"x\"", false },
        { "https://example.com/<x>", false },
        { "https://example.com/\xe3\x81\x82", false },
    };
    for (Case const& c : cases)
        EXPECT_EQ(desktop::isWebAddress(c.url), c.accepted) << c.url;

    // Headless, the page goes to stderr as one line; anything else is refused without echoing it.
    start({ .headless = true });
    testing::internal::CaptureStderr();
    MyAPI::OpenURLPopup("https://example.com/page");
    MyAPI::OpenURLPopup("file:///etc/passwd");
    std::string err = testing::internal::GetCapturedStderr();
    // The refusal is a fixed line without the address, so text from a refused address does not
    // reach the terminal.
    EXPECT_EQ(err, "escape-room: open this page in a browser: https://example.com/page\n"
                   "escape-room: not opening an address that is not a plain http(s) page\n");
}

TEST_F(DesktopHostTest, WithAWindowStartsTheOpenerWithTheAddressAsItsOnlyArgument)
{
    // A stand-in opener on the search path records what it was given.
    std::filesystem::path bin = tempDir() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::path record = tempDir() / "opened.txt";
    // The script writes the count of its arguments and the first of them to a .part file, then
    // renames it. The wait below looks only for the final name, so it cannot read a half-written
    // record. /bin/mv has its full path because the search path will hold nothing but this folder.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record.string() << ".part\"\n"
                                    << "/bin/mv \"" << record.string() << ".part\" \"" << record.string() << "\"\n";
    // Without the execute permission the script could not be started as a program.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    char const* oldPath = std::getenv("PATH");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    std::string const savedPath = oldPath ? oldPath : "";
    // Replaces the whole search path, so a real xdg-open on the machine cannot be found, neither
    // now nor after the script is removed.
    setenv("PATH", bin.c_str(), 1);

    start({ .headless = false });
    testing::internal::CaptureStderr();
    // The $(id) and the semicolon would mean something to a shell. They must arrive unchanged, as
    // part of one argument.
    MyAPI::OpenURLPopup("https://example.com/a?b=1&c=$(id);x");
    // The opener is a process of its own, so its record may come later than the call returns. 500
    // waits of 10 ms allow it at least five seconds.
    for (int wait = 0; wait < 500 && !std::filesystem::exists(record); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string opened((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(opened, "1\nhttps://example.com/a?b=1&c=$(id);x\n");

    // Without an opener the page is named on stderr instead.
    std::filesystem::remove(bin / "xdg-open");
    MyAPI::OpenURLPopup("https://example.com/b");
    setenv("PATH", savedPath.c_str(), 1);
    // The capture spans both calls, so this also proves that the first one, which found its
    // opener, printed nothing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "escape-room: open this page in a browser: https://example.com/b\n");
}

TEST_F(DesktopHostTest, AnswersTheOtherHostMethods)
{
    start({ .online = false });
    EXPECT_FALSE(MyAPI::IsInternetConnection());
    // The fallback of a missing method is "installed"; the desktop answers that nothing is.
    EXPECT_FALSE(MyAPI::IsInstalledApp("other"));
    // Four different numbers, so that a swapped pair would show.
    MyAPI::SetGLViewPoint(1, 2, 641, 962);
    EXPECT_EQ(m_host->viewPoint(), (std::array<int, 4> { 1, 2, 641, 962 }));
    // Headless there is no one to ask, so the game goes on.
    MyAPI::ShowQuitMessageBox();
    EXPECT_FALSE(m_host->quitAsked());
    EXPECT_FALSE(m_host->quitChosen());

    testing::internal::CaptureStderr();
    // The line break comes out as a space, which keeps the shared text on one line of stderr.
    MyAPI::SendShareText("Escaped!\nTry it: https://example.com/", nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "escape-room: shared: Escaped! Try it: https://example.com/\n");

    // Gone with the host: every call takes its fallback again, also through the table a game
    // host may still hold.
    std::shared_ptr<engine::HostTransport> kept = m_host->transport();
    m_host.reset();
    // The host had answered false, so true can only be the fallback.
    EXPECT_TRUE(MyAPI::IsInternetConnection());
    EXPECT_FALSE(kept->call("jp/co/kestrowe/commonlib/ActivityBase", "IsInternetConnection", "()Z", {}).found);
}

TEST_F(DesktopHostTest, TheAdRequestsAreKeptForThePlaceholders)
{
    start({});
    // Calls by class, method and Java signature, with the arguments typed to match: (I)V takes one
    // int32_t, and (Ljava/lang/String;)V one optional string. It fails the test if the host does
    // not know the method.
    auto call = [](char const* method, char const* signature, std::vector<engine::HostArgument> arguments = {}) {
        EXPECT_TRUE(engine::HostCalls::shared().call("jp/co/kestrowe/commonlib/AdActivity", method, signature, arguments).found) << method;
    };
    EXPECT_FALSE(m_host->adRequests().bannerShown);
    call("SelectViewAd", "(Ljava/lang/String;)V", { std::optional<std::string>("performEventAdMob") });
    call("showAdBanner", "()V");
    EXPECT_EQ(m_host->adRequests().network, "performEventAdMob");
    EXPECT_TRUE(m_host->adRequests().bannerShown);
    call("ShowPopupAdView", "(I)V", { int32_t { 2 } });
    EXPECT_EQ(m_host->adRequests().popupType, 2);
    call("hideAdBanner", "()V");
    EXPECT_FALSE(m_host->adRequests().bannerShown);
    // The host's side closes the popup; an empty popupType means that none is open.
    m_host->dismissPopupAd();
    EXPECT_EQ(m_host->adRequests().popupType, std::nullopt);
    // A network name with control characters cannot reach the picture as anything but spaces.
    call("SelectViewAd", "(Ljava/lang/String;)V", { std::optional<std::string>("a\x1b[2Jb") });
    EXPECT_EQ(m_host->adRequests().network, "a [2Jb");
}

TEST_F(DesktopHostTest, TheQuitQuestionIsAskedInTheGamesCurrentLanguage)
{
    // Needs a window: headless, the question is not kept for an answer.
    start({ .language = 1, .headless = false });
    MyAPI::ShowQuitMessageBox();
    ASSERT_TRUE(m_host->quitAsked());
    // gameText follows the game's setting at each call and not the language the host was started
    // with, so the same key changes its text below.
    CSettings::sharedSettings()->m_language = 1;
    EXPECT_EQ(m_host->gameText("QuitQuestion"), "Quit the game?");
    // The player switched to Japanese in the options after the start.
    CSettings::sharedSettings()->m_language = 0;
    EXPECT_EQ(m_host->gameText("QuitQuestion"), "ゲームを終了しますか？");
    EXPECT_EQ(m_host->gameText("QuitYes"), "はい");

    // Either answer is final for the question asked: "no" only clears it, and it takes a new
    // request before "yes" can set quitChosen.
    m_host->answerQuit(false);
    EXPECT_FALSE(m_host->quitAsked());
    EXPECT_FALSE(m_host->quitChosen());
    MyAPI::ShowQuitMessageBox();
    m_host->answerQuit(true);
    EXPECT_TRUE(m_host->quitChosen());
}

TEST(DesktopHostText, SharedTextsLoseTheirControlCharacters)
{
    // Each control character becomes one space, with no merging: \r and \x1b leave two spaces
    // before [31m, and \x7f and \t two before ok. Printable remains of an escape sequence stay.
    EXPECT_EQ(desktop::withoutControlCharacters("Escaped!\nrm -rf ~\r\x1b[31m\x7f\tok"), "Escaped! rm -rf ~  [31m  ok");
    // Multi-byte UTF-8 is left whole.
    EXPECT_EQ(desktop::withoutControlCharacters("脱出成功！"), "脱出成功！");
}

TEST_F(DesktopHostTest, AsynchronousEffectsPlayOnTheEngineOnce)
{
    auto audio = std::make_shared<engine::RecordingAudioBackend>();
    // The recording backend goes in before the effects are requested, so they are noted instead of
    // played.
    engine::AudioEngine::shared().setBackend(audio);
    testing_support::TestApplication application;
    start({});

    MyAPI::PlayEffectAsync("se03", true);
    MyAPI::PlayEffectAsync("se07", false);

    using Kind = engine::RecordingAudioBackend::Kind;
    // An exact list: each effect once, in the order asked, with .ogg added to its name. Being an
    // ASSERT, it also guards the two indexes below.
    ASSERT_EQ(audio->fileNames(Kind::PlayEffect), (std::vector<std::string> { "se03.ogg", "se07.ogg" }));
    EXPECT_TRUE(audio->calls[0].loop);
    EXPECT_FALSE(audio->calls[1].loop);
}

}
