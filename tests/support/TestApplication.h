#pragma once

#include "app/AppDelegateBase.h"
#include "storage/CSettings.h"

namespace testing_support {

// The application object for tests: current while it lives, handing out the progress store as the
// settings, as the game's own application class does.
class TestApplication : public AppDelegateBase {
public:
    CSettingsBase* GetSetting() override { return CSettings::sharedSettings(); }
};

}
