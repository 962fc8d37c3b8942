/*
 * Runs a machine that takes three coins and then gives out one prize. Progress lives in the flags:
 * one per coin, and `GachaPrize`, which goes from 0 to 1 when the prize drops and to 2 when it is
 * taken. The entrance rebuilds the picture from these flags, so a view closed halfway resumes
 * where it was. Taps on the machine insert a coin or dispense the prize, and the prize is then
 * taken through an item spot.
 */
#include "rooms/closeups/RoomNodeZoomEventGachaMachine.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "rooms/GameFlag.h"
#include "rooms/RoomSound.h"
#include "rooms/closeups/RoomNodeZoomEventDelegate.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using engine::Rect;
using engine::Vec2;

namespace {

constexpr Rect kMachineRect = atlas::rect("gacha.machine");
constexpr Rect kHandleRect = atlas::rect("gacha.handle");
constexpr Rect kCoinDotRect = atlas::rect("wall2.coinMark");
constexpr Rect kPrizeRect = atlas::rect("gacha.prize");
constexpr Vec2 kHandleAt { 0, -60 };
// With the content centred at wall-area point (160, 136) and y pointing up in the content, the
// prize lies at (200, 216), the middle of `kPrizeSpot`.
constexpr Vec2 kPrizeAt { 40, -80 };
// The three marks stand at x -52, -40 and -28.
Vec2 CoinDotAt(size_t index) { return { -52 + 12 * static_cast<float>(index), -28 }; }

// This spot and the prize's overlap from x 176 to 224 and y 192 to 224, so one tap there can reach
// both. The prize flag is above 0 by then, which keeps the machine from dispensing again.
constexpr Rect kMachineSpot { 96, 152, 128, 72 };
constexpr Rect kPrizeSpot { 176, 192, 48, 48 };
// The machine stands 16 points lower than other close-ups, centred at wall-area point (160, 136).
constexpr Vec2 kContentAt { 160, 200 };

// Each coin, its flag and the value that flag takes once the coin is in, tried in this order.
struct Coin {
    int item;
    int flag;
    int inserted;
};
constexpr Coin kCoins[] {
    { GameItem::PosterCoin, GameFlag::UpperRightPosterCoin, 2 },
    { GameItem::FloorCoin, GameFlag::FloorCoin, 2 },
    { GameItem::BankBoxCoin, GameFlag::BankBoxCoin, 3 },
};

// Game flag 19: 1 item 13 lies in the outlet; 2 taken.
constexpr int kPrizeInOutlet = 1;
constexpr int kPrizeTaken = 2;

constexpr float kHalfTurnTime = 0.7f;
// The handle's two half turns take 1.4 s, so the prize shows 0.3 s after it stops.
constexpr float kPrizeAppearsAfter = 1.7f;


}

RoomNodeZoomEventGachaMachine* RoomNodeZoomEventGachaMachine::create(RoomNodeZoomEventDelegate* delegate)
{
    return createView(new RoomNodeZoomEventGachaMachine(delegate));
}

void RoomNodeZoomEventGachaMachine::tickStateInitShow(float dt)
{
    RoomNodeZoomEventBase::tickStateInitShow(dt);
    AddContentSprite(kMachineRect, { 0, 0 }, 4);
    m_handleSprite = AddContentSprite(kHandleRect, kHandleAt, 4);
    for (size_t index = 0; index < m_coinDots.size(); ++index)
        m_coinDots[index] = AddContentSprite(kCoinDotRect, CoinDotAt(index), 4);
    m_prizeSprite = AddContentSprite(kPrizeRect, kPrizeAt, 2);
    bool inOutlet = Flag(GameFlag::GachaPrize) == kPrizeInOutlet;
    if (m_prizeSprite)
        m_prizeSprite->setVisible(inOutlet);
    // A prize dropped earlier but not taken is offered again on reopening.
    if (m_prizeSprite && inOutlet)
        AddItemEvent(GameItem::ExitKey, kPrizeSpot);
    AddClickEvent(SpotMachine, kMachineSpot);
    m_contentNode->setPosition(engine::Director::shared().convertToGL(kContentAt));
    GrowIn(0.8f, 1);
    UpdateCoinCount();
}

int RoomNodeZoomEventGachaMachine::CoinsIn()
{
    int count = 0;
    for (Coin const& coin : kCoins)
        count += Flag(coin.flag) == coin.inserted ? 1 : 0;
    return count;
}

void RoomNodeZoomEventGachaMachine::UpdateCoinCount()
{
    int count = CoinsIn();
    // The marks show a number, not which coins are in: with two coins in, whichever they are,
    // marks 0 and 1 light and mark 2 stays hidden.
    for (size_t index = 0; index < m_coinDots.size(); ++index) {
        if (m_coinDots[index])
            m_coinDots[index]->setVisible(count > static_cast<int>(index));
    }
}

bool RoomNodeZoomEventGachaMachine::ClickEventProc(int id)
{
    if (id != SpotMachine)
        return false;
    // At most one coin goes in per tap. The flag is set before the marks are updated, because they
    // are counted from the flags. Returning false keeps the spot for the next coin and for the
    // handle.
    for (Coin const& coin : kCoins) {
        if (!m_delegate->RoomNodeZoomEventDelegateIsEquipItem(coin.item))
            continue;
        m_delegate->RoomNodeZoomEventDelegateDeleteItem(coin.item);
        SetFlag(coin.flag, coin.inserted);
        GameSound::Play(GameSound::Clink);
        UpdateCoinCount();
        return false;
    }
    // Reached only with no coin selected, so the tap that inserts the last coin does not also turn
    // the handle.
    bool allCoinsIn = true;
    for (Coin const& coin : kCoins)
        allCoinsIn = allCoinsIn && Flag(coin.flag) >= coin.inserted;
    // A prize flag above 0 means the prize has already dropped. The sprite is tested here because
    // `DispensePrize` uses it unchecked.
    if (allCoinsIn && Flag(GameFlag::GachaPrize) <= 0 && m_prizeSprite)
        DispensePrize();
    return false;
}

void RoomNodeZoomEventGachaMachine::DispensePrize()
{
    // Made visible but fully transparent; the zero-length fade below reveals it in one step after
    // the delay.
    m_prizeSprite->setOpacity(0);
    m_prizeSprite->setVisible(true);
    if (m_handleSprite) {
        m_handleSprite->runAction(engine::Sequence::create(RoomSound::Delayed(this, 0, GameSound::Ratchet),
            engine::RotateBy::create(kHalfTurnTime, 180), RoomSound::Delayed(this, 0, GameSound::Ratchet),
            engine::RotateBy::create(kHalfTurnTime, 180)));
    }
    m_prizeSprite->runAction(engine::Sequence::create(RoomSound::Delayed(this, kPrizeAppearsAfter, GameSound::Thud),
        engine::FadeTo::create(0, 255)));
    // Live at once: the prize can be taken before it has become visible.
    AddItemEvent(GameItem::ExitKey, kPrizeSpot);
    // Recorded at once, not when the animation ends, so closing the view meanwhile does not lose
    // the prize: the next entrance shows it in the outlet.
    SetFlag(GameFlag::GachaPrize, kPrizeInOutlet);
}

void RoomNodeZoomEventGachaMachine::GetItemProc(int item)
{
    if (item != GameItem::ExitKey)
        return;
    HideItemSprite(m_prizeSprite);
    // With the flag at 2, a new view neither shows the prize nor lets the machine drop another.
    SetFlag(GameFlag::GachaPrize, kPrizeTaken);
}

void RoomNodeZoomEventGachaMachine::tickStateInitDestroy(float dt)
{
    GameSound::Play(GameSound::Swoosh);
    RoomNodeZoomEventBase::tickStateInitDestroy(dt);
}
