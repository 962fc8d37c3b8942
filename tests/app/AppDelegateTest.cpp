/*
 * Drives an application object through start-up, background, foreground and touch cancel, and
 * compares what the director, the recording host, the recorded audio and the services end up with.
 * Start-up tests go through launch(), which sets the window before the surface attributes and the
 * start-up itself. Tests of later events use runJournalScene(), whose two layers write into one
 * journal, so its order shows who was told and when. Tests that loop over cases reuse the
 * fixture's recorders and services, so they clear them or set the state anew in each pass.
 */
#include "app/AppFixture.h"

#include "app/LaunchLayer.h"
#include "engine/scene/Scene.h"
#include "engine/base/Random.h"
#include "engine/services/FileUtils.h"
#include "support/TestApplication.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

using testing::ElementsAre;
using Kind = engine::RecordingAudioBackend::Kind;

namespace {

// The application object with the ad switch of a build that shows no ads.
class SwitchableAdsApplication : public testing_support::TestApplication {
public:
    bool IsEnableShowAd() override { return showAds; }
    bool showAds { true };
};

class AppDelegateTest : public AppFixture {
protected:
    // What the host glue does: surface attributes first, then start-up on a window of `frame` pixels.
    void launch(AppDelegateBase& application, engine::Size frame)
    {
        // The frame size has to be known first: start-up derives the resource folder, the scale
        // and the view port from it.
        director().setFrameSize(frame);
        application.initSurfaceAttributes();
        EXPECT_TRUE(application.applicationDidFinishLaunching());
    }

    // A scene of two screen layers with a plain node between them, running.
    void runJournalScene()
    {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(JournalLayer::create(&m_journal, "first"));
        // A broadcast that stopped at this node, or took it for a screen layer, would show as a
        // missing or extra journal entry.
        scene->addChild(engine::Node::create());
        scene->addChild(JournalLayer::create(&m_journal, "second"));
        director().runWithScene(scene);
        // One frame lets the scene become the running one before a test sends it events.
        frames(1);
    }

    // Returns the arguments of the single SetGLViewPoint call, or an empty list for none or
    // several, so a missing or repeated call fails the comparison with the four expected numbers.
    std::vector<std::string> viewPortSent() const
    {
        std::vector<testing_support::RecordingHost::Call> calls = m_host.callsTo("SetGLViewPoint");
        return calls.size() == 1 ? testing_support::describe(calls[0].arguments) : std::vector<std::string> {};
    }

    // The layers of runJournalScene() append here through a plain pointer and do not own it.
    std::vector<std::string> m_journal;
};

TEST_F(AppDelegateTest, WindowSizeChoosesResourcesScaleAndViewPort)
{
    struct Case {
        char const* name;
        engine::Size frame;
        int orientation;
        bool hd;
        engine::Size design;
        std::vector<std::string> viewPort;
    };
    // The hd resources need a window of at least 640 by 960 pixels in either orientation.
    // `viewPort` lists the left, top, right and bottom edges, cut to whole pixels, of the design
    // area scaled evenly to fit and centred. For 1080 by 1920 the scale is min(1080/320, 1920/480)
    // = 3.375, the height 480 * 3.375 = 1620 and each bar (1920 - 1620) / 2 = 150, giving 150 to
    // 1770. For 640 by 959 the scale is 959/480 and the width about 639.3, so edges near 0.3 and
    // 639.7 become 0 and 639.
    Case const cases[] = {
        { "exactly twice the design size", { 640, 960 }, 0, true, { 320, 480 }, { "0", "0", "640", "960" } },
        { "more than twice, letterboxed", { 1080, 1920 }, 0, true, { 320, 480 }, { "0", "150", "1080", "1770" } },
        { "one pixel short in height", { 640, 959 }, 0, false, { 320, 480 }, { "0", "0", "639", "959" } },
        { "one pixel short in width", { 639, 960 }, 0, false, { 320, 480 }, { "0", "0", "639", "959" } },
        { "landscape keeps the portrait density test", { 640, 960 }, 1, true, { 480, 320 }, { "0", "266", "640", "693" } },
        { "landscape window in landscape mode", { 960, 640 }, 1, false, { 480, 320 }, { "0", "0", "960", "640" } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        // viewPortSent() accepts exactly one call, so those of earlier rows must go.
        m_host.calls.clear();
        AppDelegate application;
        // Must be set before start-up, which picks the design size by it: 480 by 320 for 1.
        application.m_orientationMode = c.orientation;
        launch(application, c.frame);

        EXPECT_FLOAT_EQ(director().getContentScaleFactor(), c.hd ? 2 : 1);
        EXPECT_EQ(engine::FileUtils::shared().searchPaths(), c.hd ? std::vector<std::string> { "hd" } : std::vector<std::string> {});
        EXPECT_EQ(director().getWinSize(), c.design);
        EXPECT_EQ(viewPortSent(), c.viewPort);
    }
}

TEST_F(AppDelegateTest, StartUpSetsTheSurfaceAndFrameLoopAndLogsOnlyTheSeed)
{
    // This interval and the statistics switch differ from what start-up must leave behind, so the
    // checks below cannot pass on untouched settings.
    director().setAnimationInterval(1);
    director().setDisplayStats(true);
    AppDelegate application;
    // The clock is read on both sides of start-up because the second may change in between; the
    // seed lies within this range.
    auto const before = std::time(nullptr);
    launch(application, { 640, 960 });
    auto const after = std::time(nullptr);
    frames(10);

    EXPECT_EQ(application.surfaceAttributes(),
        (engine::SurfaceAttributes { .red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8, .multisampling = 0 }));
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director().isDisplayStats());
    EXPECT_TRUE(director().isProjection2D());

    ASSERT_EQ(m_log.size(), 1u) << "the seed is the only line, also while the services run";
    std::string const prefix = "Init Random = ";
    ASSERT_EQ(m_log[0].rfind(prefix, 0), 0u) << m_log[0];
    std::string const number = m_log[0].substr(prefix.size());
    // std::stoi throws on text without a number, so the digits are checked first.
    ASSERT_TRUE(!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) << m_log[0];
    int logged = std::stoi(number);
    EXPECT_LT(logged, 256);
    // The generator was seeded with the clock in seconds, and the line shows its first draw.
    bool seededWithClock = false;
    // Each candidate reseeds the generator, so the draw compared is the first after seeding. If
    // start-up ran from second 100 into 101, both are tried and one match is enough.
    for (auto seconds = before; seconds <= after; ++seconds) {
        engine::seedRandom(static_cast<unsigned>(seconds));
        seededWithClock = seededWithClock || engine::nextRandom() % 256 == logged;
    }
    EXPECT_TRUE(seededWithClock) << logged;
}

TEST_F(AppDelegateTest, StartUpLoadsTheStoreStartsTheServicesAndRunsTheFirstScene)
{
    {
        // This application writes language 1 to the store and is destroyed with the block, before
        // the relaunch, so the next one has to read the value back.
        testing_support::TestApplication previous;
        CSettings::sharedSettings()->Load();
        CSettings::sharedSettings()->m_language = 1;
        CSettings::sharedSettings()->Save();
    }
    relaunch();

    AppDelegate application;
    EXPECT_EQ(application.GetSetting(), CSettings::sharedSettings());
    launch(application, { 640, 960 });

    EXPECT_EQ(CSettings::sharedSettings()->m_language, 1) << "the store was loaded";
    // `Init` runs before the store is loaded and again after it, and each call lists the default.
    EXPECT_EQ(ads().m_adFuncs, (std::vector<std::string> { "performEventAdMob", "performEventAdMob" }));
    // No frame has run yet, so the services still stand in the state that start-up gave them.
    EXPECT_EQ(ads().m_state, AdMediationManager::StateInitSettingDownload);
    EXPECT_EQ(ads().m_application, &application);
    EXPECT_EQ(catalogue().m_state, CAppInfoDownloadManager::StateInit);
    EXPECT_EQ(catalogue().m_settings, CSettings::sharedSettings());

    // The launch scene enters on a frame, not during start-up, so the director is stepped before
    // it is asked for.
    frames(2);
    engine::Scene* scene = director().getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<LaunchLayer*>(scene->getChildren().front()), nullptr) << "the launch screen comes first";
    EXPECT_EQ(ads().m_state, AdMediationManager::StateInitSettingDownload) << "the launch screen leaves the services alone";
}

TEST_F(AppDelegateTest, BackgroundTellsOnlyScreenLayersThenStopsTheLoopAndSound)
{
    // `m_keepRunning` decides about the frame loop alone: in both passes the layers are told and
    // the sound is stopped.
    for (bool keepRunning : { false, true }) {
        SCOPED_TRACE(keepRunning ? "keep running" : "stop the loop");
        relaunch();
        // The journal and the audio recorder belong to the fixture and would carry the first
        // pass's entries into the second.
        m_journal.clear();
        m_audio->calls.clear();
        testing_support::TestApplication application;
        application.m_keepRunning = keepRunning;
        runJournalScene();

        application.applicationDidEnterBackground();

        EXPECT_THAT(m_journal, ElementsAre("first: background", "second: background"));
        EXPECT_EQ(director().isAnimating(), keepRunning);
        ASSERT_THAT(audioKinds(), ElementsAre(Kind::StopAllEffects, Kind::StopBackgroundMusic));
        // Index 1 is the music stop, which the check above has proved to exist. The music is
        // stopped without asking the backend to release its data.
        EXPECT_FALSE(m_audio->calls[1].releaseData);

        application.applicationWillEnterForeground();
        // In the pass that kept the loop running, coming back must leave it running.
        EXPECT_TRUE(director().isAnimating());
    }
}

TEST_F(AppDelegateTest, EventsWithoutARunningSceneOnlyStopAndStartTheLoop)
{
    // No scene is run here, so there are no layers to tell, and all three events have to get by
    // without one.
    testing_support::TestApplication application;
    application.applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    application.TouchCancel();
    application.applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    // Read after the return to the foreground, so exactly two entries also show that neither the
    // touch cancel nor the return adds an audio call.
    EXPECT_THAT(audioKinds(), ElementsAre(Kind::StopAllEffects, Kind::StopBackgroundMusic));
}

TEST_F(AppDelegateTest, ForegroundRestartsServicesAndRefreshesTexturesBeforeLayersResume)
{
    testing_support::TestApplication application;
    runJournalScene();
    application.applicationDidEnterBackground();
    m_journal.clear();
    // Moved off its first state so that a restart can be seen.
    catalogue().m_state = CAppInfoDownloadManager::StateIdle;

    application.applicationWillEnterForeground();

    EXPECT_TRUE(director().isAnimating());
    EXPECT_EQ(catalogue().m_state, CAppInfoDownloadManager::StateInit) << "the catalogue downloads anew";
    // Each layer notes whether the texture refresh was already pending when it was told; "yes"
    // from both fixes the order.
    EXPECT_THAT(m_journal, ElementsAre("first: foreground after refresh request yes", "second: foreground after refresh request yes"));
}

TEST_F(AppDelegateTest, ForegroundResetsRolloverAndMayRequestAPopup)
{
    struct Case {
        char const* name;
        bool showAds;
        bool resumePopup;
        int popupRate;
        bool rolloverReset;
        size_t popups;
    };
    // Each row after the first turns one condition off. Clearing the resume flag or the rate stops
    // only the popup, while turning the ads off stops the rollover reset as well.
    Case const cases[] = {
        { "ads on, popup allowed and drawn", true, true, 100, true, 1 },
        { "resume popup cleared", true, false, 100, true, 0 },
        { "popup rate test fails", true, true, 0, true, 0 },
        { "ads off", false, true, 100, false, 0 },
    };
    m_host.online = true;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        m_host.calls.clear();
        SwitchableAdsApplication application;
        application.showAds = c.showAds;
        application.m_resumePopup = c.resumePopup;
        // Held on in every row, so it cannot be the reason why a popup is absent.
        CSettings::sharedSettings()->enablePopupAd = true;
        ads().m_resumePopupAdRate = c.popupRate;
        // An idle state and a non-zero index are both values that a reset changes, so together
        // they show whether it ran.
        ads().m_state = AdMediationManager::StateIdle;
        ads().m_currentAd = 2;

        application.applicationWillEnterForeground();

        EXPECT_EQ(ads().m_state == AdMediationManager::StateInitSettingDownload && ads().m_currentAd == 0, c.rolloverReset);
        std::vector<testing_support::RecordingHost::Call> popups = m_host.callsTo("ShowPopupAdView");
        ASSERT_EQ(popups.size(), c.popups);
        if (c.popups) {
            EXPECT_THAT(testing_support::describe(popups[0].arguments), ElementsAre("-1"));
        }
    }
}

TEST_F(AppDelegateTest, ResetRolloverFollowsTheAdSwitch)
{
    for (bool showAds : { true, false }) {
        SCOPED_TRACE(showAds);
        SwitchableAdsApplication application;
        application.showAds = showAds;
        // Both passes use the same manager; without this line the second would still see the state
        // left by the first reset and fail with the ads off.
        ads().m_state = AdMediationManager::StateIdle;
        application.ResetRollover();
        EXPECT_EQ(ads().m_state == AdMediationManager::StateInitSettingDownload, showAds);
    }
}

TEST_F(AppDelegateTest, TouchCancelReachesOnlyScreenLayers)
{
    testing_support::TestApplication application;
    runJournalScene();
    application.TouchCancel();
    // The scene has had no other event, so this is the whole journal: one entry per layer, in
    // child order, and none from the plain node.
    EXPECT_THAT(m_journal, ElementsAre("first: touch cancel", "second: touch cancel"));
}

TEST_F(AppDelegateTest, TheCurrentApplicationIsTheNewestUntilItGoes)
{
    EXPECT_EQ(AppDelegateBase::sharedApplication(), nullptr);
    {
        // Construction makes the object current, and leaving the block must clear the pointer
        // again.
        AppDelegate application;
        EXPECT_EQ(AppDelegateBase::sharedApplication(), &application);
        EXPECT_TRUE(application.IsEnableShowAd());
    }
    EXPECT_EQ(AppDelegateBase::sharedApplication(), nullptr) << "no application is left behind for the next test";
}

}
