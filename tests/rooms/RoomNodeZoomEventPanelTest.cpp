/*
 * Drives the code panel's close-up through simulated taps and checks the stored flags, sprites,
 * sounds and items that follow. A test sets flags, then open() builds a wall from them, zooms it
 * and opens the close-up. The close-up writes each change to the flags at once, while the wall
 * behind redraws its own digits and item mark only after Back. CodePanel runs from 0 (locked)
 * through 1 (unlocked) to 2 (open), and CodePanelItem becomes 1 when the item is taken. Sound
 * checks depend on order, because each sounds() call consumes what has been played so far.
 */
#include "app/MainAtlasRegions.h"
#include "rooms/closeups/RoomNodeZoomEventPanel.h"

#include "app/CCSpriteUnRetina.h"
#include "rooms/GameFlag.h"
#include "rooms/GameMainLayerRoomNode1.h"
#include "rooms/ValueSprite.h"
#include "rooms/WallTestStage.h"

#include <gmock/gmock.h>

using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr Vec2 kLeftButton { 116, 190 };
constexpr Vec2 kRightButton { 204, 190 };
constexpr Vec2 kLid { 160, 246 };

// Reads the digit back from the texture rectangle of the first glyph: digits lie 4 units apart,
// starting at x = 7. A glyph at x = 23 gives (23 - 7) / 4 = 4.
int digitShown(ValueSprite const* digits)
{
    auto glyph = static_cast<CCSpriteUnRetina*>(digits->m_digitSprites.at(0).get())->getTextureRect();
    return static_cast<int>((glyph.origin.x - 7) / 4);
}

class PanelTest : public testing_support::WallTest {
protected:
    // Wall 1 with the cover off, zoomed onto the panel, its close-up open and idle.
    RoomNodeZoomEventPanel* open()
    {
        // The cover flag is set before the wall is created, so the wall starts with the panel
        // reachable.
        setFlag(GameFlag::PanelCover, 4);
        m_wall = show(GameMainLayerRoomNode1::create(&m_room));
        // The first tap zooms the wall and the second, at a point of the zoomed view, opens the
        // close-up. The steps between let each animation finish; a tap sent too early would not
        // meet the view it is meant for.
        tap(56, 195);
        step(0.5f);
        tap(112, 186);
        step(0.25f);
        auto* view = dynamic_cast<RoomNodeZoomEventPanel*>(m_wall->m_zoomEvent.get());
        EXPECT_NE(view, nullptr);
        EXPECT_EQ(view ? view->m_state : -1, RoomNodeZoomEventBase::StateIdle);
        // Throws away the sounds of zooming and opening, so a test sees just what its own taps
        // cause.
        sounds();
        return view;
    }
    void tapAt(Vec2 p) { tap(p.x, p.y); }
    // With a close-up open, Back closes only that: the wall stays zoomed on the panel, and a
    // second Back is needed to leave the zoom.
    void closeAndReturn()
    {
        m_wall->Back();
        step(0.3f);
    }

    // The wall shown last. Each open() creates another wall and replaces this pointer, so checks
    // after it concern the new one.
    GameMainLayerRoomNode1* m_wall { nullptr };
};

}

TEST_F(PanelTest, OpensWithTheStoredDigitsAndItsSound)
{
    setFlag(GameFlag::CodePanelLeftDigit, 4);
    setFlag(GameFlag::CodePanelRightDigit, 7);
    setFlag(GameFlag::PanelCover, 4);
    m_wall = show(GameMainLayerRoomNode1::create(&m_room));
    tap(56, 195);
    step(0.5f);
    sounds();
    // The content starts small on the frame the close-up opens.
    touchDown(1, 112, 186);
    // The finger stays down for a single frame, so the scale is read at its starting 0.8 before it
    // grows to 2.
    frames(1);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    auto* view = static_cast<RoomNodeZoomEventPanel*>(m_wall->m_zoomEvent.get());
    EXPECT_EQ(digitShown(view->m_leftDigits), 4);
    EXPECT_EQ(digitShown(view->m_rightDigits), 7);
    // Digits sit on their windows, in the content batch above the panel.
    EXPECT_EQ(view->m_leftDigits->m_digitSprites[0]->getPosition(), Vec2(-24, 24));
    EXPECT_EQ(view->m_rightDigits->m_digitSprites[0]->getPosition(), Vec2(20, 24));
    EXPECT_EQ(view->m_leftDigits->m_digitSprites[0]->getZOrder(), 10);
    EXPECT_FLOAT_EQ(view->m_contentNode->getScale(), 0.8f);
    touchUp(1, 112, 186);
    step(0.2f);
    EXPECT_FLOAT_EQ(view->m_contentNode->getScale(), 2);
}

TEST_F(PanelTest, EightThreeAndOneTapOnTheLeftUnlocksTheLid)
{
    setFlag(GameFlag::CodePanelLeftDigit, 8);
    setFlag(GameFlag::CodePanelRightDigit, 3);
    RoomNodeZoomEventPanel* view = open();
    EXPECT_FALSE(view->m_unlockedSprite->isVisible());

    // 8-3 becomes 9-3, the one combination that unlocks, so this tap both raises the digit and
    // moves CodePanel from 0 to 1.
    tapAt(kLeftButton);
    EXPECT_EQ(flag(GameFlag::CodePanelLeftDigit), 9);
    EXPECT_EQ(flag(GameFlag::CodePanel), 1);
    EXPECT_EQ(digitShown(view->m_leftDigits), 9);
    EXPECT_TRUE(view->m_unlockedSprite->isVisible());
    EXPECT_THAT(sounds(), ElementsAre("se09"));
    // The unlocking sound is delayed: still silent after 0.4 s, played by 0.5 s.
    step(0.4f);
    EXPECT_THAT(sounds(), IsEmpty());
    step(0.1f);
    EXPECT_THAT(sounds(), ElementsAre("se04"));

    // The digit buttons are gone.
    tapAt(kLeftButton);
    tapAt(kRightButton);
    EXPECT_EQ(flag(GameFlag::CodePanelLeftDigit), 9);
    EXPECT_EQ(flag(GameFlag::CodePanelRightDigit), 3);
    EXPECT_THAT(sounds(), IsEmpty());

    tapAt(kLid);
    EXPECT_THAT(sounds(), ElementsAre("se06"));
    EXPECT_EQ(flag(GameFlag::CodePanel), 2);
    EXPECT_TRUE(view->m_openSprite->isVisible());
    EXPECT_FALSE(view->m_unlockedSprite->isVisible());
    EXPECT_TRUE(view->m_itemSprite->isVisible());
    EXPECT_TRUE(view->m_clickEvents.empty());

    // The same point now hits the item, which is handled apart from m_clickEvents, empty since the
    // lid opened.
    tapAt(kLid);
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_THAT(m_room.itemsGiven, ElementsAre(GameItem::CodePanelItem));
    EXPECT_EQ(flag(GameFlag::CodePanelItem), 1);
    // Taking the item here clears the pointer. A close-up opened after the item was taken has a
    // hidden sprite instead.
    EXPECT_EQ(view->m_itemSprite, nullptr);

    closeAndReturn();
    EXPECT_EQ(digitShown(m_wall->m_leftDigits), 9);
    EXPECT_EQ(digitShown(m_wall->m_rightDigits), 3);
    EXPECT_EQ(static_cast<CCSpriteUnRetina*>(m_wall->m_panelSprite)->getTextureRect(), atlas::rect("wall1.panelOpen"));
    EXPECT_FALSE(m_wall->m_panelItemMark->isVisible());
}

TEST_F(PanelTest, DigitsWrapAndOnlyNineThreeUnlocks)
{
    // The digits before the tap, the button tapped, and the digits and CodePanel value expected
    // after it.
    struct Case {
        int left, right;
        Vec2 button;
        int leftAfter, rightAfter;
        int panelAfter;
    };
    // A digit counts up by one and wraps from 9 to 0 without carrying into its neighbour: 9-9 with
    // the right button gives 9-0. Only the third row, 9-2 to 9-3, reaches the code.
    Case const cases[] {
        { 9, 0, kLeftButton, 0, 0, 0 },
        { 9, 9, kRightButton, 9, 0, 0 },
        { 9, 2, kRightButton, 9, 3, 1 },
        { 3, 2, kLeftButton, 4, 2, 0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "-" << c.right);
        // The third row leaves CodePanel at 1. Without this reset the fourth would open an
        // unlocked panel, which has no digit buttons.
        setFlag(GameFlag::CodePanel, 0);
        setFlag(GameFlag::CodePanelLeftDigit, c.left);
        setFlag(GameFlag::CodePanelRightDigit, c.right);
        RoomNodeZoomEventPanel* view = open();
        tapAt(c.button);
        EXPECT_EQ(flag(GameFlag::CodePanelLeftDigit), c.leftAfter);
        EXPECT_EQ(flag(GameFlag::CodePanelRightDigit), c.rightAfter);
        EXPECT_EQ(view->m_leftValue, c.leftAfter);
        EXPECT_EQ(view->m_rightValue, c.rightAfter);
        EXPECT_EQ(flag(GameFlag::CodePanel), c.panelAfter);
        EXPECT_THAT(sounds(), ElementsAre("se09"));
        // Outlasts the delayed unlocking sound of the third row, which the next open() then
        // discards.
        step(0.6f);
    }
}

TEST_F(PanelTest, AnOpenPanelOffersItsItemAtOnce)
{
    setFlag(GameFlag::CodePanel, 2);
    setFlag(GameFlag::PanelCover, 4);
    m_wall = show(GameMainLayerRoomNode1::create(&m_room));
    EXPECT_TRUE(m_wall->m_panelItemMark->isVisible());
    RoomNodeZoomEventPanel* view = open();
    EXPECT_TRUE(view->m_openSprite->isVisible());
    EXPECT_TRUE(view->m_itemSprite->isVisible());
    tapAt(kLid);
    EXPECT_EQ(flag(GameFlag::CodePanelItem), 1);
    EXPECT_TRUE(carries(GameItem::CodePanelItem));
    EXPECT_THAT(m_wall->m_panelItemMark->isVisible(), true) << "the wall refreshes only on Back";
    closeAndReturn();
    EXPECT_FALSE(m_wall->m_panelItemMark->isVisible());

    // Once taken, the item is not offered again.
    m_wall->Back();
    step(0.5f);
    // Builds a new wall and close-up from the flags, so the missing item comes from the stored
    // CodePanelItem.
    view = open();
    EXPECT_FALSE(view->m_itemSprite->isVisible());
    EXPECT_TRUE(view->m_itemEvents.empty());
}

TEST_F(PanelTest, BackClosesWithItsSoundAndReturnsToThePanelZoom)
{
    open();
    closeAndReturn();
    // open() has already consumed the opening sound, so this se01 belongs to closing.
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    EXPECT_EQ(m_wall->m_state, GameMainLayerRoomNodeBase::StateZoomMode);
    EXPECT_EQ(m_wall->m_zoomEventId, -1);
    EXPECT_EQ(m_wall->m_zoomEvent.get(), nullptr);
}
