// The bridge against a real Java VM with host doubles that have every host method: the doubles
// record what reaches them, and Java calls the game's exported native methods by name.
#include "HostBridgeFixture.h"

#include "app/NativePostDelegate.h"
#include "platform/MyAPI.h"
#include "promo/AdMediationManager.h"
#include "engine/scene/Director.h"

using namespace bridge_jni;

namespace {

// Written with slashes, the form in which JNI looks classes up.
constexpr char const* s_driver = "bridgetest/NativeDriver";

class HostBridgeJni : public HostBridgeFixture { };

// Keeps the results in order of arrival, so a test sees how often it was called as well as with
// what. Java carries its address only as a number, so the object must outlive the calls that pass
// it.
struct RecordingDelegate : NativePostDelegate {
    void NativePostDelegatePostEnd(int result) override { results.push_back(result); }
    std::vector<int> results;
};

// A null name reaches Java as null, because JavaString then holds no string. The local reference
// lasts until the function returns, after the Java call is over.
void playEffectFromJava(char const* name)
{
    JavaString javaName(name);
    callStatic(s_driver, "playEffectAsync", "(Ljava/lang/String;)V", javaName.get());
}

}

TEST_F(HostBridgeJni, EveryHostMethodReceivesItsArguments)
{
    CSettings::sharedSettings()->enablePopupAd = true;
    std::string out;
    // Each expected text is the whole log its action leaves, so an extra call fails a case just as
    // a missing one does. The banner cases fix the order too: the connection is asked about first,
    // then the banner is shown or hidden. Arguments appear in the host method's order and form:
    // the looping flag comes first as 1 or 0, and "abc" arrives with its package prefix.
    expectHostCalls({
        { "text", [&] { MyAPI::GetString("HowToText1", out, 1); }, "LocalizedString(HowToText1,1)" },
        { "device text", [&] { MyAPI::GetString("ReviewRequestWindowName", out, -1); },
            "LocalizedString(ReviewRequestWindowName,-1)" },
        { "japanese key", [&] { MyAPI::GetString("日本語", out, 0); }, "LocalizedString(日本語,0)" },
        { "caches", [&] { MyAPI::GetCachesPath(out); }, "GetCachesPath()" },
        { "online", [] { MyAPI::IsInternetConnection(); }, "IsInternetConnection()" },
        { "network", [] { MyAPI::SelectViewAd("performEventAdMob"); }, "SelectViewAd(performEventAdMob)" },
        { "no network", [] { MyAPI::SelectViewAd(nullptr); }, "SelectViewAd(<null>)" },
        { "banner", [] { MyAPI::ShowAdView(true, 1.0f); }, "IsInternetConnection()\nshowAdBanner()" },
        { "no banner", [] { MyAPI::ShowAdView(false, 1.0f); }, "IsInternetConnection()\nhideAdBanner()" },
        { "popup", [] { MyAPI::ShowPopupAdView(4); }, "IsInternetConnection()\nShowPopupAdView(4)" },
        { "hide", [] { MyAPI::HideAdViewAnimate(); }, "hideAdBanner()" },
        { "page", [] { MyAPI::OpenURLPopup("https://example.org/policy-en.html"); },
            "OpenURL(https://example.org/policy-en.html)" },
        { "store", [] { MyAPI::OpenAppStore("123", "https://store.example/a"); }, "OpenURL(https://store.example/a)" },
        { "looping effect", [] { MyAPI::PlayEffectAsyncCore("se01.ogg", true); }, "PlayEffectAsync(1,se01.ogg)" },
        { "effect", [] { MyAPI::PlayEffectAsyncCore("se02.ogg", false); }, "PlayEffectAsync(0,se02.ogg)" },
        { "share", [] { MyAPI::SendShareText("I escaped!", nullptr); }, "SendShareText(I escaped!,<null>)" },
        { "share picture", [] { MyAPI::SendShareText("t", "/tmp/a.png"); }, "SendShareText(t,/tmp/a.png)" },
        { "installed", [] { MyAPI::IsInstalledApp("abc"); }, "IsInstalledApp(jp.co.kestrowe.abc)" },
        { "quit", [] { MyAPI::ShowQuitMessageBox(); }, "ShowQuitMessageBox()" },
        { "view-port", [] { MyAPI::SetGLViewPoint(0, 12, 640, 972); }, "SetGLViewPoint(0,12,640,972)" },
    });
}

TEST_F(HostBridgeJni, AnswersComeBackFromJava)
{
    // An answer is keyed by method name, with the argument after a colon where it depends on one.
    // "xyz" below has no answer and counts as not installed, while an unset connection answer
    // counts as online.
    setHostAnswer("LocalizedString:NewGameConfirm1", "はじめから遊びますか？");
    setHostAnswer("GetCachesPath", "/data/caches");
    setHostAnswer("IsInstalledApp:jp.co.kestrowe.abc", "true");
    std::string text = "before";
    MyAPI::GetString("NewGameConfirm1", text, 0);
    EXPECT_EQ(text, "はじめから遊びますか？");
    std::string caches;
    MyAPI::GetCachesPath(caches);
    EXPECT_EQ(caches, "/data/caches");
    EXPECT_TRUE(MyAPI::IsInstalledApp("abc"));
    EXPECT_FALSE(MyAPI::IsInstalledApp("xyz"));
    EXPECT_TRUE(MyAPI::IsInternetConnection());
    setHostAnswer("IsInternetConnection", "false");
    EXPECT_FALSE(MyAPI::IsInternetConnection());

    // A null answer keeps the caller's text.
    text = "before";
    MyAPI::GetString("NoSuchKey", text, 0);
    EXPECT_EQ(text, "before");

    // Only %s is replaced, by the AppID text. The %n and %d must come through unchanged, so the
    // host's text cannot be handed to a printf-style function as its format.
    setHostAnswer("LocalizedString:AppURLFormatGoogle", "https://play.example/details?id=%s&x=%n%d");
    setHostAnswer("LocalizedString:AppID", "jp.co.kestrowe.escape");
    std::string url;
    MyAPI::GetAppURL(url);
    EXPECT_EQ(url, "https://play.example/details?id=jp.co.kestrowe.escape&x=%n%d");

    CSettings::sharedSettings()->m_language = 1;
    // Drops the calls logged so far, so the check below sees only the one made with the language
    // setting 1 as its second argument.
    takeHostCalls();
    MyAPILocal::GetString("HowToText2", text);
    EXPECT_EQ(takeHostCalls(), "LocalizedString(HowToText2,1)");
}

TEST_F(HostBridgeJni, JavaReachesEveryNativeMethod)
{
    EXPECT_FALSE(callStaticBoolean(s_driver, "isBuildAmazonAppStore", "()Z"));
    EXPECT_TRUE(callStaticBoolean(s_driver, "isEnableGameFeat", "()Z"));

    RecordingDelegate delegate;
    // The signature (JI)V takes a 64-bit long and an int. Variadic arguments are not converted to
    // the types Java expects, so each is given its exact JNI type; the pointer goes through
    // intptr_t to become a number.
    callStatic(s_driver, "sendTweetEnd", "(JI)V", static_cast<jlong>(reinterpret_cast<intptr_t>(&delegate)), jint { 7 });
    // A zero handle stands for no delegate and must be ignored, so the results still hold only the
    // 7.
    callStatic(s_driver, "sendTweetEnd", "(JI)V", jlong { 0 }, jint { 9 });
    EXPECT_EQ(delegate.results, std::vector<int> { 7 });

    // An effect the host asks for comes back to the host's own effect player while effects are on.
    playEffectFromJava("se03");
    EXPECT_EQ(takeHostCalls(), "PlayEffectAsync(0,se03.ogg)");
    CSettings::sharedSettings()->settingSound = false;
    // With the sound setting off, neither a named effect nor a null one reaches the host.
    playEffectFromJava("se03");
    playEffectFromJava(nullptr);
    EXPECT_EQ(takeHostCalls(), "");

    AdMediationManager* manager = AdMediationManager::sharedAdMediationManager();
    // The check is relative to this value, so it does not depend on where the shared manager's
    // position stood.
    int before = manager->m_currentAd;
    callStatic(s_driver, "rotateAd", "()V");
    EXPECT_EQ(manager->m_currentAd, before + 1);
    // The rotation asks about the connection once; answered with false below, the same call leaves
    // the position alone.
    EXPECT_EQ(takeHostCalls(), "IsInternetConnection()");
    setHostAnswer("IsInternetConnection", "false");
    callStatic(s_driver, "rotateAd", "()V");
    EXPECT_EQ(manager->m_currentAd, before + 1);

    // Checked beforehand, so the director's end can only come from the exit call.
    ASSERT_FALSE(engine::Director::shared().hasEnded());
    callStatic(s_driver, "exit", "()V");
    EXPECT_TRUE(engine::Director::shared().hasEnded());
}

TEST_F(HostBridgeJni, TenThousandCallsLeaveNoLocalReferenceBehind)
{
    constexpr char const* log = "bridgetest/HostLog";
    setHostAnswer("LocalizedString:AppID", "jp.co.kestrowe.escape");
    // Switched on after the answer is set, so the exact count below is about the strings of the
    // loop.
    callStatic(log, "setTracking", "(Z)V", jboolean { JNI_TRUE });
    constexpr int rounds = 10000;
    for (int round = 0; round < rounds; ++round) {
        std::string text;
        MyAPI::GetString("AppID", text, -1);
        MyAPI::SendShareText("share", "/tmp/picture.png");
        MyAPI::IsInstalledApp("abc");
        // Stops at the first wrong answer instead of reporting the same failure for thousands of
        // rounds.
        ASSERT_EQ(text, "jp.co.kestrowe.escape");
    }
    // Empties the log of the three calls a round makes, 30000 lines in all.
    takeHostCalls();
    // Each round hands Java four strings and gets one back; a leaked reference would keep one alive.
    // Checked JNI also warns (failing the test in TearDown) once a thread holds too many references.
    EXPECT_EQ(callStaticInt(log, "trackedCount", "()I"), rounds * 5);
    EXPECT_EQ(callStaticInt(log, "liveTracked", "()I"), 0);
    // The VM is shared by the tests of the process, so tracking must not stay on for the next one.
    callStatic(log, "setTracking", "(Z)V", jboolean { JNI_FALSE });
}
