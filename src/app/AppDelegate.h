#pragma once

#include "app/AppDelegateBase.h"

// The game's application object: the progress store is the settings, and start-up ends by loading
// it and running the first scene. One is made by the host glue, in a game context, and lives as
// long as the game.
class AppDelegate : public AppDelegateBase {
public:
    // Undoes the links between the screens that start-up made.
    ~AppDelegate() override;

    CSettingsBase* GetSetting() override;
    // Loads the progress store, starts the promoted-app catalogue and the ad mediation settings
    // again, now with the stored settings, links the screens that lead to one another, and runs
    // the first scene.
    void applicationDidFinishLaunchingEnd() override;
};
