// The bridge against host doubles that lack most host methods: each call falls back as the
// bridge promises, and the methods that are there still work.
#include "HostBridgeFixture.h"

#include "platform/MyAPI.h"
#include "promo/AdMediationManager.h"

using namespace bridge_jni;

namespace {
class HostBridgeJniMissing : public HostBridgeFixture { };
}

TEST_F(HostBridgeJniMissing, MissingHostMethodsGiveTheFallbacks)
{
    CSettings::sharedSettings()->enablePopupAd = true;
    std::string text = "before";
    MyAPI::GetString("AppID", text, -1);
    EXPECT_EQ(text, "before");
    MyAPI::GetCachesPath(text);
    EXPECT_EQ(text, "before");
    EXPECT_TRUE(MyAPI::IsInternetConnection());
    EXPECT_TRUE(MyAPI::IsInstalledApp("abc"));
    EXPECT_FALSE(MyAPI::IsLangJapanese());

    expectHostCalls({
        // Counted as online, so the banner is asked for.
        { "banner", [] { MyAPI::ShowAdView(true, 1.0f); }, "showAdBanner()" },
        { "popup", [] { MyAPI::ShowPopupAdView(-1); }, "" },
        { "network", [] { MyAPI::SelectViewAd("performEventAdMob"); }, "" },
        { "quit", [] { MyAPI::ShowQuitMessageBox(); }, "" },
        { "view-port", [] { MyAPI::SetGLViewPoint(0, 0, 640, 960); }, "" },
        { "effect", [] { MyAPI::PlayEffectAsync("se01", false); }, "" },
        { "page still there", [] { MyAPI::OpenURLPopup("https://example.org/"); }, "OpenURL(https://example.org/)" },
    });

    // A rotation (the host's request, which a running game runs at its next frame) counts as online too.
    AdMediationManager* manager = AdMediationManager::sharedAdMediationManager();
    int before = manager->m_currentAd;
    MyAPI::RotateAd();
    EXPECT_EQ(manager->m_currentAd, before + 1);
}
