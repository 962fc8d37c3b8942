#pragma once

#include "engine/services/StringTable.h"

#include "engine/host/HostCalls.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct SDL_Window;

namespace desktop {

// True for an absolute http or https address made only of the characters an address may hold,
// so nothing a downloaded catalogue names can reach the opener as anything but a web page.
bool isWebAddress(std::string const& url);
// The text with every control character (line breaks, escape sequences) turned into a space, so a
// shared text can neither break the terminal's line nor reach the clipboard as a command.
std::string withoutControlCharacters(std::string text);

// What the ad methods asked the desktop to show: the banner's network and whether it is shown,
// and a popup ad waiting to be dismissed.
struct AdRequests {
    std::string network;
    bool bannerShown { false };
    std::optional<int> popupType;
    bool operator==(AdRequests const&) const = default;
};

// The desktop's stand-in for the phone's host activity: answers the game's host calls in C++
// over the table transport of the host-call service.
class DesktopHost {
public:
    struct Settings {
        // The texts' language when the game asks for "the device language": 0 Japanese, 1 English.
        int language { 1 };
        bool online { true };
        // Without a window there is no browser, clipboard or dialog to show; those go to stderr.
        bool headless { true };
        // The folder for downloaded files; empty for "caches" in the data folder.
        std::string cachesPath;
    };

    explicit DesktopHost(Settings settings);
    // Stops answering: the service goes back to "not found" for every call.
    ~DesktopHost();
    DesktopHost(DesktopHost const&) = delete;
    DesktopHost& operator=(DesktopHost const&) = delete;

    // Reads the strings files from the resource folder; false (and a line on stderr) when one is
    // missing or malformed, in which case its texts fall back as a missing host method would.
    bool loadStrings(std::string const& resourceRoot);
    // The table of the host's answers, for the game host to call through; made on first use and
    // answering as long as this host lives.
    std::shared_ptr<engine::HostTransport> transport();
    // Becomes the transport of the host-call service itself, for tools that drive the director
    // without a game host.
    void install();
    void setWindow(SDL_Window* window) { m_window = window; }

    // The answers, as the host methods give them.
    // The text of `key` in language `index` (-1 the desktop's, 0 Japanese, 1 English); none when unknown.
    std::optional<std::string> localizedString(std::string const& key, int index) const;
    // The caches folder of the settings, created when missing; none when it cannot be made.
    std::optional<std::string> cachesPath() const;
    void openURL(std::string const& url) const;
    void playEffect(bool loop, std::string const& file) const;
    void shareText(std::optional<std::string> const& text, std::optional<std::string> const& image);
    void showQuitMessageBox();

    std::array<int, 4> const& viewPoint() const { return m_viewPoint; }
    // True while the game's quit question waits for the player's answer; the window asks it.
    bool quitAsked() const { return m_quitAsked; }
    // The player's answer: yes ends the game, no lets it go on.
    void answerQuit(bool quit);
    // True once the player answered yes to the quit question. The desktop's loop checks it between
    // frames and then ends the game, so no screen is torn down while its own key handler still runs.
    bool quitChosen() const { return m_quitChosen; }
    // A text the host shows itself (the quit question and its answers, the placeholders, the
    // notices) in the game's current language, which the player may have switched since the start.
    std::string gameText(char const* key) const;
    // True once after the game shared a text to the clipboard, for the window's notice.
    bool takeShareNotice() { return std::exchange(m_shareNotice, false); }

    AdRequests const& adRequests() const { return m_ads; }
    void dismissPopupAd() { m_ads.popupType.reset(); }

private:
    Settings m_settings;
    std::array<std::optional<engine::StringTable>, 2> m_strings;
    std::shared_ptr<engine::TableHostTransport> m_table;
    SDL_Window* m_window { nullptr };
    std::array<int, 4> m_viewPoint {};
    AdRequests m_ads;
    bool m_quitAsked { false };
    bool m_quitChosen { false };
    bool m_shareNotice { false };
};

}
