// The platform functions answered by the host activity, written once over the host-call service,
// plus the composites built from localized texts and the fixed answers of this platform.
#include "platform/MyAPI.h"

#include "app/AppDelegateBase.h"
#include "engine/host/HostCalls.h"
#include "platform/FormatText.h"
#include "storage/CSettingsBase.h"

#include <optional>
#include <vector>

namespace MyAPI {

namespace {

// JNI names a class by its path with slashes, not dots. Each call below must name the class that
// declares the Java method, or the method is not found and the call is skipped.
constexpr char const* kActivity = "jp/co/kestrowe/commonlib/ActivityBase";
constexpr char const* kAdActivity = "jp/co/kestrowe/commonlib/AdActivity";

// A text argument of a host method; a null pointer reaches the host as a null string.
engine::HostArgument text(char const* value)
{
    // The explicit optional gives both arms of the conditional a common type, as `std::nullopt`
    // has no text type of its own.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// `signature` is the JNI descriptor of the Java method, and `arguments` must match it in number,
// order and type: "(ILjava/lang/String;)V" takes an int, then a string, and returns nothing.
engine::HostResult call(char const* classPath, char const* method, char const* signature,
    std::vector<engine::HostArgument> arguments = {})
{
    return engine::HostCalls::shared().call(classPath, method, signature, arguments);
}

// Replaces `out` with the returned text; a missing method or a null answer leaves it as it was.
void assignReturnedText(engine::HostResult const& result, std::string& out)
{
    if (std::optional<std::string> value = result.string())
        out = *value;
}

}

// The index goes to the host unchanged: the store texts below ask with -1, `MyAPILocal::GetString`
// with 0 or 1. As a missing answer keeps `out`, callers that must notice one pass in an empty
// string.
void GetString(char const* key, std::string& out, int index)
{
    assignReturnedText(call(kActivity, "LocalizedString", "(Ljava/lang/String;I)Ljava/lang/String;",
                           { text(key), int32_t { index } }),
        out);
}

void GetCachesPath(std::string& out)
{
    assignReturnedText(call(kActivity, "GetCachesPath", "()Ljava/lang/String;"), out);
}

bool IsInternetConnection()
{
    engine::HostResult result = call(kActivity, "IsInternetConnection", "()Z");
    // A host without this method counts as online, so the ad functions that ask here first still
    // run there.
    return result.found ? result.boolean(true) : true;
}

void SelectViewAd(char const* name)
{
    call(kAdActivity, "SelectViewAd", "(Ljava/lang/String;)V", { text(name) });
}

void ShowAdView(bool show, float)
{
    // Asking to show the banner while offline hides it instead, so `show` true without a network
    // calls hideAdBanner. The duration is not used here.
    bool online = IsInternetConnection();
    call(kAdActivity, show && online ? "showAdBanner" : "hideAdBanner", "()V");
}

void ShowPopupAdView(int type)
{
    AppDelegateBase* application = AppDelegateBase::sharedApplication();
    CSettingsBase* settings = application ? application->GetSetting() : nullptr;
    // The player's settings are tested before the network, so a switched-off popup costs no host
    // call. Without an application object there are no settings, and no popup is shown.
    if (!settings || !settings->enablePopupAd)
        return;
    if (!IsInternetConnection())
        return;
    // A negative type means "choose one" and is replaced by the mediation manager's pick; 0 and
    // above go to the host as given.
    if (type < 0)
        type = GetRandomPopupAdType();
    call(kAdActivity, "ShowPopupAdView", "(I)V", { int32_t { type } });
}

void HideAdViewAnimate()
{
    call(kAdActivity, "hideAdBanner", "()V");
}

void OpenURLPopup(char const* url)
{
    call(kActivity, "OpenURL", "(Ljava/lang/String;)V", { text(url) });
}

// The app id is ignored on this platform; the URL alone decides what opens.
void OpenAppStore(char const*, char const* url)
{
    OpenURLPopup(url);
}

void ShowAppReviewScreen()
{
    std::string url;
    GetReviewURL(url);
    OpenURLPopup(url.c_str());
}

void PlayEffectAsyncCore(char const* file, bool loop)
{
    // The Java method takes the loop flag first and the file second, the reverse of this function,
    // and wants the flag as an int: 1 or 0.
    call(kActivity, "PlayEffectAsync", "(ILjava/lang/String;)V", { int32_t { loop ? 1 : 0 }, text(file) });
}

void SendShareText(char const* shareText, char const* image)
{
    call(kActivity, "SendShareText", "(Ljava/lang/String;Ljava/lang/String;)V", { text(shareText), text(image) });
}

// `name` is only the last part of the package name and is appended to the fixed prefix. A null
// name sends a null package, not the bare prefix.
bool IsInstalledApp(char const* name)
{
    std::optional<std::string> package;
    if (name)
        package = std::string("jp.co.kestrowe.") + name;
    engine::HostResult result = call(kActivity, "IsInstalledApp", "(Ljava/lang/String;)Z", { package });
    return result.found ? result.boolean(true) : true;
}

void ShowQuitMessageBox()
{
    call(kActivity, "ShowQuitMessageBox", "()V");
}

void SetGLViewPoint(int x1, int y1, int x2, int y2)
{
    call(kActivity, "SetGLViewPoint", "(IIII)V", { int32_t { x1 }, int32_t { y1 }, int32_t { x2 }, int32_t { y2 } });
}

// Unlike `GetString`, this overwrites `out` every time: both texts start empty, so one the host
// does not answer is formatted as an empty string.
void GetAppURL(std::string& out)
{
    std::string format;
    std::string appId;
    GetString("AppURLFormatGoogle", format, -1);
    GetString("AppID", appId, -1);
    out = FormatText(format, appId);
}

void GetReviewURL(std::string& out)
{
    GetAppURL(out);
}

// The store number is ignored, so each store gets the same format. `out` keeps its old value when
// the host has no answer.
void GetAppStoreLinkFormat(int, std::string& out)
{
    GetString("AppURLFormatGoogle", out, -1);
}

bool IsSoundPlayEnable()
{
    return true;
}

bool IsEnableDownloadSSPSetting()
{
    return true;
}

// Leaves `out` as the caller passed it.
void GetURLScheme(std::string&)
{
}

int MakeIconAdView(int, engine::Vec2 const&, int, bool, int, int)
{
    return 0;
}

void ShowHideIconAdView(int, bool)
{
}

void DestroyIconAdView(int)
{
}

void InitMask()
{
}

}
