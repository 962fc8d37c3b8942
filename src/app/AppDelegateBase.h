#pragma once

#include "engine/app/Application.h"

#include <cstdint>

class CSettingsBase;

// The common part of the application object: the drawing surface, the design resolution and the
// resource set, the random seed, the background services, and the forwarding of background,
// foreground and touch-cancel events to the screen layers of the running scene. The common
// library reaches the settings only through the current application object's `GetSetting`.
class AppDelegateBase : public engine::Application {
public:
    // The newest application object becomes the current one of the game context (which must
    // exist); destroying it clears the slot again, so no test leaves an application behind.
    AppDelegateBase();
    ~AppDelegateBase() override;

    // The current game context's application object, or null before one exists.
    static AppDelegateBase* sharedApplication();

    // Red, green, blue and alpha 8 bits, depth 24, stencil 8, no multisampling.
    void initSurfaceAttributes() override;
    // Sets up the screen and the services and ends with `applicationDidFinishLaunchingEnd`.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    virtual void applicationDidBecomeActive();
    // Makes every screen layer of the running scene forget the finger it follows.
    virtual void TouchCancel();
    virtual bool IsEnableShowAd();
    virtual CSettingsBase* GetSetting() = 0;
    // The game's own last step of start-up: it runs the first scene. Empty here, so an
    // application object that only serves the settings (as in the service tests) needs no scene.
    virtual void applicationDidFinishLaunchingEnd() { }
    // Starts the ad mediation settings over, while ads may be shown.
    virtual void ResetRollover();

    // 0 portrait, 1 landscape (the design size turned to 480 by 320).
    int32_t m_orientationMode { 0 };
    // Keeps the frame loop running in the background.
    bool m_keepRunning { false };
    // Allows a popup ad when the application returns to the foreground.
    bool m_resumePopup { true };

private:
    // Calls `handler` on every direct child of the running scene that is a screen layer, in
    // drawing order; other children are skipped.
    template<typename Handler>
    void ForEachScreenLayer(Handler handler);
};
