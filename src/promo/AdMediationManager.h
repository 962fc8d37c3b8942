#pragma once

#include "base/Object.h"

#include <vector>

// Decides which banner network the host shows and which popup ad type it requests.
// FIXME: placeholder until the ad mediation settings are built: no settings file is downloaded or
// read, so no network is ever chosen and the popup type table stays empty.
class AdMediationManager : public engine::Object {
public:
    // The one manager, created on first use and kept until the process ends.
    static AdMediationManager* sharedAdMediationManager();

    // Steps to the next network; the choice is made on the next selection.
    void RotateAd();
    // Draws the next network at random when random rotation is on, otherwise steps when `select`.
    void RotateAdRandom(bool select);
    // A popup type drawn from the weighted table, or -1 when the table is empty.
    int GetRandomPopupAdType();

    int m_state { 0 };
    int m_currentAd { 0 };
    std::vector<int> m_popupTypes;
};
