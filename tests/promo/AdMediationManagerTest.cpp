/*
 * Drives the ad mediation manager through loading, selecting and rotating, and checks what it
 * takes from its settings file. Settings reach it from the cached copy, mostly through
 * startOffline, or by download from the test server; frames then move its state on until it is
 * idle or waiting. Results are read from the manager's lists and position and from the
 * SelectViewAd calls recorded by the host double. That record grows across loads, so a test that
 * wants only later selections clears it first.
 */
#include "PromoFixture.h"

#include "promo/AdMediationManager.h"
#include "promo/PromoRandom.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

using promo_testing::PromoTestServer;
using testing::ElementsAre;
using testing_support::describe;

namespace {

// A value of the settings file; everything is read as text, so strings serve for every type.
std::string value(char const* key, std::string const& text)
{
    // The text goes in unescaped, so it must hold no XML markup of its own.
    return "<key>" + std::string(key) + "</key><string>" + text + "</string>";
}

std::string network(std::string const& fields)
{
    return "<dict>" + fields + "</dict>";
}

// The networks keep the order given here, which matters: draw weights follow file order, while the
// list of funcs follows the index.
std::string root(std::string const& networks)
{
    return "<key>root</key><array>" + networks + "</array>";
}

class AdMediationManagerTest : public promo_testing::PromoFixture {
protected:
    void cacheSettings(std::string const& entries) { writeFile(caches() / kSettingFile, plist(entries)); }

    // Start-up with the file already cached and the device offline: Init twice, as the
    // application does, then frames until the first network is selected (or selection waits).
    void startOffline(std::string const& entries)
    {
        // Must be written before Init, since the offline load has only the cached file to read.
        cacheSettings(entries);
        m_host.online = false;
        ads()->Init();
        ads()->Init();
        // Waiting counts as an end too: with nothing to select, or with a single network after a
        // wrap, the manager stays in its select state and would not become idle soon.
        runUntil([&] { return ads()->m_state == AdMediationManager::StateIdle || ads()->m_selectWait > 0; });
        // Only the start-up load is meant to run offline. A test that loads from the cache again
        // switches this off itself.
        m_host.online = true;
    }

    // Names come in call order and cover the time since the host's calls were last cleared. A
    // recorded call without an argument makes at() throw rather than pass unnoticed.
    std::vector<std::string> selected() const
    {
        std::vector<std::string> names;
        for (auto const& call : m_host.callsTo("SelectViewAd"))
            names.push_back(describe(call.arguments.at(0)));
        return names;
    }
};

}

TEST_F(AdMediationManagerTest, NetworksComeFromEnabledEntriesInIndexOrderWithTheirWeights)
{
    struct Case {
        char const* name;
        std::string networks;
        // Must not be empty in a case, since the loop takes its front as the network expected to
        // be selected.
        std::vector<std::string> funcs;
        // Each entry adds its number as many times as its rate, in file order. The number is the
        // index less the disabled entries met before it, not the place in funcs. In the first case
        // A has index 1, less one disabled, so 0 twice, and B has 2 less 1, so 1 once: { 0, 0, 1
        // }. Index gaps are kept, so indexes 5 and 2 give { 5, 2 } although the sorted funcs have
        // places 0 and 1.
        std::vector<int> rotation;
    };
    Case const cases[] = {
        { "a disabled entry shifts the later positions",
            network(value("index", "0") + "<key>enable</key><false/>" + value("func", "X") + value("rate", "5"))
                + network(value("index", "1") + value("rate", "2") + value("func", "A"))
                + network(value("index", "2") + value("rate", "1") + value("func", "B")),
            { "A", "B" }, { 0, 0, 1 } },
        { "the same index twice: the first func, both weights",
            network(value("index", "0") + value("func", "A") + value("rate", "1"))
                + network(value("index", "0") + value("func", "B") + value("rate", "2")),
            { "A" }, { 0, 0, 0 } },
        { "an empty root keeps the default, listed once for each Init call", "", { "performEventAdMob", "performEventAdMob" },
            {} },
        { "no func makes no network, no rate and rates below 1 add no weight",
            network(value("index", "0") + value("func", "A"))
                + network(value("index", "1") + "<key>rate</key><integer>3</integer>")
                + network(value("index", "2") + value("func", "C") + value("rate", "0"))
                + network(value("index", "3") + value("func", "D") + value("rate", "-2"))
                + network(value("func", "no index") + value("rate", "4")),
            { "A", "C", "D" }, { 1, 1, 1 } },
        { "funcs follow ascending index whatever the file order",
            network(value("index", "5") + value("func", "E") + value("rate", "1"))
                + network(value("index", "2") + value("func", "B") + value("rate", "1")),
            { "B", "E" }, { 5, 2 } },
        { "only an empty, \"0\" or \"false\" enable disables",
            network(value("index", "0") + value("enable", "0")) + network(value("index", "1") + value("enable", ""))
                + network(value("index", "2") + value("enable", "yes") + value("func", "A") + value("rate", "1"))
                + network(value("index", "3") + "<key>enable</key><true/>" + value("func", "B") + value("rate", "1")),
            { "A", "B" }, { 0, 1 } },
        { "an enable without text is empty, so false, and still counted",
            network(value("index", "0") + "<key>enable</key><string><b/></string>" + value("func", "X") + value("rate", "1"))
                + network(value("index", "1") + value("func", "A") + value("rate", "1")),
            { "A" }, { 0 } },
        { "an index is its leading decimal number", network(value("index", " 1x") + value("func", "A") + value("rate", "2abc")),
            { "A" }, { 1, 1 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        // Leaves only this case's selection in the record.
        m_host.calls.clear();
        startOffline(root(c.networks));
        EXPECT_EQ(ads()->m_adFuncs, c.funcs);
        EXPECT_EQ(ads()->m_rotation, c.rotation);
        // Without random rotation the first network is the one selected.
        EXPECT_THAT(selected(), ElementsAre(c.funcs.front()));
    }
}

TEST_F(AdMediationManagerTest, DownloadCachesTheBodyAndSelectsTheFirstNetwork)
{
    std::string body = plist(root(network(value("index", "0") + value("func", "A") + value("rate", "1"))
        + network(value("index", "1") + value("func", "B") + value("rate", "1"))));
    m_server.serve(kSettingPath, body);

    ads()->Init();
    runUntil([&] { return ads()->m_state == AdMediationManager::StateIdle; });

    // One Init makes one request, and the file written to the cache is the body byte for byte.
    EXPECT_THAT(m_server.requests(), ElementsAre(kSettingPath));
    EXPECT_EQ(readFile(caches() / kSettingFile), body);
    EXPECT_THAT(ads()->m_adFuncs, ElementsAre("A", "B"));
    EXPECT_THAT(selected(), ElementsAre("A"));
}

TEST_F(AdMediationManagerTest, RotationDuringTheDownloadOnlyAdvancesThePosition)
{
    // The server holds this answer back until release(), which keeps the manager in its download
    // state for as long as the test needs.
    m_server.serve(kSettingPath,
        plist(root(network(value("index", "0") + value("func", "A") + value("rate", "1"))
            + network(value("index", "1") + value("func", "B") + value("rate", "1")))),
        200, PromoTestServer::Behaviour::Hang);
    ads()->Init();
    // Once the request has arrived, the rotation is sure to fall within the download.
    runUntil([&] { return m_server.requestCount(kSettingPath) == 1; });

    ads()->RotateAd();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(ads()->m_state, AdMediationManager::StateWaitSettingDownload);
    EXPECT_EQ(ads()->m_currentAd, 1);
    EXPECT_TRUE(selected().empty());

    m_server.release();
    runUntil([&] { return ads()->m_state == AdMediationManager::StateIdle; });
    // The position moved to 1 during the download is kept, so the first selection is B and not A.
    EXPECT_THAT(selected(), ElementsAre("B"));
}

TEST_F(AdMediationManagerTest, RotationPastTheLastNetworkWrapsToTheFirst)
{
    startOffline(root(network(value("index", "0") + value("func", "A") + value("rate", "1"))
        + network(value("index", "1") + value("func", "B") + value("rate", "1"))
        + network(value("index", "2") + value("func", "C") + value("rate", "1"))));
    // The last of three networks; the rotation steps to 3, one past the end.
    ads()->m_currentAd = 2;
    m_host.calls.clear();

    ads()->RotateAd();
    EXPECT_EQ(ads()->m_state, AdMediationManager::StateSelectAd);
    // Wrapping takes a frame of its own: this one only sets the position back to 0, and the next
    // one selects.
    frame();
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(ads()->m_currentAd, 0);
    frame();
    EXPECT_THAT(selected(), ElementsAre("A"));
    EXPECT_EQ(ads()->m_state, AdMediationManager::StateIdle);
}

TEST_F(AdMediationManagerTest, WithOneNetworkAWrapWaitsFiveSecondsBeforeSelecting)
{
    startOffline(root(network(value("index", "0") + value("func", "A") + value("rate", "1"))));
    m_host.calls.clear();

    ads()->RotateAd();
    // The sole network is at position 0, so rotating steps to 1 and wraps. Five seconds are about
    // 300 frames at 60 a second; checking at 290 and 310 leaves ten frames either side for
    // rounding and for the frame that wraps.
    for (int i = 0; i < 290; ++i)
        frame();
    EXPECT_TRUE(selected().empty());
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_THAT(selected(), ElementsAre("A"));
}

TEST_F(AdMediationManagerTest, AnEmptyNetworkListRetriesEveryFiveSeconds)
{
    // The state is set by hand without Init, so not even the default network is listed.
    ads()->m_state = AdMediationManager::StateSelectAd;
    frame();
    EXPECT_FLOAT_EQ(ads()->m_selectWait, 5);
    // 310 frames outlast the first wait of about 300. The wait has then started again at 5 and
    // lost some ten frames, about 0.17 s, so a value above 4.5 shows the restart.
    for (int i = 0; i < 310; ++i)
        frame();
    EXPECT_EQ(ads()->m_state, AdMediationManager::StateSelectAd);
    EXPECT_GT(ads()->m_selectWait, 4.5f);
    EXPECT_TRUE(selected().empty());
}

TEST_F(AdMediationManagerTest, RandomRotationDrawsOnlyWeightedPositionsAndAlwaysSelects)
{
    startOffline(root(network(value("index", "0") + value("func", "A") + value("rate", "1"))
                     + network(value("index", "1") + value("func", "B") + value("rate", "3")))
        + value("enableRotateAdRandom", "1"));
    ASSERT_TRUE(ads()->m_rotateRandom);

    // A fixed seed makes the draws repeatable. The list is { 0, 1, 1, 1 }, so position 0 has one
    // chance in four, and 200 draws are ample for both positions to turn up.
    engine::seedRandom(7);
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        // Put back to a state other than selecting, so that the check below proves the draw itself
        // sets it.
        ads()->m_state = AdMediationManager::StateWaitSettingDownload;
        ads()->RotateAdRandom(true);
        EXPECT_EQ(ads()->m_state, AdMediationManager::StateSelectAd);
        drawn.insert(ads()->m_currentAd);
    }
    EXPECT_THAT(drawn, ElementsAre(0, 1));

    // Without `select` the draw happens but the state is left alone.
    ads()->m_state = AdMediationManager::StateIdle;
    ads()->RotateAdRandom(false);
    EXPECT_EQ(ads()->m_state, AdMediationManager::StateIdle);
}

TEST_F(AdMediationManagerTest, WithRandomRotationTheLoadDrawsTheFirstNetworkByWeight)
{
    // A has no weight, so only a draw from the weights can pick B first.
    startOffline(root(network(value("index", "0") + value("func", "A") + value("rate", "0"))
                     + network(value("index", "1") + value("func", "B") + value("rate", "3")))
        + value("enableRotateAdRandom", "true"));
    // Rate 0 adds nothing for A, so only B's position is in the list, three times.
    EXPECT_THAT(ads()->m_rotation, ElementsAre(1, 1, 1));
    EXPECT_THAT(selected(), ElementsAre("B"));

    // Turned off again by the next file, selection steps from the first network.
    cacheSettings(value("enableRotateAdRandom", "false"));
    // Offline, the reload must take the cached file just rewritten. That file has no networks, so
    // A and B stay listed from the first load.
    m_host.online = false;
    ads()->ResetRollover();
    runUntil([&] { return ads()->m_state == AdMediationManager::StateIdle; });
    // The record was not cleared: B comes from the first load and A from the second.
    EXPECT_THAT(selected(), ElementsAre("B", "A"));
}

TEST_F(AdMediationManagerTest, PopupDrawsFollowTheFileRatesAndWeights)
{
    struct Case {
        char const* rate;
        // A rate of 0 passes no draw, 101 and 250 pass all of them, and 50 passes part. Rates
        // above 100 are therefore accepted and simply mean always.
        int expectedTrue; // of 1000 draws; -1: some but not all
    };
    for (Case c : { Case { "0", 0 }, Case { "101", 1000 }, Case { "250", 1000 }, Case { "50", -1 } }) {
        SCOPED_TRACE(c.rate);
        relaunch();
        startOffline(value("resumePopupAdRate", c.rate));
        engine::seedRandom(11);
        int passed = 0;
        for (int i = 0; i < 1000; ++i)
            passed += ads()->IsEnablePopupAdRandom() ? 1 : 0;
        if (c.expectedTrue >= 0) {
            EXPECT_EQ(passed, c.expectedTrue);
        } else {
            EXPECT_GT(passed, 0);
            EXPECT_LT(passed, 1000);
        }
        EXPECT_EQ(ads()->GetRandomPopupAdType(), -1) << "no \"popupAd\" entries";
    }

    relaunch();
    startOffline("<key>popupAd</key><array>" + network(value("type", "3") + value("rate", "1"))
        + network(value("type", "9") + value("rate", "3")) + network(value("type", "4")) + "</array>");
    // Types are repeated by their rate, as network positions are: 3 once, 9 three times, and 4 not
    // at all because it has no rate. A draw can thus give only 3 or 9.
    EXPECT_THAT(ads()->m_popupTypes, ElementsAre(3, 9, 9, 9));
    std::set<int> types;
    for (int i = 0; i < 200; ++i)
        types.insert(ads()->GetRandomPopupAdType());
    EXPECT_THAT(types, ElementsAre(3, 9));
}

TEST_F(AdMediationManagerTest, DrawnIndexesStayBelowTheCount)
{
    // A draw is scaled to r between 0 and 1 and multiplied by the count. With RAND_MAX at 2^31 -
    // 1, a draw of 2^30 gives r = 0.5, so a count of 3 gives 1.5 and index 1. RAND_MAX - 63
    // already rounds to r = 1; times 1000 that is 1000, which must be held to 999. A count of 0
    // also gives index 0, so a caller must check for an empty list before using it.
    struct Case {
        int drawn;
        int count;
        int index;
    };
    Case const cases[] = {
        { 0, 5, 0 },
        { 1 << 30, 2, 1 },
        { 1 << 30, 3, 1 },
        // The largest draws round up to r = 1 in single precision.
        { RAND_MAX, 1, 0 },
        { RAND_MAX, 3, 2 },
        { RAND_MAX, 100, 99 },
        { RAND_MAX - 63, 1000, 999 },
        { 12345, 0, 0 },
    };
    for (Case c : cases)
        EXPECT_EQ(PromoRandom::IndexForDraw(c.drawn, c.count), c.index) << c.drawn << " of " << c.count;
}

TEST_F(AdMediationManagerTest, ApplicationSettingsAreSavedOnlyWhenTheFileChangesThem)
{
    struct Case {
        char const* name;
        std::string entries;
        // Counts writes, not changed keys. A single save is expected although startOffline calls
        // Init twice. The interval is read as a leading whole number: "20s" gives 20, and "1e3"
        // gives 1 because reading stops at the e.
        int saves;
        bool enablePopupAd;
        int timeAdRefreshTime;
    };
    Case const cases[] = {
        { "popup switch turned on", value("enablePopupAd", "true"), 1, true, 30 },
        { "both equal to the stored values", value("enablePopupAd", "false") + value("timeAdRefreshTime", "30"), 0, false, 30 },
        { "refresh interval changed", "<key>timeAdRefreshTime</key><integer>45</integer>", 1, false, 45 },
        { "neither key present", value("resumePopupAdRate", "10"), 0, false, 30 },
        { "an interval written with its unit beside typos elsewhere",
            "stray words<key>note</key><comment>x</comment><key>timeAdRefreshTime</key><integer>20s</integer><key>lonely</key>",
            1, false, 20 },
        { "an interval written as a real is read from its text", "<key>timeAdRefreshTime</key><real>1e3</real>", 1, false, 1 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        promo_testing::CountingSettings& stored = settings();
        // The same stored values before each load, with the count at zero, so the saves counted
        // are those of the load alone.
        stored.enablePopupAd = false;
        stored.timeAdRefreshTime = 30;
        stored.saves = 0;
        startOffline(c.entries);
        EXPECT_EQ(stored.saves, c.saves);
        EXPECT_EQ(stored.enablePopupAd, c.enablePopupAd);
        EXPECT_EQ(stored.timeAdRefreshTime, c.timeAdRefreshTime);
    }
}

TEST_F(AdMediationManagerTest, AbsentKeysLeaveTheCurrentValuesUnchanged)
{
    // This first load moves the values under test to ones the second file does not mention, so a
    // reset to defaults would show.
    startOffline(root(network(value("index", "0") + value("func", "A") + value("rate", "2"))
                     + network(value("index", "1") + value("func", "B") + value("rate", "1")))
        + value("enableRotateAdRandom", "true") + value("resumePopupAdRate", "40")
        + "<key>popupAd</key><array>" + network(value("type", "5") + value("rate", "2")) + "</array>"
        + value("enablePopupAd", "1") + value("timeAdRefreshTime", "12"));
    // Forgets the save made by the first load; the zero expected at the end is about the second.
    settings().saves = 0;

    // Empty arrays count as absent: neither the networks and their weights nor the popup types are
    // cleared by them.
    cacheSettings("<key>root</key><array/><key>popupAd</key><array/>");
    m_host.online = false;
    ads()->ResetRollover();
    runUntil([&] { return ads()->m_state == AdMediationManager::StateIdle; });

    EXPECT_THAT(ads()->m_adFuncs, ElementsAre("A", "B"));
    EXPECT_THAT(ads()->m_rotation, ElementsAre(0, 0, 1));
    EXPECT_TRUE(ads()->m_rotateRandom);
    EXPECT_EQ(ads()->m_resumePopupAdRate, 40);
    EXPECT_THAT(ads()->m_popupTypes, ElementsAre(5, 5));
    EXPECT_TRUE(settings().enablePopupAd);
    EXPECT_EQ(settings().timeAdRefreshTime, 12);
    EXPECT_EQ(settings().saves, 0);
}

TEST_F(AdMediationManagerTest, AbsurdWeightsAreHeldAtTheListLimit)
{
    // The first rate does not fit a 32-bit int and the second is the largest one that does. Either
    // would make the list enormous if it were filled without a limit.
    startOffline(root(network(value("index", "0") + value("func", "A") + value("rate", "99999999999"))
                     + network(value("index", "1") + value("func", "B") + value("rate", "2147483647")))
        + "<key>popupAd</key><array>" + network(value("type", "1") + value("rate", "2147483647")) + "</array>");
    EXPECT_EQ(ads()->m_rotation.size(), AdMediationManager::kMaxDrawListLength);
    // A alone fills the list, so its last element is still position 0 and B gets no weight. B
    // nevertheless remains among the funcs, so stepping through the networks can still reach it.
    EXPECT_EQ(ads()->m_rotation.back(), 0);
    EXPECT_EQ(ads()->m_popupTypes.size(), AdMediationManager::kMaxDrawListLength);
    EXPECT_THAT(ads()->m_adFuncs, ElementsAre("A", "B"));
}

TEST_F(AdMediationManagerTest, AFailedDownloadKeepsTheCachedFileAndGoesOnToSelection)
{
    // Keeps the faults in which the server does not answer from taking the normal timeout each.
    useShortTimeouts();
    std::string cached = plist(root(network(value("index", "0") + value("func", "A") + value("rate", "1"))
        + network(value("index", "1") + value("func", "B") + value("rate", "1"))));
    std::vector<std::string> logged;
    for (promo_testing::ServerFault const& fault : promo_testing::kServerFaults) {
        SCOPED_TRACE(fault.name);
        relaunch();
        // Set after relaunch() and before Init, so the messages of this fault's download are
        // caught; clearing below drops the ones from the previous fault.
        engine::setLogSink([&](std::string const& line) { logged.push_back(line); });
        m_host.calls.clear();
        logged.clear();
        writeFile(caches() / kSettingFile, cached);
        m_server.serve(kSettingPath, fault.body, fault.status, fault.behaviour);

        ads()->Init();
        runUntil([&] { return ads()->m_state == AdMediationManager::StateIdle; });

        // The cached copy must be neither replaced by a bad body nor removed, since the networks
        // checked next come from it.
        EXPECT_EQ(readFile(caches() / kSettingFile), cached);
        EXPECT_THAT(ads()->m_adFuncs, ElementsAre("A", "B"));
        EXPECT_THAT(selected(), ElementsAre("A"));
        // A failed transfer is said once, with its address; a body that arrived whole is not one.
        bool const transferFails = fault.status != 200 || fault.behaviour != PromoTestServer::Behaviour::Serve;
        // The path's leading slash is dropped because the base URL already ends with one.
        std::string const start = "HttpClient: GET " + m_server.baseURL() + std::string(kSettingPath).substr(1) + " failed: ";
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(), [&](std::string const& line) { return line.starts_with(start); }),
            transferFails ? 1 : 0);
    }
}

TEST_F(AdMediationManagerTest, WithoutAnyFileTheDefaultNetworkIsSelected)
{
    m_host.online = false;
    ads()->Init();
    ads()->Init();
    runUntil([&] { return ads()->m_state == AdMediationManager::StateIdle; });
    // Each of the two Init calls at start lists the default network, so a rotation steps between
    // two entries of the same network.
    EXPECT_THAT(ads()->m_adFuncs, ElementsAre("performEventAdMob", "performEventAdMob"));
    EXPECT_THAT(selected(), ElementsAre("performEventAdMob"));
    EXPECT_TRUE(m_server.requests().empty());
    // Two entries are enough to allow rotation, even though both name the same network.
    EXPECT_TRUE(ads()->IsEnableRotateAd());
    // Steps from 0 to 1, which is still inside the list of two. There is no wrap and no
    // five-second wait, and the same name is selected a second time.
    ads()->RotateAd();
    runUntil([&] { return ads()->m_state == AdMediationManager::StateIdle; });
    EXPECT_THAT(selected(), ElementsAre("performEventAdMob", "performEventAdMob"));
}
