/*
 * Answers the library's host calls from settable fields and keeps a log of them. The constructor
 * registers one handler per entry of the method table and installs the transport; each handler
 * first appends to `calls`, then picks an answer by method name. Answers are read at the moment of
 * the call, so a test may change them at any time. The query methods are views over the same log,
 * which grows until the test clears it.
 */
#include "support/RecordingHost.h"

#include <algorithm>

namespace testing_support {

namespace {

constexpr char const* s_activity = "jp/co/kestrowe/commonlib/ActivityBase";
constexpr char const* s_adActivity = "jp/co/kestrowe/commonlib/AdActivity";

// The host interface: every static method the library may call, with its JNI signature.
struct HostMethod {
    char const* classPath;
    char const* method;
    char const* signature;
};
// Class path, name and signature together identify an entry, both when it is added and when it is
// removed. A new method that returns a value also needs a branch in the handler below, or it will
// answer with nothing, like the void ones.
constexpr HostMethod s_hostMethods[] = {
    { s_activity, "LocalizedString", "(Ljava/lang/String;I)Ljava/lang/String;" },
    { s_activity, "GetCachesPath", "()Ljava/lang/String;" },
    { s_activity, "IsInternetConnection", "()Z" },
    { s_activity, "OpenURL", "(Ljava/lang/String;)V" },
    { s_activity, "PlayEffectAsync", "(ILjava/lang/String;)V" },
    { s_activity, "SendShareText", "(Ljava/lang/String;Ljava/lang/String;)V" },
    { s_activity, "IsInstalledApp", "(Ljava/lang/String;)Z" },
    { s_activity, "ShowQuitMessageBox", "()V" },
    { s_activity, "SetGLViewPoint", "(IIII)V" },
    { s_adActivity, "SelectViewAd", "(Ljava/lang/String;)V" },
    { s_adActivity, "showAdBanner", "()V" },
    { s_adActivity, "hideAdBanner", "()V" },
    { s_adActivity, "ShowPopupAdView", "(I)V" },
};

// Throws when the argument is absent or is not a text, so a call of the wrong shape does not pass
// unnoticed; a null text comes back as an empty optional.
std::optional<std::string> textArgument(std::vector<engine::HostArgument> const& arguments, size_t index)
{
    return std::get<std::optional<std::string>>(arguments.at(index));
}

}

RecordingHost::RecordingHost()
    : m_table(std::make_shared<engine::TableHostTransport>())
{
    for (HostMethod const& entry : s_hostMethods) {
        // A `std::string`, so that the comparisons below go by content and not by pointer.
        std::string method = entry.method;
        // The handler holds a plain `this`, which is why the class cannot be copied and why the
        // destructor takes the table out of the engine.
        m_table->add(entry.classPath, entry.method, entry.signature,
            [this, entry, method](std::vector<engine::HostArgument> const& arguments) -> engine::HostResultValue {
                calls.push_back({ entry.classPath, method, entry.signature, arguments });
                if (method == "LocalizedString") {
                    std::string key = textArgument(arguments, 0).value_or("");
                    // With "title" stored for index 1 here and under `localized` too, index 1 gets
                    // the first text and index 0 falls back to the second.
                    auto byIndex = localizedByIndex.find({ key, std::get<int32_t>(arguments.at(1)) });
                    if (byIndex != localizedByIndex.end())
                        return std::optional<std::string>(byIndex->second);
                    auto found = localized.find(key);
                    if (found == localized.end())
                        return std::optional<std::string>();
                    return std::optional<std::string>(found->second);
                }
                if (method == "GetCachesPath")
                    return std::optional<std::string>(cachesPath);
                if (method == "IsInternetConnection")
                    return online;
                if (method == "IsInstalledApp") {
                    std::optional<std::string> name = textArgument(arguments, 0);
                    // A null package name counts as not installed.
                    return name && std::find(installed.begin(), installed.end(), *name) != installed.end();
                }
                return std::monostate();
            });
    }
    install();
}

void RecordingHost::install()
{
    // A relaunch brings a new engine, so the fixture has to call this again; the handlers and the
    // log carry over.
    engine::HostCalls::shared().setTransport(m_table);
}

RecordingHost::~RecordingHost()
{
    // Another transport may have been installed since; that one is left in place.
    if (engine::HostCalls::shared().transport() == m_table.get())
        engine::HostCalls::shared().setTransport(nullptr);
}

void RecordingHost::remove(std::string const& method)
{
    // An unknown name removes nothing and reports nothing.
    for (HostMethod const& entry : s_hostMethods)
        if (method == entry.method)
            m_table->remove(entry.classPath, entry.method, entry.signature);
}

std::vector<RecordingHost::Call> RecordingHost::callsTo(std::string const& method) const
{
    std::vector<Call> result;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(result),
        [&](Call const& call) { return call.method == method; });
    return result;
}

std::vector<std::string> RecordingHost::effectsPlayed() const
{
    std::vector<std::string> names;
    for (Call const& call : callsTo("PlayEffectAsync")) {
        // The file name is the last argument, after the number. "se00.ogg" becomes "se00"; without
        // a dot, `find` gives `npos` and the whole name is kept.
        std::string file = describe(call.arguments.back());
        names.push_back(file.substr(0, file.find('.')));
    }
    return names;
}

std::vector<std::string> RecordingHost::methods() const
{
    std::vector<std::string> result;
    for (Call const& call : calls)
        result.push_back(call.method);
    return result;
}

std::string describe(engine::HostArgument const& argument)
{
    if (auto const* text = std::get_if<std::optional<std::string>>(&argument))
        return text->value_or("<null>");
    if (auto const* number = std::get_if<int32_t>(&argument))
        return std::to_string(*number);
    // Reached when the argument is neither text nor integer; `std::get` throws if it is not a bool
    // either.
    return std::get<bool>(argument) ? "true" : "false";
}

std::vector<std::string> describe(std::vector<engine::HostArgument> const& arguments)
{
    std::vector<std::string> result;
    for (engine::HostArgument const& argument : arguments)
        result.push_back(describe(argument));
    return result;
}

}
