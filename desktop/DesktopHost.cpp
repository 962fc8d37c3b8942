#include "DesktopHost.h"

#include "engine/app/Runtime.h"

#include "engine/services/FileUtils.h"
#include "platform/LocalizedStrings.h"
#include "platform/MyAPI.h"
#include "storage/CSettings.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace desktop {

namespace {

constexpr char const* kActivity = "jp/co/kestrowe/commonlib/ActivityBase";
constexpr char const* kAdActivity = "jp/co/kestrowe/commonlib/AdActivity";
constexpr std::string_view kEffectExtension = ".ogg";

// Letters and digits plus the characters an address may hold unescaped (RFC 3986).
bool isAddressCharacter(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

std::optional<std::string> textArgument(std::vector<engine::HostArgument> const& arguments, size_t index)
{
    return std::get<std::optional<std::string>>(arguments[index]);
}

int32_t intArgument(std::vector<engine::HostArgument> const& arguments, size_t index)
{
    return std::get<int32_t>(arguments[index]);
}

// Waits for a started program off the main thread, so it never blocks a frame nor stays a zombie.
void reapWhenDone(pid_t child)
{
    std::thread([child] {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}

std::string withoutControlCharacters(std::string text)
{
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    return text;
}

bool isWebAddress(std::string const& url)
{
    std::string_view rest(url);
    if (rest.starts_with("https://"))
        rest.remove_prefix(8);
    else if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/')
        return false;
    for (char c : rest) {
        if (!isAddressCharacter(c))
            return false;
    }
    return true;
}

DesktopHost::DesktopHost(Settings settings)
    : m_settings(settings)
{
}

DesktopHost::~DesktopHost()
{
    if (!m_table)
        return;
    if (engine::Runtime::exists()) {
        engine::HostCalls& calls = engine::HostCalls::shared();
        if (calls.transport() == m_table.get())
            calls.setTransport(nullptr);
    }
    // Whoever still holds the table gets "not found" from now on, never an answer from a host
    // that is gone.
    *m_table = engine::TableHostTransport();
}

bool DesktopHost::loadStrings(std::string const& resourceRoot)
{
    bool complete = true;
    for (LocalizedStrings::Language const& language : LocalizedStrings::kLanguages) {
        std::string error = "missing from the resources";
        std::optional<engine::StringTable> table;
        std::error_code code;
        if (std::filesystem::is_regular_file(std::filesystem::path(resourceRoot) / language.fileName, code))
            table = LocalizedStrings::Load(resourceRoot, language.index, error);
        if (!table) {
            std::fprintf(stderr, "escape-room: cannot use %s: %s\n", language.fileName, error.c_str());
            complete = false;
        }
        m_strings[size_t(language.index)] = std::move(table);
    }
    return complete;
}

void DesktopHost::install()
{
    engine::HostCalls::shared().setTransport(transport());
}

std::shared_ptr<engine::HostTransport> DesktopHost::transport()
{
    if (m_table)
        return m_table;
    m_table = std::make_shared<engine::TableHostTransport>();
    engine::TableHostTransport& table = *m_table;
    using Arguments = std::vector<engine::HostArgument>;
    using Value = engine::HostResultValue;

    table.add(kActivity, "LocalizedString", "(Ljava/lang/String;I)Ljava/lang/String;", [this](Arguments const& a) -> Value {
        std::optional<std::string> key = textArgument(a, 0);
        return key ? localizedString(*key, intArgument(a, 1)) : std::nullopt;
    });
    table.add(kActivity, "GetCachesPath", "()Ljava/lang/String;", [this](Arguments const&) -> Value { return cachesPath(); });
    table.add(kActivity, "IsInternetConnection", "()Z", [this](Arguments const&) -> Value { return m_settings.online; });
    table.add(kActivity, "OpenURL", "(Ljava/lang/String;)V", [this](Arguments const& a) -> Value {
        if (std::optional<std::string> url = textArgument(a, 0))
            openURL(*url);
        return {};
    });
    table.add(kActivity, "PlayEffectAsync", "(ILjava/lang/String;)V", [this](Arguments const& a) -> Value {
        if (std::optional<std::string> file = textArgument(a, 1))
            playEffect(intArgument(a, 0) != 0, *file);
        return {};
    });
    table.add(kActivity, "SendShareText", "(Ljava/lang/String;Ljava/lang/String;)V", [this](Arguments const& a) -> Value {
        shareText(textArgument(a, 0), textArgument(a, 1));
        return {};
    });
    // No store app to ask, so every promoted app counts as not installed and may be shown.
    table.add(kActivity, "IsInstalledApp", "(Ljava/lang/String;)Z", [](Arguments const&) -> Value { return false; });
    table.add(kActivity, "ShowQuitMessageBox", "()V", [this](Arguments const&) -> Value {
        showQuitMessageBox();
        return {};
    });
    table.add(kActivity, "SetGLViewPoint", "(IIII)V", [this](Arguments const& a) -> Value {
        m_viewPoint = { intArgument(a, 0), intArgument(a, 1), intArgument(a, 2), intArgument(a, 3) };
        return {};
    });
    // There are no ad networks on the desktop: the window shows placeholders where the ads would
    // be, so their rotation and hiding can be seen.
    table.add(kAdActivity, "SelectViewAd", "(Ljava/lang/String;)V", [this](Arguments const& a) -> Value {
        m_ads.network = withoutControlCharacters(textArgument(a, 0).value_or(""));
        return {};
    });
    table.add(kAdActivity, "showAdBanner", "()V", [this](Arguments const&) -> Value {
        m_ads.bannerShown = true;
        return {};
    });
    table.add(kAdActivity, "hideAdBanner", "()V", [this](Arguments const&) -> Value {
        m_ads.bannerShown = false;
        return {};
    });
    table.add(kAdActivity, "ShowPopupAdView", "(I)V", [this](Arguments const& a) -> Value {
        m_ads.popupType = intArgument(a, 0);
        return {};
    });
    return m_table;
}

std::optional<std::string> DesktopHost::localizedString(std::string const& key, int index) const
{
    if (index == -1)
        index = m_settings.language;
    if (index < 0 || size_t(index) >= m_strings.size() || !m_strings[size_t(index)])
        return std::nullopt;
    return m_strings[size_t(index)]->find(key);
}

std::optional<std::string> DesktopHost::cachesPath() const
{
    std::string path = m_settings.cachesPath.empty() ? engine::FileUtils::shared().getWritablePath() + "caches" : m_settings.cachesPath;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (!std::filesystem::is_directory(path, error))
        return std::nullopt;
    return path;
}

void DesktopHost::openURL(std::string const& url) const
{
    if (!isWebAddress(url)) {
        // Not echoed: it may hold anything, terminal control sequences included.
        std::fprintf(stderr, "escape-room: not opening an address that is not a plain http(s) page\n");
        return;
    }
    if (!m_settings.headless) {
        // An argument vector and no shell: the address is one argument and nothing else.
        std::string argument = url;
        char program[] = "xdg-open";
        char* arguments[] = { program, argument.data(), nullptr };
        pid_t child = 0;
        if (::posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) == 0) {
            reapWhenDone(child);
            return;
        }
    }
    std::fprintf(stderr, "escape-room: open this page in a browser: %s\n", url.c_str());
}

void DesktopHost::playEffect(bool loop, std::string const& file) const
{
    // The game asks the host to play "<name>.ogg" asynchronously; the desktop plays it at once on
    // the engine's effect player, which takes the base name. (Answering with the game's own
    // asynchronous entry would ask the host again, without end.)
    std::string_view name(file);
    if (!name.ends_with(kEffectExtension))
        return;
    name.remove_suffix(kEffectExtension.size());
    MyAPI::PlayEffect(std::string(name).c_str(), loop);
}

void DesktopHost::shareText(std::optional<std::string> const& text, std::optional<std::string> const& image)
{
    if (!text)
        return;
    // The clipboard gets the text as the terminal shows it: pasted into a shell, a line break
    // would run what follows it.
    if (m_window)
        m_shareNotice = SDL_SetClipboardText(withoutControlCharacters(*text).c_str()) == 0;
    std::fprintf(stderr, "escape-room: shared%s: %s%s\n", m_window ? " (on the clipboard)" : "", withoutControlCharacters(*text).c_str(),
        image ? (" [picture " + withoutControlCharacters(*image) + "]").c_str() : "");
}

void DesktopHost::showQuitMessageBox()
{
    // Headless there is no one to ask, so the game goes on.
    if (!m_settings.headless)
        m_quitAsked = true;
}

void DesktopHost::answerQuit(bool quit)
{
    m_quitAsked = false;
    if (quit)
        m_quitChosen = true;
}

std::string DesktopHost::gameText(char const* key) const
{
    int language = CSettings::sharedSettings()->m_language != 0 ? 1 : 0;
    return localizedString(key, language).value_or(key);
}

}
