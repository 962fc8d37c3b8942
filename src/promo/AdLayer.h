#pragma once

#include "engine/scene/Layer.h"

// The banner controller of the title screen: asks the host to show or hide its banner and rotates
// the banner network on the settings' refresh interval. A transparent layer of the window's size.
class AdLayer : public engine::LayerColor {
public:
    enum BannerState {
        BannerOff = 0,
        BannerRequested = 1,
        BannerShown = 2,
    };

    static AdLayer* create();
    bool init() override;

    // Showing asks for the banner on the next tick, only when it was not wanted already; hiding
    // hides it at once.
    void SetShowAd(bool show);
    bool IsShowAd();

    void tick(float dt);

    float m_refreshTimer { 0 };
    // 0 or less turns the rotation off.
    float m_adRefreshTime { 0 };
    bool m_showAd { false };
    int m_bannerState { BannerOff };
};
