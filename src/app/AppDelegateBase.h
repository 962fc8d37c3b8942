#pragma once

class CSettingsBase;

// The common part of the application object. The common library reaches the settings only through
// the current application object's `GetSetting`.
// FIXME: start-up, the lifecycle forwarding and the advertising hooks are still to come; this is only
// the part that the platform functions need.
class AppDelegateBase {
public:
    // The newest application object becomes the current one; destroying it clears the slot again,
    // so no test leaves an application behind.
    AppDelegateBase();
    virtual ~AppDelegateBase();
    AppDelegateBase(AppDelegateBase const&) = delete;
    AppDelegateBase& operator=(AppDelegateBase const&) = delete;

    // The current application object, or null before one exists.
    static AppDelegateBase* sharedApplication();

    virtual CSettingsBase* GetSetting() = 0;
};
