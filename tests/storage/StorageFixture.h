#pragma once

#include "support/GameFixture.h"
#include "engine/base/Random.h"
#include "support/RecordingHost.h"

#include "engine/services/UserDefault.h"
#include "storage/CSettings.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// A temporary store file read and written through the engine's user-default store, a fresh
// progress store, and a recording host that knows no texts yet. `restart` is the next start of the program.
class StorageFixture : public testing_support::GameFixture {
protected:
    void engineStarted() override
    {
        GameFixture::engineStarted();
        store().setXMLFilePath(m_storePath);
        m_host.install();
    }

    engine::UserDefault& store() { return engine::UserDefault::shared(); }

    // Forgets every object in memory, reads the file again and loads the progress store from it.
    CSettings& restart()
    {
        relaunch();
        CSettings& settings = *CSettings::sharedSettings();
        settings.Load();
        return settings;
    }

    // The scramble index that the next save draws is the first draw after seeding with `seed`.
    static unsigned seedDrawing(int index)
    {
        for (unsigned seed = 1;; ++seed) {
            engine::seedRandom(seed);
            if (static_cast<int>((static_cast<long long>(engine::nextRandom()) * 256) >> 31) == index)
                return seed;
        }
    }

    static void saveWithIndex(CSettings& settings, int index)
    {
        engine::seedRandom(seedDrawing(index));
        settings.Save();
    }

    std::string hashed(std::string const& text)
    {
        std::string name;
        CSettings::sharedSettings()->GetMD5String(text, name);
        return name;
    }

    // The raw store texts of a logical key's value entry and check entry.
    std::string rawValue(std::string const& key) { return store().getStringForKey(hashed(key).c_str(), "<none>"); }
    std::string rawCheck(std::string const& key) { return store().getStringForKey(hashed(key + "Check").c_str(), "<none>"); }
    int storedKeyCode() { return store().getIntegerForKey(hashed("keyCode").c_str(), -1); }

    // Host answers: the device language, a localized text by key and language, the store URL.
    void setLangJapanese(bool japanese) { m_host.localized["langCode"] = japanese ? "0" : "1"; }
    void setString(std::string const& key, int index, std::string const& text) { m_host.localizedByIndex[{ key, index }] = text; }
    void setAppURL(std::string const& url)
    {
        m_host.localized["AppURLFormatGoogle"] = "%s";
        m_host.localized["AppID"] = url;
    }

    std::string m_storePath = (tempDir() / "UserDefault.xml").string();
    testing_support::RecordingHost m_host;
};
