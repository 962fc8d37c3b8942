/*
 * Declares a close-up that keeps its sprites and current digits in the view, while lasting
 * progress goes to game flags.
 */
#pragma once

#include "rooms/closeups/RoomNodeZoomEventBase.h"

class ValueSprite;

// The two-digit code panel of wall 1: code 9-3 unlocks the lid, and the lid hides item 11.
class RoomNodeZoomEventPanel : public RoomNodeZoomEventBase {
public:
    // Ids given to AddClickEvent and compared in ClickEventProc, so they must stay distinct.
    enum Spot {
        SpotLeftButton = 1,
        SpotRightButton = 2,
        SpotLid = 3,
    };

    static RoomNodeZoomEventPanel* create(RoomNodeZoomEventDelegate* delegate);
    ~RoomNodeZoomEventPanel() override;

    void tickStateInitShow(float dt) override;
    void tickStateInitDestroy(float dt) override;
    void GetItemProc(int item) override;
    bool ClickEventProc(int id) override;

    engine::Sprite* m_panelSprite { nullptr };
    engine::Sprite* m_unlockedSprite { nullptr };
    engine::Sprite* m_openSprite { nullptr };
    engine::Sprite* m_itemSprite { nullptr };
    // Null until tickStateInitShow creates them; owned by the view.
    ValueSprite* m_leftDigits { nullptr };
    ValueSprite* m_rightDigits { nullptr };
    // Mirrors of the saved digit flags; a tap keeps them within 0 to 9.
    int m_leftValue { 0 };
    int m_rightValue { 0 };

private:
    using RoomNodeZoomEventBase::RoomNodeZoomEventBase;
    ValueSprite* CreateDigits(engine::Vec2 const& contentPoint);
    void OfferItem();
};
