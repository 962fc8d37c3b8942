/*
 * Keeps a single pointer to the living context and routes each shared accessor through it, so the
 * managers live and die with that context. The constructor makes the three managers at once, while
 * the settings wait for their first use. Asking without a living context aborts the process
 * instead of returning null.
 */
#include "app/GameContext.h"

#include "app/AppDelegateBase.h"
#include "app/TextureUpdateManager.h"
#include "engine/scene/Director.h"
#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"
#include "storage/CSettings.h"

#include <cstdio>
#include <cstdlib>

namespace {

GameContext* s_current = nullptr;

[[noreturn]] void fatal(char const* message)
{
    std::fprintf(stderr, "GameContext: %s\n", message);
    std::fflush(stderr);
    std::abort();
}

// Made here and handed over without the extra reference `new` gives.
template<typename Manager>
engine::Ref<Manager> made()
{
    // The count goes from 1 at new to 2 in the Ref and back to 1 after release, leaving the Ref as
    // sole owner.
    engine::Ref<Manager> manager(new Manager());
    manager->release();
    return manager;
}

}

GameContext::GameContext()
{
    if (s_current)
        fatal("a second game context was made while one lives; destroy the first before making the next");
    // Set before the managers are made, so that their constructors can already reach current(); a
    // manager not yet made is still null then.
    s_current = this;
    m_textureUpdateManager = std::make_unique<TextureUpdateManager>();
    m_adMediationManager = made<AdMediationManager>();
    m_appInfoDownloadManager = made<CAppInfoDownloadManager>();
}

GameContext::~GameContext()
{
    engine::Director::shared().end();
    m_settings.reset();
    m_appInfoDownloadManager.reset();
    m_adMediationManager.reset();
    m_textureUpdateManager.reset();
    screens = {};
    m_application = nullptr;
    // Cleared last, because destructors run above may still call the shared accessors, which abort
    // once this is null.
    s_current = nullptr;
}

GameContext& GameContext::current()
{
    if (!s_current)
        fatal("the game's state was asked for with no game context alive; make a GameContext first");
    return *s_current;
}

bool GameContext::exists()
{
    return s_current != nullptr;
}

CSettings& GameContext::settings()
{
    if (!m_settings)
        m_settings = std::make_unique<CSettings>();
    return *m_settings;
}

// Each `shared...()` of the game is the current context's.

AppDelegateBase* AppDelegateBase::sharedApplication()
{
    return GameContext::current().application();
}

CSettings* CSettings::sharedSettings()
{
    return &GameContext::current().settings();
}

TextureUpdateManager* TextureUpdateManager::sharedTextureUpdateManager()
{
    return &GameContext::current().textureUpdateManager();
}

AdMediationManager* AdMediationManager::sharedAdMediationManager()
{
    return &GameContext::current().adMediationManager();
}

CAppInfoDownloadManager* CAppInfoDownloadManager::sharedAppInfoDownloadManager()
{
    return &GameContext::current().appInfoDownloadManager();
}
