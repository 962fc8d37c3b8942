/*
 * Plays the coin machine close-up from the first coin to the prize being taken, checking flags,
 * sounds and sprites along the way. Three coin flags record what has gone in, while GachaPrize
 * moves from 0 to 1 when the handle turns and to 2 when the item is taken. The turn needs the
 * three coins in and one further tap, after which timed actions play the sounds and reveal the
 * prize. The view sets itself up from the flags on opening, so the tests set them before calling
 * openMachine.
 */
#include "rooms/closeups/RoomNodeZoomEventGachaMachine.h"

#include "rooms/CloseUpTest.h"
#include "rooms/GameFlag.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The coin slot and handle (away from the outlet), and the outlet, as view points.
constexpr Vec2 kMachine { 120, 64 + 188 };
// The 64 turns a wall-area y into a view y, so wall y 216 is tapped at 280.
constexpr Vec2 kOutlet { 200, 64 + 216 };

class GachaMachineTest : public testing_support::CloseUpTest {
protected:
    RoomNodeZoomEventGachaMachine* openMachine() { return open<RoomNodeZoomEventGachaMachine>(); }
    // These are the values the flags hold once the coins are in. The bank box coin ends at 3 and
    // the other two at 2, so one shared value would not do.
    void allCoinsIn()
    {
        setFlag(GameFlag::UpperRightPosterCoin, 2);
        setFlag(GameFlag::FloorCoin, 2);
        setFlag(GameFlag::BankBoxCoin, 3);
    }
    // Keeps the marks in the order of m_coinDots, so a test can tell a running count from a mark
    // tied to one particular coin.
    std::vector<bool> lit(RoomNodeZoomEventGachaMachine* view)
    {
        std::vector<bool> marks;
        for (engine::Sprite* dot : view->m_coinDots)
            marks.push_back(dot->isVisible());
        return marks;
    }
};

}

TEST_F(GachaMachineTest, CoinsGoInOnePerTapAndTheMarksCountThemInAnyOrder)
{
    setFlag(GameFlag::FloorCoin, 1);
    setFlag(GameFlag::BankBoxCoin, 2);
    setFlag(GameFlag::UpperRightPosterCoin, 1);
    // The three coins are carried from the start but just the floor coin is selected, and a tap
    // inserts the selected one.
    CSettings::sharedSettings()->AddItem(GameItem::PosterCoin);
    CSettings::sharedSettings()->AddItem(GameItem::BankBoxCoin);
    carryAndSelect(GameItem::FloorCoin);
    auto* view = openMachine();
    ASSERT_NE(view, nullptr);
    EXPECT_THAT(lit(view), ElementsAre(false, false, false));

    tapAt(kMachine);
    EXPECT_THAT(sounds(), ElementsAre("se13"));
    EXPECT_FALSE(carries(GameItem::FloorCoin));
    EXPECT_EQ(flag(GameFlag::FloorCoin), 2);
    // The marks fill from the first onward whichever coin goes in: the floor coin lights the first
    // one here, and the bank box and poster coins light the next two.
    EXPECT_THAT(lit(view), ElementsAre(true, false, false));

    struct Step {
        int coin;
        int flag;
        int value;
    };
    for (Step s : { Step { GameItem::BankBoxCoin, GameFlag::BankBoxCoin, 3 },
             Step { GameItem::PosterCoin, GameFlag::UpperRightPosterCoin, 2 } }) {
        // Selecting directly is enough, as these coins were added to the carried items at the
        // start.
        m_room.selectedItem = s.coin;
        tapAt(kMachine);
        EXPECT_THAT(sounds(), ElementsAre("se13"));
        EXPECT_FALSE(carries(s.coin));
        EXPECT_EQ(flag(s.flag), s.value);
    }
    EXPECT_THAT(lit(view), ElementsAre(true, true, true));
    EXPECT_THAT(m_room.itemsDeleted, ElementsAre(GameItem::FloorCoin, GameItem::BankBoxCoin, GameItem::PosterCoin));
    EXPECT_EQ(flag(GameFlag::GachaPrize), 0) << "the handle never turns on a tap that inserts a coin";
    EXPECT_FALSE(view->m_prizeSprite->isVisible());
}

TEST_F(GachaMachineTest, WithoutAllThreeCoinsOrWithAnotherItemSelectedATapDoesNothing)
{
    struct Case {
        char const* name;
        int poster;
        int floor;
        int bank;
        int selected;
    };
    // The first case leaves the bank box flag at 2, its value before insertion, and the second
    // leaves the floor coin at 1, so both machines hold two coins.
    for (Case c : { Case { "two coins in", 2, 2, 2, 0 }, Case { "two coins in, item 7 selected", 2, 1, 3, GameItem::CoverTool } }) {
        SCOPED_TRACE(c.name);
        setFlag(GameFlag::UpperRightPosterCoin, c.poster);
        setFlag(GameFlag::FloorCoin, c.floor);
        setFlag(GameFlag::BankBoxCoin, c.bank);
        if (c.selected != 0)
            carryAndSelect(c.selected);
        auto* view = openMachine();
        tapAt(kMachine);
        EXPECT_THAT(sounds(), IsEmpty());
        EXPECT_EQ(flag(GameFlag::GachaPrize), 0);
        EXPECT_FALSE(view->m_prizeSprite->isVisible());
        EXPECT_TRUE(m_room.itemsDeleted.empty());
    }
}

TEST_F(GachaMachineTest, TheHandleTurnsOnceAndItem13AppearsAfterSeventeenTenths)
{
    allCoinsIn();
    auto* view = openMachine();
    EXPECT_THAT(lit(view), ElementsAre(true, true, true));
    tapAt(kMachine);
    EXPECT_THAT(sounds(), ElementsAre("se16"));
    EXPECT_EQ(flag(GameFlag::GachaPrize), 1);
    ASSERT_TRUE(view->m_prizeSprite->isVisible());
    // The sprite is made visible at opacity 0 and revealed later, so opacity rather than
    // visibility tells whether the prize can be seen.
    EXPECT_EQ(view->m_prizeSprite->getOpacity(), 0);
    EXPECT_EQ(view->m_prizeSprite->getPosition(), Vec2(40, -80));
    ASSERT_EQ(view->m_itemEvents.size(), 1u) << "the item spot is live at once";
    EXPECT_EQ(view->m_itemEvents[0]->m_id, GameItem::ExitKey);

    // Counted from the tap, a second "se16" has played by 0.7 seconds, the handle completes its
    // turn at 1.4, and "se15" and the full prize have arrived by 1.7.
    step(0.7f);
    EXPECT_THAT(sounds(), ElementsAre("se16"));
    // At 60 frames a second 0.7 seconds is 42 frames of 180 / 42, about 4.29 degrees each, so the
    // tolerance amounts to one frame.
    EXPECT_NEAR(view->m_handleSprite->getRotation(), 180, 180.0 / 42 + 0.01) << "half a turn, give or take a frame";
    step(0.7f);
    EXPECT_NEAR(view->m_handleSprite->getRotation(), 360, 0.01);
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_EQ(view->m_prizeSprite->getOpacity(), 0);
    step(0.3f);
    EXPECT_THAT(sounds(), ElementsAre("se15"));
    EXPECT_EQ(view->m_prizeSprite->getOpacity(), 255);

    // Dispensed: a tap with no coin does nothing more.
    tapAt(kMachine);
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_EQ(view->m_handleSprite->numberOfRunningActions(), 0u);
}

TEST_F(GachaMachineTest, Item13TakenBeforeItShowsStaysGoneAndTheMachineOpensEmptyAfterwards)
{
    allCoinsIn();
    auto* view = openMachine();
    tapAt(kMachine);
    step(0.5f);
    // sounds() returns what has played since the last call, so this drops the "se16" of the tap.
    sounds();
    // Half a second in, the prize is still transparent, yet its spot has taken taps since the
    // handle was turned.
    tapAt(kOutlet);
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_TRUE(carries(GameItem::ExitKey));
    EXPECT_EQ(view->m_prizeSprite, nullptr);
    // 0.5 + 1.3 is 1.8 seconds, just past the end of the sequence, so both later sounds and the
    // moment of the reveal are covered.
    step(1.3f);
    EXPECT_THAT(sounds(), ElementsAre("se16", "se15")) << "the later sounds still play";
    // m_prizeSprite is null once the item is taken, so the sprite is looked for in the fade list
    // by its position.
    bool prizeShown = false;
    for (auto const& sprite : view->m_fadeSprites)
        prizeShown = prizeShown || (sprite->isVisible() && sprite->getPosition() == Vec2(40, -80));
    EXPECT_FALSE(prizeShown) << "hidden for good";

    m_wall->Back();
    frames(1);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    step(0.25f);
    EXPECT_EQ(m_wall->m_zoomEvent.get(), nullptr);
    EXPECT_EQ(flag(GameFlag::UpperRightPosterCoin), 2);
    EXPECT_EQ(flag(GameFlag::FloorCoin), 2);
    EXPECT_EQ(flag(GameFlag::BankBoxCoin), 3);
    EXPECT_EQ(flag(GameFlag::GachaPrize), 2);

    // The old view is gone and its pointer must be replaced. With GachaPrize at 2 the new one
    // starts with its marks lit, its outlet empty and no item spot.
    view = openMachine();
    EXPECT_THAT(lit(view), ElementsAre(true, true, true));
    EXPECT_FALSE(view->m_prizeSprite->isVisible());
    EXPECT_THAT(view->m_itemEvents, IsEmpty());
    tapAt(kOutlet);
    tapAt(kMachine);
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_EQ(flag(GameFlag::GachaPrize), 2);
}

TEST_F(GachaMachineTest, ADispensedPrizeWaitsInTheOutletAndItsTapAlsoReachesTheSlot)
{
    allCoinsIn();
    setFlag(GameFlag::GachaPrize, 1);
    auto* view = openMachine();
    ASSERT_TRUE(view->m_prizeSprite->isVisible());
    // Opening with the flag at 1 shows the prize opaque at once, with no turn or wait.
    EXPECT_EQ(view->m_prizeSprite->getOpacity(), 255);
    // The slot's spot also covers the outlet, so one tap takes the item and then tries the slot,
    // where another turn would set the handle running and add an "se16".
    tapAt(kOutlet);
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_THAT(m_room.itemsGiven, ElementsAre(GameItem::ExitKey));
    EXPECT_EQ(flag(GameFlag::GachaPrize), 2);
    EXPECT_EQ(view->m_handleSprite->numberOfRunningActions(), 0u) << "the slot, tried after the item, does nothing";
    ASSERT_EQ(view->m_clickEvents.size(), 1u) << "the slot stays";
}
