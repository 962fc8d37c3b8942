#pragma once

#include "assetgen/Strings.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine {
class TableHostTransport;
}

namespace desktop {

// True for an absolute http or https address made only of the characters an address may hold,
// so nothing a downloaded catalogue names can reach the opener as anything but a web page.
bool isWebAddress(std::string const& url);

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
    };

    explicit DesktopHost(Settings settings);
    // Stops answering: the service goes back to "not found" for every call.
    ~DesktopHost();
    DesktopHost(DesktopHost const&) = delete;
    DesktopHost& operator=(DesktopHost const&) = delete;

    // Reads the strings files from the resources; false (and a line on stderr) when one is
    // missing or malformed, in which case its texts fall back as a missing host method would.
    bool loadStrings();
    // Becomes the transport of the host-call service.
    void install();
    void setWindow(SDL_Window* window) { m_window = window; }

    // The answers, as the host methods give them.
    // The text of `key` in language `index` (-1 the desktop's, 0 Japanese, 1 English); none when unknown.
    std::optional<std::string> localizedString(std::string const& key, int index) const;
    // "<data folder>/caches", created when missing; none when it cannot be made.
    std::optional<std::string> cachesPath() const;
    void openURL(std::string const& url) const;
    void playEffect(bool loop, std::string const& file) const;
    void shareText(std::optional<std::string> const& text, std::optional<std::string> const& image) const;
    void showQuitMessageBox();

    std::array<int, 4> const& viewPoint() const { return m_viewPoint; }
    // True once the player answered yes to the quit question. The host loop checks it between
    // frames, so no screen is torn down while its own key handler still runs.
    bool quitChosen() const { return m_quitChosen; }
    void endGame() const;

private:
    Settings m_settings;
    std::array<std::optional<assetgen::StringTable>, 2> m_strings;
    std::shared_ptr<engine::TableHostTransport> m_transport;
    SDL_Window* m_window { nullptr };
    std::array<int, 4> m_viewPoint {};
    bool m_quitChosen { false };
};

}
