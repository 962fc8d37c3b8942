#pragma once

// Closes a screen opened from the title page's avatar; no screen of this game calls it.
class TitleNodeAvatarDelegate {
public:
    virtual ~TitleNodeAvatarDelegate() = default;
    virtual void CloseScreen(int screen) = 0;
};
