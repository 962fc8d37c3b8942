#pragma once

#include "rooms/closeups/RoomNodeZoomEventBase.h"

#include <array>

// The capsule machine of wall 2: the three coins (items 3, 4 and 5) go in one per tap, then a tap
// with no coin selected turns the handle and drops item 13, the key of the exit door, into the
// outlet. It closes through Back only.
class RoomNodeZoomEventGachaMachine : public RoomNodeZoomEventBase {
public:
    enum Spot {
        // The coin slot and the handle.
        SpotMachine = 1,
    };

    static RoomNodeZoomEventGachaMachine* create(RoomNodeZoomEventDelegate* delegate);

    void tickStateInitShow(float dt) override;
    void tickStateInitDestroy(float dt) override;
    void GetItemProc(int item) override;
    bool ClickEventProc(int id) override;

    // Lights coin mark i exactly when more than i coins are in.
    void UpdateCoinCount();

    // Item 13 in the outlet; cleared when it is taken.
    engine::Sprite* m_prizeSprite { nullptr };
    engine::Sprite* m_handleSprite { nullptr };
    std::array<engine::Sprite*, 3> m_coinDots {};

private:
    using RoomNodeZoomEventBase::RoomNodeZoomEventBase;
    // How many coins are in, whatever their order.
    static int CoinsIn();
    void DispensePrize();
};
