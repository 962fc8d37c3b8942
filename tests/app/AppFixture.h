#pragma once

#include "app/AppDelegate.h"
#include "app/LayerBase.h"
#include "app/TextureUpdateManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"
#include "engine/services/UserDefault.h"
#include "storage/CSettings.h"
#include "support/GameFixture.h"
#include "support/RecordingHost.h"

#include <memory>
#include <string>
#include <vector>

// The application shell on a headless director and a game context of its own: a recording host
// (offline, so the services never reach the network), recording audio, captured log lines and a
// store file in the temporary folder.
class AppFixture : public testing_support::GameFixture {
protected:
    AppFixture() { m_host.online = false; }

    void engineStarted() override
    {
        GameFixture::engineStarted();
        engine::UserDefault::shared().setXMLFilePath((tempDir() / "UserDefault.xml").string());
        engine::AudioEngine::shared().setBackend(m_audio);
        engine::setLogSink([this](std::string const& line) { m_log.push_back(line); });
        m_host.install();
    }

    // These fetch the shared object at each call and so stay right after `resetSingletons`; a
    // reference kept from before it does not.
    AdMediationManager& ads() { return *AdMediationManager::sharedAdMediationManager(); }
    CAppInfoDownloadManager& catalogue() { return *CAppInfoDownloadManager::sharedAppInfoDownloadManager(); }
    TextureUpdateManager& textures() { return *TextureUpdateManager::sharedTextureUpdateManager(); }

    std::vector<engine::RecordingAudioBackend::Kind> audioKinds() const
    {
        std::vector<engine::RecordingAudioBackend::Kind> kinds;
        for (auto const& call : m_audio->calls)
            kinds.push_back(call.kind);
        return kinds;
    }

    testing_support::RecordingHost m_host;
    // Shared with the audio engine, while the fixture keeps its own handle to read the recorded
    // calls.
    std::shared_ptr<engine::RecordingAudioBackend> m_audio = std::make_shared<engine::RecordingAudioBackend>();
    std::vector<std::string> m_log;
};

// A screen layer that writes what it is told into a shared journal.
class JournalLayer : public LayerBase {
public:
    static JournalLayer* create(std::vector<std::string>* journal, std::string name)
    {
        return engine::createAutoreleased<JournalLayer>(journal, std::move(name));
    }

    using LayerBase::init;
    bool init(std::vector<std::string>* journal, std::string name)
    {
        m_journal = journal;
        m_name = std::move(name);
        return initWithColor({ 0, 0, 0, 255 });
    }

    // The base handler is not called, so the journal line is the only effect; the foreground
    // handler below does pass the event on.
    void applicationDidEnterBackground() override { write("background"); }
    void applicationWillEnterForeground() override
    {
        // What the application object has done by the time a layer is told.
        write(std::string("foreground after refresh request ")
            + (TextureUpdateManager::sharedTextureUpdateManager()->m_updatePending ? "yes" : "no"));
        LayerBase::applicationWillEnterForeground();
    }
    void TouchCancel() override { write("touch cancel"); }

private:
    void write(std::string const& text) { m_journal->push_back(m_name + ": " + text); }

    // Not owned: the vector must outlive the layer.
    std::vector<std::string>* m_journal { nullptr };
    std::string m_name;
};
