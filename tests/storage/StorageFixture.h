#pragma once

#include "support/HeadlessFixture.h"

#include "FakeHost.h"
#include "services/UserDefault.h"
#include "storage/CSettings.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// A temporary store file read and written through the engine's user-default store, a fresh
// progress store, and the stand-in host answers reset. `restart` is the next start of the program.
class StorageFixture : public testing_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        fake_host::reset();
        CSettings::resetSharedSettings();
        m_storePath = (tempDir() / "UserDefault.xml").string();
        openStore();
    }

    void TearDown() override
    {
        CSettings::resetSharedSettings();
        engine::UserDefault::shared().reset();
        HeadlessFixture::TearDown();
    }

    engine::UserDefault& store() { return engine::UserDefault::shared(); }

    // Forgets every object in memory, reads the file again and loads the progress store from it.
    CSettings& restart()
    {
        CSettings::resetSharedSettings();
        openStore();
        CSettings& settings = *CSettings::sharedSettings();
        settings.Load();
        return settings;
    }

    // The scramble index that the next save draws is the first rand() after srand(seed).
    static unsigned seedDrawing(int index)
    {
        for (unsigned seed = 1;; ++seed) {
            std::srand(seed);
            if (static_cast<int>((static_cast<long long>(std::rand()) * 256) >> 31) == index)
                return seed;
        }
    }

    static void saveWithIndex(CSettings& settings, int index)
    {
        std::srand(seedDrawing(index));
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

    std::string m_storePath;

private:
    void openStore()
    {
        store().reset();
        store().setXMLFilePath(m_storePath);
    }
};
