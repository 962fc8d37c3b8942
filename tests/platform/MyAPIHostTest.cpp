/*
 * Checks which host calls MyAPI's static functions make and what they do with the answers. A
 * RecordingHost plays the platform: it notes each call with class path, method and arguments, and
 * answers from fields such as online, installed and localized, or lacks a method once that is
 * removed. Most tests clear the record, call MyAPI and then read the record back. Settings and the
 * ad manager are shared objects that outlive a single row, so rows set the fields they depend on.
 */
#include "platform/MyAPI.h"

#include "app/GameContext.h"
#include "engine/app/Runtime.h"
#include "platform/FormatText.h"
#include "promo/AdMediationManager.h"
#include "support/RecordingHost.h"
#include "support/TestApplication.h"

#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::describe;

namespace {

// Members are built from top to bottom and destroyed in reverse, so the runtime and the game exist
// before the host and outlast it.
class MyAPIHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made now, so its language lookup is not counted among a test's host calls.
        CSettings::sharedSettings();
        m_host.calls.clear();
    }

    engine::Runtime m_runtime;
    GameContext m_game;
    testing_support::RecordingHost m_host;
};

}

TEST_F(MyAPIHostTest, EachCallReachesItsHostMethodWithTheArgumentsInOrder)
{
    std::string out;
    struct Case {
        char const* name;
        std::function<void()> action;
        char const* classPath;
        char const* method;
        std::vector<std::string> arguments;
    };
    char const* const activity = "jp/co/kestrowe/commonlib/ActivityBase";
    char const* const ad = "jp/co/kestrowe/commonlib/AdActivity";
    // Arguments are compared as text, with a null string shown as "<null>". The order is the
    // host's, not the caller's: the loop flag comes before the file name, so ("se01.ogg", true)
    // arrives as "1", "se01.ogg". IsInstalledApp puts a package prefix before the name but passes
    // null on as null, and OpenAppStore hands over only its second argument.
    Case const cases[] = {
        { "text", [&] { MyAPI::GetString("HowToText1", out, 1); }, activity, "LocalizedString", { "HowToText1", "1" } },
        { "device text", [&] { MyAPI::GetString("AppID", out, -1); }, activity, "LocalizedString", { "AppID", "-1" } },
        { "caches", [&] { MyAPI::GetCachesPath(out); }, activity, "GetCachesPath", {} },
        { "online", [] { MyAPI::IsInternetConnection(); }, activity, "IsInternetConnection", {} },
        { "network", [] { MyAPI::SelectViewAd("performEventAdMob"); }, ad, "SelectViewAd", { "performEventAdMob" } },
        { "no network", [] { MyAPI::SelectViewAd(nullptr); }, ad, "SelectViewAd", { "<null>" } },
        { "hide", [] { MyAPI::HideAdViewAnimate(); }, ad, "hideAdBanner", {} },
        { "page", [] { MyAPI::OpenURLPopup("https://example.org/policy-en.html"); }, activity, "OpenURL",
            { "https://example.org/policy-en.html" } },
        { "store", [] { MyAPI::OpenAppStore("12345", "https://store.example/app"); }, activity, "OpenURL",
            { "https://store.example/app" } },
        { "looping effect", [] { MyAPI::PlayEffectAsyncCore("se01.ogg", true); }, activity, "PlayEffectAsync",
            { "1", "se01.ogg" } },
        { "effect", [] { MyAPI::PlayEffectAsyncCore("se02.ogg", false); }, activity, "PlayEffectAsync", { "0", "se02.ogg" } },
        { "share", [] { MyAPI::SendShareText("I escaped!", nullptr); }, activity, "SendShareText", { "I escaped!", "<null>" } },
        { "share picture", [] { MyAPI::SendShareText(nullptr, "/tmp/shot.png"); }, activity, "SendShareText",
            { "<null>", "/tmp/shot.png" } },
        { "installed", [] { MyAPI::IsInstalledApp("abc"); }, activity, "IsInstalledApp", { "jp.co.kestrowe.abc" } },
        { "installed null", [] { MyAPI::IsInstalledApp(nullptr); }, activity, "IsInstalledApp", { "<null>" } },
        { "quit", [] { MyAPI::ShowQuitMessageBox(); }, activity, "ShowQuitMessageBox", {} },
        { "view-port", [] { MyAPI::SetGLViewPoint(0, 12, 640, 972); }, activity, "SetGLViewPoint", { "0", "12", "640", "972" } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.calls.clear();
        c.action();
        // An ASSERT, because the lines below read calls[0], which does not exist if nothing was
        // recorded.
        ASSERT_EQ(m_host.calls.size(), 1u);
        EXPECT_EQ(m_host.calls[0].classPath, c.classPath);
        EXPECT_EQ(m_host.calls[0].method, c.method);
        EXPECT_EQ(describe(m_host.calls[0].arguments), c.arguments);
    }
}

// An output string is written only when the host has an answer, so a caller can put a default in
// it beforehand.
TEST_F(MyAPIHostTest, AnswersReplaceTheOutputAndMissingOnesLeaveIt)
{
    m_host.localized["AppID"] = "jp.co.kestrowe.escape";
    m_host.cachesPath = "/data/caches";
    std::string text = "before";
    std::string caches = "before";
    MyAPI::GetString("AppID", text, -1);
    MyAPI::GetCachesPath(caches);
    EXPECT_EQ(text, "jp.co.kestrowe.escape");
    EXPECT_EQ(caches, "/data/caches");

    // A null answer is no text either.
    text = "before";
    MyAPI::GetString("NoSuchKey", text, 0);
    EXPECT_EQ(text, "before");

    // Removing the method is a different failure from a null answer: now there is nothing to call
    // at all, and the outputs must still be left alone.
    m_host.remove("LocalizedString");
    m_host.remove("GetCachesPath");
    // The text still holds "before" from the null answer above, so only this one is set again.
    caches = "before";
    MyAPI::GetString("AppID", text, -1);
    MyAPI::GetCachesPath(caches);
    EXPECT_EQ(text, "before");
    EXPECT_EQ(caches, "before");
}

// A host that has the method is believed, even when it says no; one that lacks it counts as online
// and as having the app.
TEST_F(MyAPIHostTest, ConnectionAndInstalledAnswersFallBackToTrue)
{
    // The host's list holds full package names, while MyAPI is asked with the short name: "abc"
    // matches because the prefix is added on the way.
    m_host.installed = { "jp.co.kestrowe.abc" };
    m_host.online = false;
    EXPECT_FALSE(MyAPI::IsInternetConnection());
    EXPECT_TRUE(MyAPI::IsInstalledApp("abc"));
    EXPECT_FALSE(MyAPI::IsInstalledApp("xyz"));
    EXPECT_FALSE(MyAPI::IsInstalledApp(nullptr));

    m_host.remove("IsInternetConnection");
    m_host.remove("IsInstalledApp");
    // The host's online field is still false here, so this true can only come from the missing
    // method.
    EXPECT_TRUE(MyAPI::IsInternetConnection());
    EXPECT_TRUE(MyAPI::IsInstalledApp("xyz"));
}

TEST_F(MyAPIHostTest, BannerShowsOnlyWhenAskedAndOnline)
{
    struct Case {
        bool show;
        bool online;
        bool connectionMethodMissing;
        char const* method;
    };
    // A banner needs both the wish and the network; otherwise the hide call is sent, even if
    // nothing was asked for. In the third row online is false but the method is missing, so the
    // connection counts as present and the banner shows.
    Case const cases[] = {
        { true, true, false, "showAdBanner" },
        { true, false, false, "hideAdBanner" },
        { true, false, true, "showAdBanner" },
        { false, true, false, "hideAdBanner" },
        { false, false, false, "hideAdBanner" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.show << c.online << c.connectionMethodMissing);
        // Each row has its own host, since a method removed for one row would stay missing in the
        // next.
        testing_support::RecordingHost host;
        host.online = c.online;
        if (c.connectionMethodMissing)
            host.remove("IsInternetConnection");
        MyAPI::ShowAdView(c.show, 1.0f);
        auto banner = host.methods();
        ASSERT_FALSE(banner.empty());
        // Only the last call is compared, because the question about the connection may be
        // recorded before it.
        EXPECT_EQ(banner.back(), c.method);
        // The second argument of ShowAdView, 1.0f above, is not passed on to the host.
        EXPECT_THAT(host.callsTo(c.method)[0].arguments, IsEmpty());
    }
}

TEST_F(MyAPIHostTest, PopupAdNeedsTheSwitchAndTheNetwork)
{
    testing_support::TestApplication application;
    AdMediationManager* manager = AdMediationManager::sharedAdMediationManager();
    // The manager is shared with other tests, so its table is kept here and put back at the end.
    std::vector<int> savedTypes = manager->m_popupTypes;
    struct Case {
        char const* name;
        bool enabled;
        bool online;
        int type;
        std::vector<int> mediationTypes;
        std::vector<std::string> expectedCalls;
        int expectedType;
    };
    // Type -1 asks for any type, which the manager's table then decides: { 3 } gives 3, and an
    // empty table leaves -1 for the host. In the first two rows no popup is reached, so
    // expectedType is not looked at; in the others expectedCalls is not, and its empty list does
    // not mean that no call was made.
    Case const cases[] = {
        { "switched off: not even the network is asked", false, true, -1, { 3 }, {}, 0 },
        { "offline", true, false, -1, { 3 }, { "IsInternetConnection" }, 0 },
        { "any type: the mediation settings choose", true, true, -1, { 3 }, {}, 3 },
        { "any type without a table", true, true, -1, {}, {}, -1 },
        { "a given type is kept", true, true, 2, { 3 }, {}, 2 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.calls.clear();
        m_host.online = c.online;
        CSettings::sharedSettings()->enablePopupAd = c.enabled;
        manager->m_popupTypes = c.mediationTypes;
        MyAPI::ShowPopupAdView(c.type);
        auto popups = m_host.callsTo("ShowPopupAdView");
        if (c.enabled && c.online) {
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_THAT(describe(popups[0].arguments), ElementsAre(std::to_string(c.expectedType)));
        } else {
            // The whole list is compared, so a switched-off popup must not even cause the
            // connection question, and an offline one must cause nothing beyond it.
            EXPECT_EQ(m_host.methods(), c.expectedCalls);
        }
    }
    manager->m_popupTypes = savedTypes;
}

// The format is text from the host. Given to printf, a stray %d would read an argument that was
// not passed and %n would write through one, so only the first %s and the pair %% have a meaning
// here.
TEST_F(MyAPIHostTest, StoreAddressesFillTheFormatWithoutTreatingItAsPrintf)
{
    struct Case {
        char const* format;
        char const* expected;
    };
    Case const cases[] = {
        { "https://play.example/store/apps/details?id=%s", "https://play.example/store/apps/details?id=jp.co.kestrowe.escape" },
        { "%s/%d/%n/%x/100%%", "jp.co.kestrowe.escape/%d/%n/%x/100%" },
        { "no placeholder", "no placeholder" },
        { "%s and %s", "jp.co.kestrowe.escape and %s" },
        { "ends with %", "ends with %" },
    };
    m_host.localized["AppID"] = "jp.co.kestrowe.escape";
    for (Case const& c : cases) {
        SCOPED_TRACE(c.format);
        m_host.localized["AppURLFormatGoogle"] = c.format;
        m_host.calls.clear();
        std::string app;
        std::string review;
        std::string link = "before";
        MyAPI::GetAppURL(app);
        MyAPI::GetReviewURL(review);
        MyAPI::GetAppStoreLinkFormat(0, link);
        // The app address and the review address are both the filled format, while the link format
        // is returned raw, its %s still in place for the caller to fill.
        EXPECT_EQ(app, c.expected);
        EXPECT_EQ(review, c.expected);
        EXPECT_EQ(link, c.format);
        // The second argument is the language index. These lookups pass -1 whatever language the
        // player has chosen.
        for (auto const& call : m_host.calls)
            EXPECT_EQ(describe(call.arguments.at(1)), "-1");

        m_host.calls.clear();
        MyAPI::ShowAppReviewScreen();
        // Building the address takes text lookups too, so the record holds more than this one call
        // and has to be filtered.
        auto opened = m_host.callsTo("OpenURL");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_THAT(describe(opened[0].arguments), ElementsAre(c.expected));
    }
}

TEST_F(MyAPIHostTest, TheStoreFormatIsKeptWhenTheHostHasNone)
{
    m_host.remove("LocalizedString");
    std::string link = "before";
    MyAPI::GetAppStoreLinkFormat(0, link);
    EXPECT_EQ(link, "before");
}

TEST_F(MyAPIHostTest, FormatTextSubstitutesOnlyTheFirstPlaceholder)
{
    EXPECT_EQ(MyAPI::FormatText("", "x"), "");
    EXPECT_EQ(MyAPI::FormatText("%s", ""), "");
    // Inserted text is not scanned again, so a %s that comes in with the argument stays as it is.
    EXPECT_EQ(MyAPI::FormatText("a%sb", "%s"), "a%sb");
    // The scan goes from left to right and takes %% as a pair: it becomes %, the s after it is
    // plain text, and the next %s takes the x, giving "%sx".
    EXPECT_EQ(MyAPI::FormatText("%%s%s", "x"), "%sx");
    EXPECT_EQ(MyAPI::FormatText("%", "x"), "%");
}

TEST_F(MyAPIHostTest, FixedAnswersNeedNoHost)
{
    std::string scheme = "unchanged";
    EXPECT_TRUE(MyAPI::IsSoundPlayEnable());
    EXPECT_TRUE(MyAPI::IsEnableDownloadSSPSetting());
    MyAPI::GetURLScheme(scheme);
    EXPECT_EQ(scheme, "unchanged");
    // The answer is 0 whatever size and counts are asked for, and the two calls below are given
    // that same 0.
    EXPECT_EQ(MyAPI::MakeIconAdView(0, { 160, 32 }, 4, false, 50, 24), 0);
    MyAPI::ShowHideIconAdView(0, true);
    MyAPI::DestroyIconAdView(0);
    MyAPI::InitMask();
    // SetUp emptied the record, so an empty list here means that none of the calls above asked the
    // host anything.
    EXPECT_THAT(m_host.calls, IsEmpty());
}

TEST_F(MyAPIHostTest, LocalTextsFollowThePlayersLanguage)
{
    m_host.localized["NewGameConfirm1"] = "text";
    struct Case {
        int language;
        char const* index;
    };
    // Only language 0 is passed on as 0; every other value tried becomes 1. A setting of -1 must
    // not go through unchanged, because -1 is the index used for the device texts.
    for (Case c : { Case { 0, "0" }, Case { 1, "1" }, Case { 2, "1" }, Case { -1, "1" } }) {
        SCOPED_TRACE(c.language);
        m_host.calls.clear();
        CSettings::sharedSettings()->m_language = c.language;
        std::string out;
        MyAPILocal::GetString("NewGameConfirm1", out);
        EXPECT_EQ(out, "text");
        ASSERT_EQ(m_host.calls.size(), 1u);
        EXPECT_THAT(describe(m_host.calls[0].arguments), ElementsAre("NewGameConfirm1", c.index));
    }
}
