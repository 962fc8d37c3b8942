/*
 * Builds one wall of the room from preset flags, checks what it shows, and then plays its cover,
 * door and panel by tapping. The wall takes its starting look from the flags, so the tests set
 * them before build(), and table tests build a new wall for each row. Taps go to view points, 64
 * below the matching wall points, while sprite positions count from the wall's centre with y
 * upward. The ending test steps frame by frame and notes when each stage first appears, so it
 * checks the order and the gaps between stages.
 */
#include "app/MainAtlasRegions.h"
#include "rooms/GameMainLayerRoomNode1.h"

#include "app/CCSpriteUnRetina.h"
#include "rooms/GameFlag.h"
#include "rooms/ValueSprite.h"
#include "rooms/WallTestStage.h"
#include "rooms/closeups/RoomNodeZoomEventPanel.h"

#include <gmock/gmock.h>

#include <optional>

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;
using Info = GameMainLayerRoomNodeBase::ClickEventInfo;

namespace {

// Half of the 320 by 240 wall in each direction, so zooming to it doubles the picture.
constexpr Rect kPanelView { 0, 70, 160, 120 };
constexpr Rect kCoverLoosened = atlas::rect("wall1.coverLoose1");
constexpr Rect kCoverLoosenedTwice = atlas::rect("wall1.coverLoose2");
constexpr Rect kCoverPixel = atlas::rect("wall1.coverColour");
constexpr Vec2 kPanelTap { 56, 195 };
// The same wall point as kPanelTap, seen through the doubled view: (56, 131) becomes 56 * 2 = 112
// and (131 - 70) * 2 + 64 = 186.
constexpr Vec2 kZoomedPanelTap { 112, 186 };
constexpr Vec2 kDoorTap { 128, 213 };

Rect atlasRect(engine::Sprite* sprite) { return static_cast<CCSpriteUnRetina*>(sprite)->getTextureRect(); }

// The digit a one-digit readout shows, read back from its glyph.
int digitShown(ValueSprite const* digits)
{
    Rect glyph = static_cast<CCSpriteUnRetina*>(digits->m_digitSprites.at(0).get())->getTextureRect();
    // Glyphs start at x 7 and stand 4 apart, so a glyph at x 19 reads as (19 - 7) / 4 = 3.
    return static_cast<int>((glyph.origin.x - 7) / 4);
}

// Tells whether the panel can be zoomed to: counts the zoom hotspots whose target is exactly the
// panel's view.
int panelZoomHotspots(GameMainLayerRoomNode1 const* wall)
{
    int count = 0;
    for (auto const* info : wall->m_clickEvents)
        count += info->m_kind == Info::KindZoom && info->m_zoomRect == kPanelView ? 1 : 0;
    return count;
}

class Wall1Test : public testing_support::WallTest {
protected:
    GameMainLayerRoomNode1* build() { return show(GameMainLayerRoomNode1::create(&m_room)); }
    void tapAt(Vec2 p) { tap(p.x, p.y); }
    void carryAndSelect(int item)
    {
        CSettings::sharedSettings()->AddItem(item);
        m_room.selectedItem = item;
    }
};

}

TEST_F(Wall1Test, TheCoverFollowsFlag7AtStart)
{
    struct Case {
        int flag;
        bool visible;
        Rect picture;
        int panelZooms;
    };
    // From 4 on the cover is gone and the panel gets its zoom hotspot; a covered panel must have
    // none, or a tap could zoom past the cover.
    Case const cases[] {
        { 0, true, kCoverPixel, 0 },
        { 2, true, kCoverLoosened, 0 },
        { 3, true, kCoverLoosenedTwice, 0 },
        { 4, false, kCoverPixel, 1 },
        { 5, false, kCoverPixel, 1 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.flag);
        setFlag(GameFlag::PanelCover, c.flag);
        GameMainLayerRoomNode1* wall = build();
        EXPECT_EQ(wall->m_coverSprite->isVisible(), c.visible);
        EXPECT_EQ(wall->m_coverFrameSprite->isVisible(), c.visible);
        EXPECT_EQ(atlasRect(wall->m_coverSprite), c.picture);
        EXPECT_EQ(panelZoomHotspots(wall), c.panelZooms);
    }
}

TEST_F(Wall1Test, TheCoverSpritesAreCentredOnThePanel)
{
    GameMainLayerRoomNode1* wall = build();
    // Frame, cover and panel differ in size but share the centre (-104, -11): -130 + 26, -129 + 25
    // and -128 + 24.
    EXPECT_EQ(wall->m_coverFrameSprite->boundingBox(), Rect(-130, -37, 52, 52));
    EXPECT_EQ(wall->m_coverSprite->boundingBox(), Rect(-129, -36, 50, 50));
    EXPECT_EQ(wall->m_panelSprite->boundingBox(), Rect(-128, -36, 48, 50));
    EXPECT_EQ(wall->m_doorSprite->boundingBox(), Rect(-44, -104, 88, 176));
}

TEST_F(Wall1Test, ReadoutsAndPanelPictureFollowTheFlags)
{
    struct Case {
        int left, right, panel, item;
        Rect picture;
        bool mark;
    };
    // The mark needs the open panel and an item not yet taken. In the last row a panel flag
    // outside the known stages falls back to the closed picture.
    Case const cases[] {
        { 9, 3, 1, 0, atlas::rect("wall1.panelUnlocked"), false },
        { 0, 7, 0, 0, atlas::rect("wall1.panelClosed"), false },
        { 9, 3, 2, 0, atlas::rect("wall1.panelOpen"), true },
        { 9, 3, 2, 1, atlas::rect("wall1.panelOpen"), false },
        { 9, 3, 5, 0, atlas::rect("wall1.panelClosed"), false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag 22 = " << c.panel << ", flag 10 = " << c.item);
        setFlag(GameFlag::CodePanelLeftDigit, c.left);
        setFlag(GameFlag::CodePanelRightDigit, c.right);
        setFlag(GameFlag::CodePanel, c.panel);
        setFlag(GameFlag::CodePanelItem, c.item);
        GameMainLayerRoomNode1* wall = build();
        EXPECT_EQ(digitShown(wall->m_leftDigits), c.left);
        EXPECT_EQ(digitShown(wall->m_rightDigits), c.right);
        EXPECT_EQ(atlasRect(wall->m_panelSprite), c.picture);
        EXPECT_EQ(wall->m_panelItemMark->isVisible(), c.mark);
    }
    // Each digit is centred on its window: wall points (44, 119) and (66, 119).
    GameMainLayerRoomNode1* wall = build();
    // Wall point (44, 119) becomes (44 - 160, 120 - 119) = (-116, 1), measured from the wall's
    // centre.
    EXPECT_EQ(wall->m_leftDigits->m_digitSprites[0]->getPosition(), Vec2(-116, 1));
    EXPECT_EQ(wall->m_rightDigits->m_digitSprites[0]->getPosition(), Vec2(-94, 1));
}

TEST_F(Wall1Test, TheCoverComesOffInThreeTapsWithTheTool)
{
    // At 1 the tool has been found; each tap with it selected then adds one, up to 4.
    setFlag(GameFlag::PanelCover, 1);
    carryAndSelect(GameItem::CoverTool);
    GameMainLayerRoomNode1* wall = build();

    tapAt(kPanelTap);
    EXPECT_EQ(flag(GameFlag::PanelCover), 2);
    EXPECT_EQ(atlasRect(wall->m_coverSprite), kCoverLoosened);
    tapAt(kPanelTap);
    EXPECT_EQ(flag(GameFlag::PanelCover), 3);
    EXPECT_EQ(atlasRect(wall->m_coverSprite), kCoverLoosenedTwice);
    EXPECT_THAT(sounds(), ElementsAre("se14", "se14"));

    tapAt(kPanelTap);
    EXPECT_EQ(flag(GameFlag::PanelCover), 4);
    EXPECT_FALSE(wall->m_coverSprite->isVisible());
    EXPECT_FALSE(wall->m_coverFrameSprite->isVisible());
    EXPECT_THAT(sounds(), ElementsAre("se14"));
    // The second sound follows the last tap by half a second: still silent after 0.4 s, heard
    // after 0.1 s more.
    step(0.4f);
    EXPECT_THAT(sounds(), IsEmpty());
    step(0.1f);
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_TRUE(carries(GameItem::CoverTool)) << "the tool stays";

    // With the cover gone, the same point reaches the zoom hotspot below it, and the flag no
    // longer counts up.
    tapAt(kPanelTap);
    EXPECT_THAT(m_room.zoomModes, ElementsAre(4));
    EXPECT_EQ(wall->m_viewRect, kPanelView);
    EXPECT_EQ(flag(GameFlag::PanelCover), 4);
}

TEST_F(Wall1Test, TheCoverIgnoresTapsBeforeTheToolIsFoundOrWithoutItSelected)
{
    struct Case {
        int flag;
        int selected;
    };
    // The rows are the tool selected too early, nothing selected, and a wrong item on a
    // half-loosened cover.
    for (Case c : { Case { 0, GameItem::CoverTool }, Case { 1, 0 }, Case { 2, GameItem::ExitKey } }) {
        SCOPED_TRACE(c.flag);
        setFlag(GameFlag::PanelCover, c.flag);
        m_room.selectedItem = c.selected;
        build();
        tapAt(kPanelTap);
        EXPECT_EQ(flag(GameFlag::PanelCover), c.flag);
        EXPECT_THAT(sounds(), IsEmpty());
        EXPECT_THAT(m_room.zoomModes, IsEmpty());
    }
}

TEST_F(Wall1Test, TheLockedDoorRattlesAndPausesTaps)
{
    GameMainLayerRoomNode1* wall = build();
    tapAt(kDoorTap);
    EXPECT_THAT(sounds(), ElementsAre("se08"));
    // The rattle starts a pause that blocks taps and Back alike, while the wall's state stays
    // idle.
    EXPECT_GT(wall->m_inputPause, 0);
    EXPECT_FALSE(wall->Back()) << "Back waits for the pause too";
    tapAt(kDoorTap);
    EXPECT_THAT(sounds(), IsEmpty()) << "within half a second";
    // Added to the frames already spent on the two taps, this passes the half-second pause.
    step(0.45f);
    tapAt(kDoorTap);
    EXPECT_THAT(sounds(), ElementsAre("se08"));
    EXPECT_EQ(wall->m_state, GameMainLayerRoomNodeBase::StateIdle);
    EXPECT_EQ(flag(GameFlag::GachaPrize), 0);
}

TEST_F(Wall1Test, TheKeyOpensTheDoorAndRunsTheEndingSteps)
{
    setFlag(GameFlag::GachaPrize, 2);
    carryAndSelect(GameItem::ExitKey);
    GameMainLayerRoomNode1* wall = build();
    // Pressed and released by hand, so no frame passes between the release and the checks below,
    // and the loop counts its time from there.
    touchDown(1, kDoorTap.x, kDoorTap.y);
    frames(1);
    touchUp(1, kDoorTap.x, kDoorTap.y);
    EXPECT_THAT(sounds(), ElementsAre("se06"));
    EXPECT_EQ(flag(GameFlag::GachaPrize), 3);
    EXPECT_TRUE(carries(GameItem::ExitKey)) << "the key stays";
    EXPECT_EQ(wall->m_state, GameMainLayerRoomNode1::StateEnding);

    struct Seen {
        std::optional<double> creak, ajar, open, glide, fade, faded, ending;
    } seen;
    // Keeps the first time a condition holds; later frames in which it still holds do not
    // overwrite it.
    auto mark = [](std::optional<double>& at, bool now, double time) {
        if (now && !at)
            at = time;
    };
    constexpr double frame = 1.0 / 60;
    // 300 frames are five seconds, enough for stages that add up to about 3.45 s.
    for (int index = 1; index <= 300; ++index) {
        frames(1);
        double time = index * frame;
        // Read once per frame, because reading empties the list; a second read in the same frame
        // would miss the creak.
        std::vector<std::string> played = sounds();
        mark(seen.creak, played == std::vector<std::string> { "se18" }, time);
        mark(seen.ajar, atlasRect(wall->m_doorSprite) == atlas::rect("wall1.doorAjar"), time);
        mark(seen.open, atlasRect(wall->m_doorSprite) == atlas::rect("wall1.doorOpen"), time);
        mark(seen.glide, wall->m_viewRect == Rect(120, 90, 80, 60), time);
        mark(seen.fade, wall->m_fadeSprite != nullptr, time);
        mark(seen.faded, wall->m_fadeSprite && wall->m_fadeSprite->getOpacity() == 255, time);
        mark(seen.ending, m_room.endings > 0, time);
        // At 2.5 s the view has glided to the door and the fade has not begun, so the input falls
        // in the middle of the ending.
        if (index == 150) {
            // Touches and Back do nothing while the ending runs.
            EXPECT_FALSE(wall->Back());
            tapAt(kDoorTap);
            EXPECT_THAT(sounds(), IsEmpty());
            // The tap ran two frames of its own; counting them keeps the measured times true.
            index += 2;
        }
        // True just in the frame where the target rectangle changed: the rectangle jumps at once,
        // while the scale still has to follow from 1 towards 4.
        if (seen.glide && *seen.glide == time) {
            EXPECT_LT(wall->getScale(), 1.1f) << "the view glides there, it does not jump";
        }
    }
    // The times below are read without a check, so every stage must have been seen first.
    ASSERT_TRUE(seen.creak && seen.ajar && seen.open && seen.glide && seen.fade && seen.faded && seen.ending);
    // Each step waits its time plus a frame or two for the step changes.
    constexpr double slack = 3 * frame;
    // The first stage gets one frame more, since its time is counted from the release and not from
    // another stage.
    EXPECT_NEAR(*seen.creak, 0.45, slack + frame);
    EXPECT_NEAR(*seen.ajar - *seen.creak, 0.2, slack);
    EXPECT_NEAR(*seen.open - *seen.ajar, 0.1, slack);
    EXPECT_NEAR(*seen.glide - *seen.open, 1.2, slack);
    EXPECT_NEAR(*seen.fade - *seen.glide, 1.0, slack);
    EXPECT_NEAR(*seen.faded - *seen.fade, 0.5, slack);
    // Measured from the start of the fade: the ending is reported when the overlay is full, not
    // after a further wait.
    EXPECT_NEAR(*seen.ending - *seen.fade, 0.5, slack);
    EXPECT_EQ(m_room.endings, 1);

    EXPECT_EQ(wall->m_fadeSprite->getParent(), m_layer) << "the overlay covers the whole screen layer";
    EXPECT_EQ(wall->m_fadeSprite->getZOrder(), 10);
    EXPECT_EQ(wall->m_fadeSprite->boundingBox(), Rect(0, 0, 320, 480));
    // The final view is 80 wide on a 320 wide wall, which makes the scale 4.
    EXPECT_FLOAT_EQ(wall->getScale(), 4);
    EXPECT_EQ(wall->m_state, GameMainLayerRoomNode1::StateEnding);
}

TEST_F(Wall1Test, ThePanelCloseUpOpensFromTheZoomedPanel)
{
    // With the cover already off, the first tap can zoom to the panel.
    setFlag(GameFlag::PanelCover, 4);
    GameMainLayerRoomNode1* wall = build();
    tapAt(kPanelTap);
    EXPECT_THAT(m_room.zoomModes, ElementsAre(1));
    // Lets the zoom finish, since the next tap point is worked out for the fully zoomed view.
    step(0.5f);
    tapAt(kZoomedPanelTap);
    ASSERT_NE(dynamic_cast<RoomNodeZoomEventPanel*>(wall->m_zoomEvent.get()), nullptr);
    EXPECT_EQ(wall->m_state, GameMainLayerRoomNodeBase::StateZoomEvent);
    EXPECT_EQ(wall->m_zoomEventId, GameMainLayerRoomNode1::ZoomEventPanel);

    // The lower right corner zooms four times and holds nothing more.
    step(0.3f);
    // The first Back closes the close-up and the second leaves the zoom, each with its own wait,
    // so the corner is tapped on the whole wall.
    wall->Back();
    step(0.3f);
    wall->Back();
    step(0.5f);
    tap(289, 64 + 206);
    EXPECT_EQ(wall->m_viewRect, Rect(240, 172, 80, 60));
    step(0.5f);
    // The middle of the zoomed view. Staying in zoom mode shows that no close-up opened there.
    tap(160, 184);
    EXPECT_EQ(wall->m_state, GameMainLayerRoomNodeBase::StateZoomMode);
}
