#include "PromoFixture.h"

#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"
#include "promo/MyIconAdNode.h"
#include "promo/PromoServerSettings.h"
#include "engine/render/TextureCache.h"
#include "support/ForgedPng.h"

#include <gmock/gmock.h>

#include <sys/resource.h>

using promo_testing::PromoTestServer;
using testing::ElementsAre;

namespace {

// A promotion server that does its worst: bodies without end, redirects to another host, pictures
// that would take gigabytes. Whatever it does, memory and downloads stay bounded, the frames keep
// running, and nothing it sends is kept unless it passes its check.
class HostileServerTest : public promo_testing::PromoFixture {
protected:
    // The settings file the game had cached from an earlier run.
    std::string cacheGoodSettings()
    {
        std::string settings = plist("<key>root</key><array><dict><key>index</key><integer>0</integer>"
                                     "<key>func</key><string>cached</string><key>rate</key><integer>1</integer></dict></array>");
        writeFile(caches() / kSettingFile, settings);
        return settings;
    }

    // The most memory this process has held so far, in bytes.
    static size_t peakMemory()
    {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<size_t>(usage.ru_maxrss) * 1024;
    }

};

}

TEST_F(HostileServerTest, ABodyWithoutEndIsCutOffWhileTheFramesRunOn)
{
    struct Case {
        char const* name;
        PromoTestServer::Behaviour behaviour;
        engine::HttpLimits limits;
    };
    Case const cases[] = {
        // Bounded by time: the transfer is given up after its time-out.
        { "a trickle", PromoTestServer::Behaviour::Trickle, { .connectTimeoutSeconds = 1, .totalTimeoutSeconds = 3 } },
        // Bounded by size: the transfer is given up at the body limit.
        { "a flood", PromoTestServer::Behaviour::Endless,
            { .connectTimeoutSeconds = 1, .totalTimeoutSeconds = 30, .maxBodyBytes = 256 * 1024 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        PromoTestServer server;
        PromoServerSettings::SetBaseURL(server.baseURL());
        engine::HttpClient::shared().setLimits(c.limits);
        m_host.calls.clear();
        std::string cached = cacheGoodSettings();
        server.serve(kSettingPath, "", 200, c.behaviour);

        ads()->Init();
        runUntil([&] { return server.requestCount(kSettingPath) == 1; });
        if (c.behaviour == PromoTestServer::Behaviour::Trickle) {
            // One byte per frame: were a frame to wait for the body, the next byte would never be asked for.
            for (size_t sent = 1; sent <= 20; ++sent) {
                frame();
                server.allowTrickle(1);
                runUntil([&] { return server.bytesStreamed() >= sent; });
            }
            EXPECT_EQ(ads()->m_state, AdMediationManager::StateWaitSettingDownload);
            server.release();
        }
        runUntil([&] { return ads()->m_state == AdMediationManager::StateIdle; });

        EXPECT_EQ(readFile(caches() / kSettingFile), cached);
        EXPECT_THAT(ads()->m_adFuncs, ElementsAre("cached"));
        EXPECT_EQ(m_host.callsTo("SelectViewAd").size(), 1u);
        // The server saw the client hang up: nothing is left streaming into the game.
        runUntil([&] { return server.streamsEnded() == 1; });
        EXPECT_EQ(server.requests().size(), 1u) << "a failed download is not retried by itself";
    }
}

TEST_F(HostileServerTest, ARedirectToAnotherHostIsCheckedLikeAnyAnswer)
{
    useShortTimeouts();
    PromoTestServer other("127.0.0.2");
    std::string const cachedNewList = appList({ listed("8", "eight") });
    writeFile(appInfo() / kNewList, cachedNewList);
    cacheIcons("8");

    // The old list moves to the other host, which serves a good list: it is taken.
    m_server.serve(serverPath(kOldList), other.baseURL() + "lists/old.txt", 302, PromoTestServer::Behaviour::Redirect);
    other.serve("/lists/old.txt", appList({ listed("7", "seven") }));
    // The new list bounces between the two hosts for ever: the client stops at its redirect limit.
    m_server.serve(serverPath(kNewList), other.baseURL() + "bounce", 302, PromoTestServer::Behaviour::Redirect);
    other.serve("/bounce", m_server.baseURL() + "bounce", 302, PromoTestServer::Behaviour::Redirect);
    m_server.serve("/bounce", other.baseURL() + "bounce", 302, PromoTestServer::Behaviour::Redirect);
    // The icons move too: the HD one is another picture, the normal one is right.
    m_server.serve(serverPath("app_icon_7-hd.png"), other.baseURL() + "icons/7-hd.png", 301, PromoTestServer::Behaviour::Redirect);
    other.serve("/icons/7-hd.png", iconsOf("9").hd);
    m_server.serve(serverPath("app_icon_7.png"), other.baseURL() + "icons/7.png", 302, PromoTestServer::Behaviour::Redirect);
    other.serve("/icons/7.png", iconsOf("7").normal);

    refresh();

    EXPECT_EQ(readFile(appInfo() / kNewList), cachedNewList);
    std::vector<std::string> indexes;
    for (auto const& app : apps()->m_appInfos)
        indexes.push_back(app->m_index);
    EXPECT_THAT(indexes, ElementsAre("7", "8"));
    size_t const maxRedirects = static_cast<size_t>(engine::HttpClient::shared().limits().maxRedirects);
    EXPECT_LE(m_server.requestCount("/bounce") + other.requestCount("/bounce"), maxRedirects);
    EXPECT_EQ(other.requestCount("/icons/7-hd.png"), static_cast<size_t>(CAppInfoDownloadManager::kMaxIconRequests));
    EXPECT_FALSE(std::filesystem::exists(appInfo() / "hd" / "app_icon_7.png"));
    EXPECT_EQ(readFile(appInfo() / "app_icon_7.png"), iconsOf("7").normal);
}

TEST_F(HostileServerTest, APictureClaimingThirtyThousandSquarePixelsIsRefusedOnceAndTheRowGoesOn)
{
    std::vector<uint8_t> const forged = testing_support::forgedPng(30000, 30000);
    std::string const huge(forged.begin(), forged.end());
    ASSERT_LT(huge.size(), 100u);
    promo_testing::ListedApp app { "7", "seven", md5(huge), md5(huge), "1" };
    m_server.serve(serverPath(kOldList), appList({}));
    m_server.serve(serverPath(kNewList), appList({ app, listed("8", "eight") }));
    m_server.serve(serverPath("app_icon_7.png"), huge);
    m_server.serve(serverPath("app_icon_7-hd.png"), huge);
    m_server.serve(serverPath("app_icon_8.png"), iconsOf("8").normal);
    m_server.serve(serverPath("app_icon_8-hd.png"), iconsOf("8").hd);
    size_t const memoryBefore = peakMemory();

    // The picture matches the list's digest, so it is kept; what it claims is found out on loading.
    refresh();
    ASSERT_EQ(readFile(appInfo() / "app_icon_7.png"), huge);

    engine::TextureCache& textures = engine::TextureCache::shared();
    uint64_t const decodes = textures.decodeCount();
    engine::Ref<MyIconAdNode> row(MyIconAdNode::create({ 160, 32 }, 4, 0.87718f, 23, -1));
    for (int update = 0; update < 30; ++update) {
        row->UpdateIcon();
        frame();
    }
    ASSERT_EQ(row->m_icons.size(), 1u);
    EXPECT_EQ(row->m_icons[0]->m_appId, "eight");
    EXPECT_EQ(textures.decodeCount(), decodes + 2) << "each picture is read once, the refused one included";
    EXPECT_LT(peakMemory() - memoryBefore, size_t { 256 } << 20) << "the claimed size was allocated";
}
