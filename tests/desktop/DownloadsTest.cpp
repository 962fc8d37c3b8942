/*
 * Runs the desktop app headless against a local web server and checks which downloaded files end
 * up in its caches folder. PromoSite serves the sample site from a thread of its own, play writes
 * a short script, runs the app with it and gathers exit status, state and terminal text, and
 * expectServedFilesUsed compares the caches with the served folder. The server has to be bound
 * before play, because its URL goes into the app's options. The temporary folder made in SetUp
 * holds the script, the state, the certificates and the data folders.
 */
#include "DesktopApp.h"

#include "support/tls/TestCertificates.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string and no error, so expectServedFilesUsed pairs
// its comparisons with a check that the file exists.
std::string readFile(fs::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The sample promotion site on the loopback interface, over http or, with certificates, https,
// until the end of the test.
class PromoSite {
public:
    explicit PromoSite(std::optional<testing_support::TestCertificates> const& certificates = std::nullopt)
    {
        if (certificates)
            m_server = std::make_unique<httplib::SSLServer>(certificates->certificateFile.c_str(), certificates->keyFile.c_str());
        else
            m_server = std::make_unique<httplib::Server>();
        // One request a connection, so that stopping never waits for an idle one to time out.
        m_server->set_keep_alive_max_count(1);
        m_server->set_mount_point("/", ESCAPE_PROMO_SITE_DIR);
        // Binding before the thread starts makes the port known when the URL is built. A failed
        // bind gives a negative port, which valid() reports as false.
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_serving = std::thread([this] { m_server->listen_after_bind(); });
        m_url = std::string(certificates ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + "/";
    }
    ~PromoSite()
    {
        // listen_after_bind returns only once the server is stopped, so join would wait forever if
        // it came first. Without the join, destroying the running thread would end the process.
        m_server->stop();
        m_serving.join();
    }
    bool valid() const { return m_server->is_valid() && m_port > 0; }
    std::string const& url() const { return m_url; }

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_serving;
    int m_port { 0 };
    std::string m_url;
};

class DownloadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "escape-downloads-XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in the string itself, so pattern holds
        // the real folder only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The relative-folder test makes m_dir the current folder of the whole process, so the old
        // one is restored before m_dir is deleted. Errors land in ignored and throw nothing.
        fs::current_path(m_startFolder, ignored);
        fs::remove_all(m_dir, ignored);
    }

    // Plays a few seconds of the title online, headless, and gives the state and what the run
    // wrote on the terminal.
    struct Run {
        int status;
        nlohmann::json state;
        std::string terminal;
    };
    Run play(std::string const& server, std::string const& dataDir, std::string const& caFile = {})
    {
        fs::path const statePath = m_dir / "state.json";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the app reads it.
        std::ofstream(m_dir / "title.txt") << "wait 3\nstate " << statePath.string() << "\n";
        desktop::CommandLine options;
        options.headless = true;
        options.scriptPath = (m_dir / "title.txt").string();
        options.dataDir = dataDir;
        options.assetsDir = ESCAPE_ASSET_DIR;
        options.language = 1;
        options.seed = 3;
        options.promoServer = server;
        options.caFile = caFile;
        testing::internal::CaptureStderr();
        int const status = desktop::DesktopApp(options).run();
        std::string const terminal = testing::internal::GetCapturedStderr();
        // With exceptions off, a missing or broken state file becomes a discarded value, so the
        // caller still gets to its status check and can print the terminal text.
        return { status, nlohmann::json::parse(readFile(statePath), nullptr, false), terminal };
    }

    // The run took the site's ad settings and app lists and kept every icon as served.
    static void expectServedFilesUsed(Run const& run, fs::path const& caches)
    {
        fs::path const site = fs::path(ESCAPE_PROMO_SITE_DIR) / "quandrel";
        EXPECT_TRUE(fs::exists(caches / "ad_mediation_en.plist"));
        EXPECT_EQ(readFile(caches / "ad_mediation_en.plist"), readFile(site / "ad_info" / "ad_mediation_en.plist"));
        int icons = 0;
        for (fs::directory_entry const& served : fs::directory_iterator(site / "app_info")) {
            std::string name = served.path().filename().string();
            if (served.path().extension() != ".png")
                continue;
            // The large icons are kept under the small ones' names in a folder of their own.
            size_t const large = name.find("-hd.png");
            // For "map-hd.png" the suffix starts at 3 and its 7 characters become ".png", so the
            // copy is expected at app_info/hd/map.png, while "map.png" is expected directly in
            // app_info.
            if (large != std::string::npos)
                name.replace(large, 7, ".png");
            fs::path const kept = caches / "app_info" / (large != std::string::npos ? "hd" : "") / name;
            EXPECT_TRUE(fs::exists(kept)) << kept;
            EXPECT_TRUE(readFile(kept) == readFile(served.path())) << kept;
            ++icons;
        }
        // Without this, a site folder with no icons would pass the loop unchecked.
        EXPECT_GT(icons, 0);
        // The game asked about the apps of the served lists, which only a downloaded list names.
        bool askedAboutApps = false;
        for (nlohmann::json const& call : run.state["host_calls"])
            askedAboutApps = askedAboutApps || call["method"] == "IsInstalledApp";
        EXPECT_TRUE(askedAboutApps);
    }

    fs::path m_dir;
    fs::path m_startFolder { fs::current_path() };
};

TEST_F(DownloadsTest, APrivateAuthorityIsTrustedOnlyThroughTheCaFileAndEveryRefusalIsSaidOnce)
{
    std::optional<testing_support::TestCertificates> certificates = testing_support::makeTestCertificates(m_dir);
    ASSERT_TRUE(certificates);
    PromoSite site(certificates);
    ASSERT_TRUE(site.valid());

    // No CA file is given here, yet the run must still end with status 0. Each run has its own
    // data folder, so the second can't find files left by the first.
    Run const refused = play(site.url(), (m_dir / "refused").string());
    ASSERT_EQ(refused.status, 0) << refused.terminal;
    std::string const settingsLine = "HttpClient: GET " + site.url() + "quandrel/ad_info/ad_mediation_en.plist failed: certificate not trusted";
    // Were the line missing, first would be npos and first + 1 would wrap to 0, so the second
    // search stays valid and only the first expectation fails.
    size_t const first = refused.terminal.find(settingsLine);
    EXPECT_NE(first, std::string::npos) << refused.terminal;
    // Retried by the game, and still said once.
    EXPECT_EQ(refused.terminal.find(settingsLine, first + 1), std::string::npos) << refused.terminal;
    EXPECT_FALSE(fs::exists(m_dir / "refused" / "caches" / "ad_mediation_en.plist"));

    Run const trusted = play(site.url(), (m_dir / "trusted").string(), certificates->caFile);
    ASSERT_EQ(trusted.status, 0) << trusted.terminal;
    EXPECT_EQ(trusted.terminal.find("failed"), std::string::npos) << trusted.terminal;
    expectServedFilesUsed(trusted, m_dir / "trusted" / "caches");
}

TEST_F(DownloadsTest, ARelativeDataFolderKeepsAndUsesWhatWasDownloaded)
{
    PromoSite site;
    ASSERT_TRUE(site.valid());
    // The data folder below is resolved against the current folder, so this has to come before
    // play.
    fs::current_path(m_dir);
    Run const run = play(site.url(), "relative/data");
    ASSERT_EQ(run.status, 0) << run.terminal;
    EXPECT_EQ(run.terminal.find("failed"), std::string::npos) << run.terminal;
    expectServedFilesUsed(run, m_dir / "relative" / "data" / "caches");
}

}
