#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <memory>
#include <string>

class AdMediationManager;
class AppDelegateBase;
class CAppInfoDownloadManager;
class CSettings;
class TextureUpdateManager;

namespace engine {
class Scene;
}

// The game's process-wide state in one object, made after the engine's runtime and destroyed
// before it: every object a `shared...()` accessor of the game names, the links between the
// screens and the addresses of the publisher's servers. A host or a test makes one beside its
// runtime; the next one starts the game from nothing.
//
// Made in this order: the application slot (empty until the application object is made), the
// texture reload registry, the ad mediation settings, the promoted-app catalogue, the screen
// links and the addresses; the progress store is made on first use, as its making asks the host
// for the device's language. Teardown first ends the director, so that every scene of the game
// leaves while what it uses is still there (a download in flight lets go of its manager then),
// then lets go of everything in reverse order.
//
// One game context lives at a time; asking for it when none lives, or making a second one, stops
// the process with a message.
class GameContext {
public:
    GameContext();
    ~GameContext();
    GameContext(GameContext const&) = delete;
    GameContext& operator=(GameContext const&) = delete;

    static GameContext& current();
    // Whether one lives, for calls a host may make before the game is made or after it went.
    static bool exists();

    // The current application object: the newest one made, null before one is made and after it
    // went.
    AppDelegateBase* application() const { return m_application; }
    void setApplication(AppDelegateBase* application) { m_application = application; }

    CSettings& settings();
    TextureUpdateManager& textureUpdateManager() { return *m_textureUpdateManager; }
    AdMediationManager& adMediationManager() { return *m_adMediationManager; }
    CAppInfoDownloadManager& appInfoDownloadManager() { return *m_appInfoDownloadManager; }

    // How the screens reach those they lead to without including them: linked at start-up by
    // `AppDelegate::LinkScreens`, replaced by stand-ins in tests. An empty link keeps the screen
    // where it is.
    struct ScreenLinks {
        // The title's way to the game screen.
        std::function<engine::Scene*()> gameScene;
        // The game screen's ways back to the title and to the options screen over itself.
        std::function<engine::Scene*()> titleScene;
        std::function<engine::Scene*(bool fromGame)> optionScene;
    };
    ScreenLinks screens;

    // The publisher's servers; empty for the built-in default (see PromoServerSettings and
    // PublisherSiteSettings, which are the only readers).
    struct Addresses {
        std::string promotionServer;
        std::string site;
        std::string facebook;
    };
    Addresses addresses;

private:
    AppDelegateBase* m_application { nullptr };
    std::unique_ptr<TextureUpdateManager> m_textureUpdateManager;
    engine::Ref<AdMediationManager> m_adMediationManager;
    engine::Ref<CAppInfoDownloadManager> m_appInfoDownloadManager;
    std::unique_ptr<CSettings> m_settings;
};
