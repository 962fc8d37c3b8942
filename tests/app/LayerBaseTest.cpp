/*
 * Exercises the touch, music, key, tick and post handling of LayerBase, and the touch tracking it
 * has in common with NodeTouch. Most tests put a small screen into a running scene, feed it
 * touches, keys or application events, and then read what the screen, the audio backend or the
 * host recorded. The touch rules are checked on trackers built directly, without a scene, and held
 * by counted references. Recorded calls pile up across steps, so tests clear them just before the
 * part they measure.
 */
#include "app/AppFixture.h"

#include "app/NodeTouch.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "support/TestApplication.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using Kind = engine::RecordingAudioBackend::Kind;

namespace {

// A screen as the game screen is one: it takes touches, follows the first finger in every
// handler and runs its own tick, which steps the services first.
class FingerScreen : public LayerBase {
public:
    // The result is autoreleased, so the caller has to hand it to an owner, as runScreen does by
    // adding it to a scene.
    static FingerScreen* create() { return engine::createAutoreleased<FingerScreen>(); }

    bool init() override
    {
        if (!initWithColor({ 0, 0, 0, 255 }))
            return false;
        setTouchEnabled(true);
        schedule(&FingerScreen::tick);
        return true;
    }

    void ccTouchesBegan(engine::TouchList const& touches) override { follow("down", touches); }
    void ccTouchesMoved(engine::TouchList const& touches) override { follow("move", touches); }
    void ccTouchesEnded(engine::TouchList const& touches) override
    {
        // Must come before the base handler, which forgets the tracked finger once it is lifted.
        // In the other order GetTouch would find nothing tracked, adopt the lifted finger again
        // and leave it tracked after the touch-up.
        follow("up", touches);
        LayerBase::ccTouchesEnded(touches);
    }
    // Keeps the result codes in order of arrival, so a test can check both the values and the
    // number of calls.
    void SendTweetEnd(int result) override { posts.push_back(result); }

    std::vector<std::string> followed;
    std::vector<int> posts;

private:
    void follow(char const* phase, engine::TouchList const& touches)
    {
        // Passing true lets the first touch of the list be adopted when no finger is tracked yet.
        // While one is tracked, a list without it gives null, which is logged as "none".
        engine::Touch* touch = GetTouch(touches, true);
        followed.push_back(std::string(phase) + " " + (touch ? std::to_string(touch->getID()) : "none"));
    }
};

// Takes over the reference of a new object.
template<typename T>
engine::Ref<T> owned(T* object)
{
    // The reference has to be taken before the release. The other way round, the count of the new
    // object would drop to zero and the object would be destroyed before anyone held it.
    engine::Ref<T> reference(object);
    object->release();
    return reference;
}

// Counts the touches-ended calls that the cancel handlers route through the virtual handler.
template<typename Base>
class CountingEnded : public Base {
public:
    // Overrides the virtual handler, so a call counts whether the test makes it directly or the
    // cancel handler of Base forwards to it. The base version still runs, so tracking behaves as
    // usual.
    void ccTouchesEnded(engine::TouchList const& touches) override
    {
        ++ended;
        Base::ccTouchesEnded(touches);
    }
    int ended { 0 };
};

// Adds a test application to the common fixture, along with helpers that start a screen and sum up
// the music calls.
class LayerBaseTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_application = std::make_unique<testing_support::TestApplication>();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the application goes first, while what the base fixture
        // provides is still there.
        m_application.reset();
        AppFixture::TearDown();
    }

    // Starts a fresh scene with one screen and runs a frame before handing the screen back. The
    // pointer is borrowed from the scene, so it must not be released by the test.
    FingerScreen* runScreen()
    {
        FingerScreen* screen = FingerScreen::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(screen);
        director().runWithScene(scene);
        frames(1);
        return screen;
    }

    // The tunes played, each with whether it loops.
    std::vector<std::string> musicPlayed() const
    {
        std::vector<std::string> played;
        // Calls of other kinds, such as stops, are skipped and the order is kept. A looping
        // "bgm_ending" therefore reads "bgm_ending.ogg loop".
        for (auto const& call : m_audio->calls)
            if (call.kind == Kind::PlayBackgroundMusic)
                played.push_back(call.fileName() + (call.loop ? " loop" : " once"));
        return played;
    }

    // Sends the application away and straight back, with no frame in between, so that whatever is
    // played again comes from these two calls.
    void backgroundAndForeground()
    {
        m_application->applicationDidEnterBackground();
        m_application->applicationWillEnterForeground();
    }

    std::unique_ptr<testing_support::TestApplication> m_application;
};

TEST_F(LayerBaseTest, ScreenFollowsTheFirstFingerUntilItIsLifted)
{
    FingerScreen* screen = runScreen();
    touchDown(1, 100, 100);
    frames(1);
    // Finger 1 is still tracked, so this one is logged as "down none" and does not replace it.
    touchDown(2, 200, 200);
    frames(1);
    // Both moves are queued before one frame, and the expected log shows them handled one by one
    // in this order: "move none", then "move 1".
    touchMove(2, 210, 210);
    touchMove(1, 110, 110);
    frames(1);
    touchUp(2, 210, 210);
    frames(1);
    EXPECT_EQ(screen->GetTrackedTouch()->getID(), 1) << "the second finger's touch-up leaves the first tracked";
    touchUp(1, 110, 110);
    frames(1);
    EXPECT_EQ(screen->GetTrackedTouch(), nullptr);
    // With the first finger gone nothing is tracked, so a new finger is adopted at once and logged
    // as "down 3".
    touchDown(3, 50, 50);
    frames(1);

    EXPECT_THAT(screen->followed,
        ElementsAre("down 1", "down none", "move none", "move 1", "up none", "up 1", "down 3"));
}

// The rules both trackers share.
template<typename Tracker>
class GetTouchRules : public LayerBaseTest { };

using Trackers = testing::Types<LayerBase, NodeTouch>;
// Runs the rules below once with LayerBase and once with NodeTouch, so the two trackers cannot
// drift apart here.
TYPED_TEST_SUITE(GetTouchRules, Trackers);

// The steps build on each other: nothing may be tracked until the fourth call, and from then on
// finger 1 has to stay tracked to the end.
TYPED_TEST(GetTouchRules, PicksTheTrackedTouchOrANewOneWhenAllowed)
{
    engine::Ref<TypeParam> tracker = owned(new TypeParam());
    engine::Ref<engine::Touch> first = owned(new engine::Touch(1, {}, 480));
    engine::Ref<engine::Touch> second = owned(new engine::Touch(2, {}, 480));

    EXPECT_EQ(tracker->GetTouch({}, true), nullptr);
    EXPECT_EQ(tracker->GetTouch({ first.get() }, false), nullptr);
    EXPECT_EQ(tracker->GetTrackedTouch(), nullptr) << "a refused touch is not tracked";
    EXPECT_EQ(tracker->GetTouch({ first.get(), second.get() }, true), first.get()) << "the first of the list";
    // Permission to take a new touch counts only while nothing is tracked. Finger 1 is held, so
    // finger 2 is turned down even with true.
    EXPECT_EQ(tracker->GetTouch({ second.get() }, true), nullptr);
    EXPECT_EQ(tracker->GetTouch({ second.get(), first.get() }, false), first.get()) << "found anywhere in the list";
    EXPECT_EQ(tracker->GetTrackedTouch(), first.get());
}

// Runs the same three lists through both handlers of both classes. They part on the empty list: a
// screen's ended handler lets go of its finger where a node's keeps it, and a node's cancel
// handler lets go without passing through the ended handler.
TEST_F(LayerBaseTest, EndAndCancelRulesDifferBetweenScreensAndNodes)
{
    enum class Handler { Ended, Cancelled };
    enum class List { Empty, Other, Tracked };
    struct Case {
        char const* name;
        bool screen;
        Handler handler;
        List list;
        bool stillTracked;
        // Counts calls of ccTouchesEnded, including the one the test itself makes in the Ended
        // cases. For Cancelled, 1 means the call was forwarded and 0 means it was dealt with on
        // the spot.
        int endedCalls;
    };
    Case const cases[] = {
        { "screen, ended, empty list", true, Handler::Ended, List::Empty, false, 1 },
        { "screen, ended, another finger", true, Handler::Ended, List::Other, true, 1 },
        { "screen, ended, the tracked finger", true, Handler::Ended, List::Tracked, false, 1 },
        { "screen, cancelled, empty list", true, Handler::Cancelled, List::Empty, false, 1 },
        { "screen, cancelled, another finger", true, Handler::Cancelled, List::Other, true, 1 },
        { "screen, cancelled, the tracked finger", true, Handler::Cancelled, List::Tracked, false, 1 },
        { "node, ended, empty list", false, Handler::Ended, List::Empty, true, 1 },
        { "node, ended, another finger", false, Handler::Ended, List::Other, true, 1 },
        { "node, ended, the tracked finger", false, Handler::Ended, List::Tracked, false, 1 },
        { "node, cancelled, empty list", false, Handler::Cancelled, List::Empty, false, 0 },
        { "node, cancelled, another finger", false, Handler::Cancelled, List::Other, true, 1 },
        { "node, cancelled, the tracked finger", false, Handler::Cancelled, List::Tracked, false, 1 },
    };
    engine::Ref<engine::Touch> tracked = owned(new engine::Touch(1, {}, 480));
    engine::Ref<engine::Touch> other = owned(new engine::Touch(2, {}, 480));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TouchList list;
        if (c.list == List::Other)
            list = { other.get() };
        // The tracked finger is put second, so a handler that looked only at the first entry would
        // miss it.
        if (c.list == List::Tracked)
            list = { other.get(), tracked.get() };

        // Generic, because the two counting classes share no base that has the counter. Each case
        // starts by making finger 1 the tracked one, since an untracked start would make the final
        // check meaningless.
        auto check = [&](auto& tracker) {
            ASSERT_EQ(tracker.GetTouch({ tracked.get() }, true), tracked.get());
            if (c.handler == Handler::Ended)
                tracker.ccTouchesEnded(list);
            else
                tracker.ccTouchesCancelled(list);
            EXPECT_EQ(tracker.GetTrackedTouch() != nullptr, c.stillTracked);
            EXPECT_EQ(tracker.ended, c.endedCalls);
        };
        if (c.screen) {
            engine::Ref<CountingEnded<LayerBase>> screen = owned(new CountingEnded<LayerBase>());
            check(*screen);
            // Must leave nothing tracked whatever the case did before, including those where
            // another finger was lifted and finger 1 was kept.
            screen->ClearTouchCache();
            EXPECT_EQ(screen->GetTrackedTouch(), nullptr);
        } else {
            engine::Ref<CountingEnded<NodeTouch>> node = owned(new CountingEnded<NodeTouch>());
            check(*node);
        }
    }
}

// Plays a tune, sends the application away and back, and compares all the play calls. A looping
// tune is listed twice, once for PlayBGM and once for the return, while a tune played once or
// stopped is listed once and leaves no current name.
TEST_F(LayerBaseTest, OnlyLoopingMusicResumesAfterTheApplicationReturns)
{
    struct Case {
        char const* name;
        bool loop;
        bool stop;
        std::vector<std::string> played;
        char const* current;
    };
    Case const cases[] = {
        { "looping tune", true, false, { "bgm_ending.ogg loop", "bgm_ending.ogg loop" }, "bgm_ending" },
        { "tune played once", false, false, { "bgm_ending.ogg once" }, "" },
        { "looping tune stopped", true, true, { "bgm_ending.ogg loop" }, "" },
    };
    // One screen serves all the cases, so each begins with the music state the previous one left.
    // Only the recorded calls are cleared between them.
    FingerScreen* screen = runScreen();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_audio->calls.clear();
        screen->PlayBGM("bgm_ending", c.loop);
        if (c.stop)
            screen->StopBGM();
        backgroundAndForeground();
        EXPECT_EQ(musicPlayed(), c.played);
        EXPECT_EQ(screen->GetCurrentBGM(), c.current);
    }
    m_audio->calls.clear();
    // The last case already left no current tune, yet the stop still has to reach the audio
    // backend, exactly once.
    screen->StopBGM();
    EXPECT_THAT(audioKinds(), ElementsAre(Kind::StopBackgroundMusic));
}

TEST_F(LayerBaseTest, MusicSwitchedOffIsRememberedButNotPlayed)
{
    FingerScreen* screen = runScreen();
    CSettings::sharedSettings()->settingMusic = false;
    screen->PlayBGM("bgm_ending", true);
    // The first return happens with music off and must stay silent, but it must not make the
    // screen forget the tune, or the second return would have nothing to play.
    backgroundAndForeground();
    EXPECT_THAT(musicPlayed(), IsEmpty());
    CSettings::sharedSettings()->settingMusic = true;
    backgroundAndForeground();
    EXPECT_THAT(musicPlayed(), ElementsAre("bgm_ending.ogg loop")) << "the tune comes back once music is on";
}

TEST_F(LayerBaseTest, BackKeyAsksToQuitOnEveryScreen)
{
    for (bool takesTouches : { false, true }) {
        SCOPED_TRACE(takesTouches ? "a screen that takes touches" : "a plain screen");
        // Each pass gets a fresh launch and an empty list of host calls, so the single expected
        // message cannot come from the pass before.
        relaunch();
        m_host.calls.clear();
        LayerBase* screen = FingerScreen::create();
        if (!takesTouches) {
            // A bare LayerBase is set up by hand and autoreleased, which leaves the scene as its
            // owner, just like the screen from create.
            screen = new LayerBase();
            screen->initWithColor({ 255, 255, 255, 255 });
            screen->autorelease();
        }
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(screen);
        director().runWithScene(scene);
        frames(1);
        releaseKey();
        frames(1);
        // Exactly one request: none would mean the key was ignored, and two that it was handled
        // twice.
        EXPECT_EQ(m_host.callsTo("ShowQuitMessageBox").size(), 1u);
    }
}

// Puts each service into a state that one step visibly changes, then calls tick once by hand.
TEST_F(LayerBaseTest, TickStepsTheThreeServices)
{
    FingerScreen* screen = runScreen();
    engine::Ref<engine::Texture> texture(engine::Texture::createWithImage([] {
        engine::Image image;
        image.width = image.height = 1;
        image.pixels.assign(4, 255);
        return image;
    }()));
    // Registering switches the texture to nearest sampling, so it is set back to smooth right
    // after. Finding it nearest at the end then proves that the refresh ran.
    screen->AddUpdateNeedTexture(texture.get());
    texture->setAntiAliasTexParameters();
    // Asks for the refresh, which becomes due after one second. The step of 1.0 below is just long
    // enough to reach it.
    textures().Update();
    ads().m_adFuncs = { "A" };
    ads().m_state = AdMediationManager::StateSelectAd;
    catalogue().m_state = CAppInfoDownloadManager::StateInit;
    m_host.calls.clear();

    // Takes the screen's own tick off the schedule, leaving the direct call below as the one that
    // steps the services.
    screen->unscheduleAllSelectors();
    screen->tick(1.0f);

    EXPECT_EQ(texture->sampling(), engine::Sampling::Nearest);
    // The ad settings tell the host their network before the catalogue asks whether it is online.
    EXPECT_THAT(m_host.methods(), ElementsAre("SelectViewAd", "IsInternetConnection"));
    EXPECT_EQ(ads().m_state, AdMediationManager::StateIdle);
    EXPECT_NE(catalogue().m_state, CAppInfoDownloadManager::StateInit);
}

TEST_F(LayerBaseTest, PostCompletionReachesTheScreensHook)
{
    FingerScreen* screen = runScreen();
    // Calls through the delegate interface, as a poster that knows nothing of screens would. The
    // two different codes show that the value is passed on unchanged and in order.
    NativePostDelegate* delegate = screen;
    delegate->NativePostDelegatePostEnd(1);
    delegate->NativePostDelegatePostEnd(0);
    EXPECT_THAT(screen->posts, ElementsAre(1, 0));
}

}
