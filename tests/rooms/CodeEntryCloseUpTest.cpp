/*
 * Plays two code-entry close-ups by tapping them: a three-dial lock that needs a missing piece
 * first, and a box whose fitted parts unlock a nested six-button panel. The tests write the game
 * flags before opening a view, because the view takes its starting look from them. They then
 * compare sounds, flags, carried items and atlas rectangles after the taps. Reading sounds() also
 * empties the list, so each check covers what was played since the previous read. Several waits
 * are split in two to show that a delayed effect has not happened too early.
 */
#include "app/MainAtlasRegions.h"
#include "rooms/CloseUpTest.h"
#include "rooms/GameFlag.h"
#include "rooms/closeups/RoomNodeZoomEventBankBox.h"
#include "rooms/closeups/RoomNodeZoomEventBankBox1.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer6Panel.h"

#include <gmock/gmock.h>

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::atlasRect;
using testing_support::CloseUpTest;

namespace {

// The dial lock fills the wall area at its scale of 4: dials along the top, the handle below.
constexpr Vec2 kDial[] { { 64, 128 }, { 160, 128 }, { 256, 128 } };
constexpr Vec2 kHandle { 160, 214 };
constexpr Rect kBlankGlyph = atlas::rect("lock.dialBlank");
// Digit glyphs are 4 wide and stand 5 apart, so digit 3 starts at x 416 + 15 = 431.
Rect dialGlyph(int digit) { return { 416 + 5 * static_cast<float>(digit), 304, 4, 6 }; }

using DialLockTest = CloseUpTest;

}

TEST_F(DialLockTest, WithoutItem15TheDialsAreBlankAndDead)
{
    // At 2 the lock piece is still missing; fitting it moves this flag to 3, and the right code
    // moves it to 4.
    setFlag(GameFlag::CurtainItem, 2);
    auto* view = open<RoomNodeZoomEventDrawer6Panel>();
    ASSERT_NE(view, nullptr);
    for (engine::Sprite* dial : view->m_dialSprites)
        EXPECT_EQ(atlasRect(dial), kBlankGlyph);
    EXPECT_FALSE(view->m_lockSprite->isVisible());
    tapAt(kDial[0]);
    tapAt(kHandle);
    EXPECT_THAT(sounds(), IsEmpty());
    // The stored value is checked as well as the picture: a blank dial that counted unseen would
    // show a wrong digit once the piece is fitted.
    EXPECT_EQ(view->m_dialValues[0], 0);
    EXPECT_EQ(flag(GameFlag::CurtainItem), 2);
}

TEST_F(DialLockTest, Item15GoesInAndWakesTheDials)
{
    setFlag(GameFlag::CurtainItem, 2);
    // The piece has to be carried as well as selected, since the test later checks that fitting it
    // removes it from the inventory.
    carryAndSelect(GameItem::Drawer6LockPiece);
    auto* view = open<RoomNodeZoomEventDrawer6Panel>();
    tapAt(kHandle);
    EXPECT_THAT(sounds(), ElementsAre("se12"));
    EXPECT_EQ(flag(GameFlag::CurtainItem), 3);
    EXPECT_FALSE(carries(GameItem::Drawer6LockPiece));
    EXPECT_TRUE(view->m_lockSprite->isVisible());
    for (engine::Sprite* dial : view->m_dialSprites)
        EXPECT_EQ(atlasRect(dial), dialGlyph(0));
    // Fitting the piece reports the view to the wall once. The report does not close the view,
    // which goes on taking dial taps below.
    EXPECT_THAT(m_wall->eventViews, ElementsAre(view));

    // Nine taps take the dial from 0 to 9, the tenth wraps it to 0 and the eleventh leaves it at
    // 1.
    tapAt(kDial[2], 11);
    EXPECT_EQ(view->m_dialValues[2], 1) << "wraps after 9";
    EXPECT_EQ(atlasRect(view->m_dialSprites[2]), dialGlyph(1));
    // One click per tap, with no different sound at the wrap.
    EXPECT_EQ(sounds(), std::vector<std::string>(11, "se09"));
}

TEST_F(DialLockTest, OnlyOneFourThreeOpensItAndTheWallIsAskedToCloseIt)
{
    struct Case {
        int dials[3];
        bool opens;
    };
    // The wrong code differs from the right one in its last digit alone, so a lock that skipped
    // the third dial would fail here.
    for (Case c : { Case { { 1, 4, 2 }, false }, Case { { 1, 4, 3 }, true } }) {
        SCOPED_TRACE(testing::Message() << c.dials[0] << c.dials[1] << c.dials[2]);
        setFlag(GameFlag::CurtainItem, 3);
        m_room.keySwitches.clear();
        auto* view = open<RoomNodeZoomEventDrawer6Panel>();
        // The dials start at 0, so tapping a dial n times sets it to n: one, four and three taps
        // enter 1, 4, 3.
        for (int dial = 0; dial < 3; ++dial)
            tapAt(kDial[dial], c.dials[dial]);
        // Drops the dial clicks, so the next read holds the handle's sound alone.
        sounds();
        tapAt(kHandle);
        if (!c.opens) {
            EXPECT_THAT(sounds(), IsEmpty());
            EXPECT_EQ(flag(GameFlag::CurtainItem), 3);
            EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateIdle);
            // The rejected code leaves the view open; it is closed here before the next case shows
            // a new wall.
            m_wall->Back();
            step(0.3f);
            continue;
        }
        EXPECT_THAT(sounds(), ElementsAre("se06"));
        EXPECT_EQ(flag(GameFlag::CurtainItem), 4);
        // Key 2 is the back key. It is switched off as soon as the code is accepted, so the player
        // cannot leave during the wait.
        EXPECT_EQ(m_room.keyEnabled[2], false);
        tapAt(kDial[0]);
        EXPECT_EQ(view->m_dialValues[0], 1) << "touches are not taken while it waits";
        // The request falls between the two steps: nothing after 0.65 s, at least one after a
        // further 0.1 s.
        step(0.65f);
        EXPECT_THAT(m_wall->eventViews, IsEmpty());
        step(0.1f);
        ASSERT_FALSE(m_wall->eventViews.empty());
        EXPECT_EQ(m_wall->eventViews.front(), view);
        // How many requests came during the last step depends on the exact frame of the first one,
        // so the test measures the growth over two known frames instead of a total.
        size_t asked = m_wall->eventViews.size();
        frames(2);
        EXPECT_EQ(m_wall->eventViews.size(), asked + 2) << "asked again every frame until closed";
    }
}

namespace {

// The bank box stands 32 points lower than other close-ups; its prize sits below the box.
constexpr Vec2 kBox { 160, 216 };
constexpr Vec2 kPrize { 160, 280 };
// The nested button panel at its scale of 2: buttons 0..2 in the lower row, 3..5 in the upper.
constexpr Vec2 kButton[] { { 96, 226 }, { 160, 226 }, { 224, 226 }, { 96, 162 }, { 160, 162 }, { 224, 162 } };

class BankBoxTest : public CloseUpTest {
protected:
    RoomNodeZoomEventBankBox1* openBox() { return open<RoomNodeZoomEventBankBox1>(); }
    Rect boxPicture(RoomNodeZoomEventBankBox1* view) { return atlasRect(view->m_boxSprite); }
    // A tap on the closed, prepared box opens the button panel; waits for its entrance.
    RoomNodeZoomEventBankBox* openPanel(RoomNodeZoomEventBankBox1* view)
    {
        tapAt(kBox);
        step(0.25f);
        sounds();
        // Gives null when the tap opened no button panel, so callers assert on the result before
        // using it.
        return dynamic_cast<RoomNodeZoomEventBankBox*>(view->m_subEvent.get());
    }
    void deselect() { m_room.selectedItem = 0; }
};

}

TEST_F(BankBoxTest, ItemsGoInInTheirOrderAndTheLidToggles)
{
    CSettings::sharedSettings()->AddItem(GameItem::CatItem);
    CSettings::sharedSettings()->AddItem(GameItem::BankBoxFirstItem);
    CSettings::sharedSettings()->AddItem(GameItem::CodePanelItem);
    // Each flag starts one below the value that fitting its item writes: 2 to 3, 1 to 2 and 1 to
    // 2.
    setFlag(GameFlag::CatItem, 2);
    setFlag(GameFlag::BankBoxFirstItem, 1);
    setFlag(GameFlag::CodePanelItem, 1);
    auto* view = openBox();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(boxPicture(view), atlas::rect("bank.closed"));
    EXPECT_FALSE(view->m_slotSprite->isVisible());
    EXPECT_FALSE(view->m_prizeSprite->isVisible());

    // Item 9 goes into the slot whatever else is ready.
    m_room.selectedItem = GameItem::CatItem;
    tapAt(kBox);
    EXPECT_THAT(sounds(), ElementsAre("se12"));
    EXPECT_EQ(flag(GameFlag::CatItem), 3);
    EXPECT_FALSE(carries(GameItem::CatItem));
    EXPECT_TRUE(view->m_slotSprite->isVisible());
    EXPECT_EQ(view->m_slotSprite->getPosition(), Vec2(0, 56));

    tapAt(kBox);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    EXPECT_EQ(flag(GameFlag::BankBoxLid), 1);
    EXPECT_EQ(boxPicture(view), atlas::rect("bank.open"));
    EXPECT_EQ(atlasRect(view->m_slotSprite), atlas::rect("wall3.slotMarkOpen"));
    // Opening the lid moves the slot mark from x 0 to x 12 and swaps its picture; both must change
    // together to match the open box.
    EXPECT_EQ(view->m_slotSprite->getPosition(), Vec2(12, 56));

    // Item 11 does not fit before item 14.
    m_room.selectedItem = GameItem::CodePanelItem;
    tapAt(kBox);
    // Silence also rules out a lid toggle, which would have played "se01": a refused item does not
    // fall through to the lid.
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_EQ(flag(GameFlag::CodePanelItem), 1);

    m_room.selectedItem = GameItem::BankBoxFirstItem;
    tapAt(kBox);
    EXPECT_THAT(sounds(), ElementsAre("se12"));
    EXPECT_EQ(flag(GameFlag::BankBoxFirstItem), 2);
    EXPECT_TRUE(carries(GameItem::BankBoxFirstItem)) << "item 14 stays";
    EXPECT_EQ(boxPicture(view), atlas::rect("bank.openUnscrewed"));

    m_room.selectedItem = GameItem::CodePanelItem;
    tapAt(kBox);
    EXPECT_THAT(sounds(), ElementsAre("se12"));
    EXPECT_EQ(flag(GameFlag::CodePanelItem), 2);
    EXPECT_FALSE(carries(GameItem::CodePanelItem));
    EXPECT_EQ(boxPicture(view), atlas::rect("bank.openReady"));

    // Prepared: the open lid closes first, the next tap opens the button panel.
    deselect();
    tapAt(kBox);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    EXPECT_EQ(flag(GameFlag::BankBoxLid), 0);
    EXPECT_EQ(boxPicture(view), atlas::rect("bank.closedReady"));
    // Closing the lid and opening the panel both play "se01", so the nested view is what tells the
    // two taps apart.
    EXPECT_EQ(view->m_subEvent.get(), nullptr);
    tapAt(kBox);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    ASSERT_NE(view->m_subEvent.get(), nullptr);
    EXPECT_EQ(view->m_subEvent->getParent(), m_layer) << "above the room, on the screen layer";
    EXPECT_EQ(view->m_subEvent->getZOrder(), 5);
}

TEST_F(BankBoxTest, TheButtonPatternIsFoundOnTheThirdTapAndThePrizeAppears)
{
    // Starting with the parts already fitted, and the lid flag left at 0, lets the first tap on
    // the box open the panel.
    setFlag(GameFlag::CatItem, 3);
    setFlag(GameFlag::CodePanelItem, 2);
    setFlag(GameFlag::BankBoxFirstItem, 2);
    auto* view = openBox();
    auto* panel = openPanel(view);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->m_buttons.size(), 6u);
    for (auto const& button : panel->m_buttons)
        EXPECT_TRUE(button->isVisible()) << "all on when the panel opens";
    EXPECT_EQ(m_room.keySwitches.back(), std::pair(2, true)) << "the nested entrance switched the back key";

    // All on to 0, 1 and 5 on: buttons 2, 3 and 4 go off.
    tapAt(kButton[2]);
    tapAt(kButton[3]);
    // With 2 and 3 off, buttons 0, 1, 4 and 5 are still lit, which is no match; switching 4 off
    // leaves 0, 1 and 5.
    EXPECT_EQ(panel->m_state, RoomNodeZoomEventBase::StateIdle);
    EXPECT_THAT(sounds(), ElementsAre("se09", "se09"));
    tapAt(kButton[4]);
    EXPECT_THAT(sounds(), ElementsAre("se09"));
    EXPECT_NE(panel->m_state, RoomNodeZoomEventBase::StateIdle);
    // The find is recorded after a pause of about half a second, not in the tap itself.
    EXPECT_EQ(flag(GameFlag::BankBoxCoin), 0);

    step(0.55f);
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_EQ(flag(GameFlag::BankBoxCoin), 1);
    EXPECT_TRUE(view->m_prizeSprite->isVisible());
    // The prize is made visible at opacity 0 first and then fades in to 255 during the next half
    // second.
    EXPECT_EQ(view->m_prizeSprite->getOpacity(), 0);
    step(0.5f);
    // The panel closes itself without the "se01" that Back causes.
    EXPECT_THAT(sounds(), ElementsAre("se13"));
    EXPECT_EQ(view->m_prizeSprite->getOpacity(), 255);
    EXPECT_EQ(view->m_subEvent.get(), nullptr) << "the panel closed itself";
    EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateIdle);

    tapAt(kPrize);
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_EQ(flag(GameFlag::BankBoxCoin), 2);
    EXPECT_TRUE(carries(GameItem::BankBoxCoin));
    EXPECT_FALSE(view->m_prizeSprite->isVisible());

    // Once won, the buttons still toggle but find nothing more.
    panel = openPanel(view);
    ASSERT_NE(panel, nullptr);
    for (int b : { 2, 3, 4 })
        tapAt(kButton[b]);
    // The three clicks are the toggles alone, and the idle state shows that no second win has
    // started.
    EXPECT_EQ(sounds(), std::vector<std::string>(3, "se09"));
    EXPECT_EQ(panel->m_state, RoomNodeZoomEventBase::StateIdle);
}

TEST_F(BankBoxTest, ButtonsWorkOnlyWhenTheBoxIsPrepared)
{
    setFlag(GameFlag::CatItem, 0);
    // This flag at 2 is enough to open the panel, while the other one at 0 keeps its buttons
    // hidden and dead.
    setFlag(GameFlag::CodePanelItem, 2);
    auto* panel = openPanel(openBox());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(atlasRect(panel->m_boxSprite), atlas::rect("bank.buttonPanel"));
    EXPECT_EQ(panel->m_boxSprite->getPosition(), Vec2(0, -9));
    for (auto const& button : panel->m_buttons)
        EXPECT_FALSE(button->isVisible());
    tapAt(kButton[0]);
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_FALSE(panel->m_buttons[0]->isVisible());
}

TEST_F(BankBoxTest, BackClosesOnlyTheButtonPanelFirst)
{
    setFlag(GameFlag::CatItem, 3);
    setFlag(GameFlag::CodePanelItem, 2);
    auto* view = openBox();
    ASSERT_NE(openPanel(view), nullptr);

    // Back enters at the wall and is handed down to the innermost open view, so the same call
    // closes the panel first and the box the next time.
    m_wall->Back();
    frames(1);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    step(0.3f);
    EXPECT_EQ(view->m_subEvent.get(), nullptr);
    EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateIdle);
    EXPECT_EQ(m_wall->m_zoomEvent.get(), view) << "the bank box stays open";
    // The panel belongs to the box, so its closing is not reported to the wall.
    EXPECT_THAT(m_wall->eventViews, IsEmpty());

    m_wall->Back();
    frames(1);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    EXPECT_THAT(m_wall->eventViews, ElementsAre(view)) << "the box tells its wall when it starts closing";
    step(0.3f);
    EXPECT_EQ(m_wall->m_zoomEvent.get(), nullptr);
}
