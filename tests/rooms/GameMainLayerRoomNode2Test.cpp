/*
 * Plays the second wall of the main layer through a test room: it sets game flags, builds the
 * wall, taps it at wall points and checks flags, sprites, hotspots and sounds. The wall takes its
 * starting look from the flags, so a test sets them first and then calls build; a later build
 * gives a new wall over the same room and settings, which is how saved progress is checked. Taps
 * go through the present zoom, so a test zooms onto the trees, the cat or the machine before it
 * taps a detail there. The sounds helper hands over what has played since it was last called, so a
 * bare call drops the sounds of the set-up. The last test runs the three puzzles in one go.
 */
#include "app/MainAtlasRegions.h"
#include "rooms/GameMainLayerRoomNode2.h"

#include "rooms/CloseUpTest.h"
#include "rooms/GameFlag.h"
#include "rooms/closeups/RoomNodeZoomEventColorBox.h"
#include "rooms/closeups/RoomNodeZoomEventGachaMachine.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

#include <optional>

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing_support::atlasRect;
using Info = GameMainLayerRoomNodeBase::ClickEventInfo;
using Wall2 = GameMainLayerRoomNode2;

namespace {

// Wall points: the trees on the whole wall, the cat's head and body before it has moved.
constexpr Vec2 kTrees { 88, 150 };
// These points are where the cat stands before the trees are solved. Tests of the moved cat pass
// them through moved, so one shift of 48 points to the left covers its head, eyes, body and colour
// box.
constexpr Vec2 kCatHead { 264, 120 };
constexpr Vec2 kCatBody { 264, 200 };
constexpr Vec2 kLeftEye { 252, 129 };
constexpr Vec2 kRightEye { 276, 129 };
constexpr Vec2 kColourBox { 264, 222 };
// The view rects are in wall points. This one is 160 wide on a wall 320 wide, so zooming onto it
// doubles the scale.
constexpr Rect kTreeView { 8, 108, 160, 120 };
constexpr Rect kCatView { 200, 140, 120, 96 };
constexpr Rect kHeadView { 224, 96, 80, 60 };
constexpr Rect kWholeWall { 0, 0, 320, 240 };
constexpr float kCatMoved = -48;

Vec2 moved(Vec2 p) { return { p.x + kCatMoved, p.y }; }
// Wall y grows downwards, so lifting a view takes away from its y: kTreeView lifted by 32 starts
// at 76 instead of 108, with its size unchanged.
Rect lifted(Rect r, float by) { return { r.origin.x, r.origin.y - by, r.size.width, r.size.height }; }
Vec2 nodePoint(Vec2 wallPoint) { return GameMainLayerRoomNodeBase::ConvertPositionToSpritePos(wallPoint); }

// A hotspot as the wall holds it.
struct Hotspot {
    int level, kind, id;
    Rect hit, zoom;
    // Memberwise equality lets two walls be compared as whole lists of hotspots, including their
    // order.
    bool operator==(Hotspot const&) const = default;
};

// Copies the values out of the wall's hotspots, so the list stays usable for comparison after
// another wall has been built.
std::vector<Hotspot> hotspots(GameMainLayerRoomNodeBase const* wall)
{
    std::vector<Hotspot> all;
    for (Info const* h : wall->m_clickEvents)
        all.push_back({ h->m_level, h->m_kind, h->m_id, h->m_hitRect, h->m_zoomRect });
    return all;
}

// Kind and id are both needed to find a hotspot, since one id can occur under two kinds: id 6 is a
// zoom onto the machine and also the event that opens it. The first match wins, and no match gives
// nullopt, which tests use to show that a hotspot is gone.
std::optional<Hotspot> hotspot(GameMainLayerRoomNodeBase const* wall, int kind, int id)
{
    for (Hotspot const& h : hotspots(wall)) {
        if (h.kind == kind && h.id == id)
            return h;
    }
    return std::nullopt;
}

class Wall2Test : public testing_support::WallTest {
protected:
    Wall2* build()
    {
        // Flags set after this point do not show in the sprites until the wall updates itself or
        // is built again. The room is the same one each time, so lists it records, such as
        // zoomModes, run on across builds within a test.
        m_wall = show(Wall2::create(&m_room));
        return m_wall;
    }
    // A tap where the present zoom draws the wall point, then time for what it starts.
    void tapWall(Vec2 p, float settle = 0.5f)
    {
        // The view point is worked out at the moment of the tap. A wall still moving in a zoom
        // would give a point that is soon out of date, which is why the default settle time lets
        // the zoom end before the next tap.
        Vec2 at = viewPointOf(*m_wall, p);
        tap(at.x, at.y);
        step(settle);
    }
    // Tree 0, 1 or 2 tapped low in the view, clear of item 12 on its top.
    void tapTree(int tree) { tapWall({ 48 + 40 * static_cast<float>(tree), m_wall->m_viewRect.getMaxY() - 4 }, 0); }
    // Takes flag values from 0 to 7, not levels. 5, 6 and 7 are the shrinking half of the cycle
    // and stand for levels 3, 2 and 1.
    void positions(int tree1, int tree2, int tree3)
    {
        setFlag(GameFlag::Tree1Position, tree1);
        setFlag(GameFlag::Tree2Position, tree2);
        setFlag(GameFlag::Tree3Position, tree3);
    }
    std::vector<float> treeHeights()
    {
        // Reads the height from the atlas picture the sprite shows, so it tells which tree picture
        // was chosen, apart from scale and place.
        std::vector<float> heights;
        for (engine::Sprite* tree : m_wall->m_treeSprites)
            heights.push_back(atlasRect(tree).size.height);
        return heights;
    }
    void carryAndSelect(int item)
    {
        // Carrying and selecting are kept apart: the settings hold the carried items, while the
        // room holds the selected one. Using an item on the wall needs it selected, so both are
        // set here.
        CSettings::sharedSettings()->AddItem(item);
        m_room.selectedItem = item;
    }
    // Item 12 placed on the middle tree with the trees at these positions, zoomed onto the trees.
    void middleTreeCarriesItem12(int tree1, int tree2, int tree3)
    {
        positions(tree1, tree2, tree3);
        setFlag(GameFlag::TreeItem, 3);
        build();
        tapWall(kTrees);
    }

    // Null until build has run, and tapWall, tapTree and treeHeights use it unchecked, so build
    // has to come first in a test.
    Wall2* m_wall { nullptr };
};

}

// A tree's picture is 16 high at level 0 and 8 higher per level. Flags 4, 5 and 7 mean levels 4, 3
// and 1, hence heights 48, 40 and 24.
TEST_F(Wall2Test, TreesStandOnTheirPotsAtTheLevelsOfTheirFlags)
{
    struct Case {
        int p1, p2, p3;
        std::vector<float> heights;
    };
    Case const cases[] {
        { 1, 0, 1, { 24, 16, 24 } },
        { 4, 5, 7, { 48, 40, 24 } },
        { 2, 6, 3, { 32, 32, 40 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1 << c.p2 << c.p3);
        positions(c.p1, c.p2, c.p3);
        build();
        EXPECT_EQ(treeHeights(), c.heights);
        for (size_t i = 0; i < 3; ++i) {
            // The sprite is drawn at twice its atlas size. The bottom stays at -74 whatever the
            // level, so a tree grows upwards from its pot; at level 1 the picture of 24 gives a
            // box 48 high.
            float h = 2 * c.heights[i];
            EXPECT_EQ(m_wall->m_treeSprites[i]->boundingBox(), Rect(-128 + 40 * static_cast<float>(i), -74, 32, h));
        }
    }
    // A new game starts the trees at 1, 0, 1.
    CSettings::sharedSettings()->InitGameFlg();
    build();
    EXPECT_EQ(treeHeights(), std::vector<float>({ 24, 16, 24 }));
}

TEST_F(Wall2Test, ATreeTappedEightTimesGrowsToFourShrinksAndIsBack)
{
    build();
    tapWall(kTrees);
    // The tallest tree is at level 1 here, so the view is not lifted. Later taps do lift it, and
    // tapTree copes because it takes its height from the present m_viewRect.
    ASSERT_EQ(m_wall->m_viewRect, kTreeView);
    sounds();
    std::vector<int> levels;
    for (int i = 0; i < 8; ++i) {
        tapTree(0);
        levels.push_back(Wall2::TreeLevel(flag(GameFlag::Tree1Position)));
        EXPECT_EQ(atlasRect(m_wall->m_treeSprites[0]).size.height, 16 + 8 * levels.back());
    }
    // Starting at flag 1, the taps run through flags 2 to 7, then wrap to 0 and end at 1 again.
    // Levels rise to 4 at flag 4 and fall from there, so level 3 shows up twice, once for flag 3
    // and once for flag 5.
    EXPECT_THAT(levels, ElementsAre(2, 3, 4, 3, 2, 1, 0, 1));
    EXPECT_EQ(flag(GameFlag::Tree1Position), 1);
    EXPECT_EQ(sounds(), std::vector<std::string>(8, "se01"));
    EXPECT_EQ(flag(GameFlag::Tree2Position), 0);
    EXPECT_EQ(flag(GameFlag::Tree3Position), 1);
}

TEST_F(Wall2Test, TheTreeViewIsLiftedSixteenPointsPerLevelAboveTwoOfTheTallestTree)
{
    struct Case {
        int p1, p2, p3;
        float lift;
    };
    // Only the tallest level counts, not the flag value: flags 2, 2 and 6 are level 2 throughout
    // and give no lift, while 0, 4 and 7 have a tallest level of 4 and give (4 - 2) * 16 = 32.
    Case const cases[] { { 1, 0, 1, 0 }, { 2, 2, 6, 0 }, { 3, 0, 1, 16 }, { 0, 4, 7, 32 } };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.lift);
        positions(c.p1, c.p2, c.p3);
        build();
        tapWall(kTrees);
        EXPECT_EQ(m_wall->m_viewRect, lifted(kTreeView, c.lift));
        // The unlifted rect is kept beside the lifted one, so that a new lift is measured from it
        // and not added to the last.
        EXPECT_EQ(m_wall->m_treeViewRect, kTreeView);
    }

    // Growing tree 1 from 3 to 4 lifts the view 16 points more, at once and without animation.
    positions(3, 0, 1);
    build();
    tapWall(kTrees);
    tapTree(0);
    EXPECT_EQ(m_wall->m_viewRect, lifted(kTreeView, 32));
    EXPECT_EQ(m_wall->numberOfRunningActions(), 0u);
    // The lifted view is centred at (88, 136), which is 72 left of and 16 below the wall's centre
    // at (160, 120). The zoom doubles both distances, and the node moves by that much the other
    // way.
    EXPECT_EQ(m_wall->getPosition(), Vec2(160 + 72 * 2, 296 + 16 * 2));
    // And shrinking it to 3 lowers it again.
    tapTree(0);
    EXPECT_EQ(m_wall->m_viewRect, lifted(kTreeView, 16));

    // Back forgets the unlifted view; the next zoom measures the trees afresh.
    EXPECT_TRUE(m_wall->Back());
    // An empty rect means that no tree view is held. Clearing it on Back makes the next zoom start
    // again from the plain view and lift it once, by 16 for the tree at level 3.
    EXPECT_EQ(m_wall->m_treeViewRect, Rect());
    step(0.5f);
    tapWall(kTrees);
    EXPECT_EQ(m_wall->m_viewRect, lifted(kTreeView, 16));
}

TEST_F(Wall2Test, ABackRefusedDuringTheZoomKeepsTheTreeViewSoTapsDoNotLiftTwice)
{
    // Tree 1 at level 4 lifts the view by 32. The tap on tree 2 below takes that one only from
    // level 0 to 1, so the tallest level and the lift must stay as they are. Had the refused Back
    // dropped the unlifted rect, the lift could be applied on top of itself.
    positions(4, 0, 1);
    build();
    tapWall(kTrees, 0.1f);
    EXPECT_FALSE(m_wall->Back()) << "the zoom is still moving";
    step(0.5f);
    tapTree(1);
    EXPECT_EQ(m_wall->m_viewRect, lifted(kTreeView, 32));
}

TEST_F(Wall2Test, Item12GoesOnTheTappedTreeAndRidesOnItsTop)
{
    setFlag(GameFlag::TreeItem, 1);
    carryAndSelect(GameItem::TreeItem);
    build();
    EXPECT_FALSE(m_wall->m_item12Sprite->isVisible());
    tapWall(kTrees);
    sounds();

    tapTree(1);
    // The flag says where the item is: 1 is carried, and 2, 3 and 4 are the first, second and
    // third tree.
    EXPECT_EQ(flag(GameFlag::TreeItem), 3);
    EXPECT_THAT(m_room.itemsDeleted, ElementsAre(GameItem::TreeItem));
    EXPECT_FALSE(carries(GameItem::TreeItem));
    EXPECT_EQ(flag(GameFlag::Tree2Position), 0) << "placing the item does not grow the tree";
    EXPECT_THAT(sounds(), ElementsAre("se17"));
    EXPECT_TRUE(m_wall->m_item12Sprite->isVisible());
    // The item's centre is at y 156 on a tree of level 0 and 16 points higher per level: 140 at
    // level 1, and 156 - 48 = 108 at level 3. Its x is that of the tree: 48, 88 or 128.
    EXPECT_EQ(m_wall->m_item12Sprite->getPosition(), nodePoint({ 88, 156 }));

    tapTree(1);
    EXPECT_EQ(flag(GameFlag::Tree2Position), 1);
    EXPECT_EQ(m_wall->m_item12Sprite->getPosition(), nodePoint({ 88, 140 }));
    EXPECT_THAT(sounds(), ElementsAre("se01"));

    // A wall built later puts it on the third tree's top at level 3.
    setFlag(GameFlag::TreeItem, 4);
    setFlag(GameFlag::Tree3Position, 5);
    build();
    EXPECT_TRUE(m_wall->m_item12Sprite->isVisible());
    EXPECT_EQ(m_wall->m_item12Sprite->getPosition(), nodePoint({ 128, 108 }));
}

TEST_F(Wall2Test, Item12IsTakenBackFromItsTreeOrTheTreeTopBelowIt)
{
    struct Case {
        float below;
        bool taken;
    };
    // The item is 12 points high; the tap counts up to 16 points below it.
    for (Case c : { Case { 0, true }, Case { 21, true }, Case { 23, false } }) {
        SCOPED_TRACE(c.below);
        setFlag(GameFlag::TreeItem, 2);
        positions(2, 0, 1);
        build();
        tapWall(kTrees);
        sounds();
        // On tree 1 at level 2: centred at (48, 124).
        tapWall({ 48, 124 + c.below }, 0);
        EXPECT_EQ(flag(GameFlag::TreeItem), c.taken ? 1 : 2);
        EXPECT_EQ(carries(GameItem::TreeItem), c.taken);
        EXPECT_EQ(m_wall->m_item12Sprite->isVisible(), !c.taken);
        EXPECT_EQ(flag(GameFlag::Tree1Position), c.taken ? 2 : 3) << "a tap that misses the item grows the tree";
        EXPECT_THAT(sounds(), ElementsAre("se01"));
        // The settings outlast the wall, so an item taken in this case would still be carried in
        // the next and spoil its check.
        CSettings::sharedSettings()->DeleteItem(GameItem::TreeItem);
    }
}

// Levels decide, not flag values: tree 1 may be at 2 or 6 and tree 3 at 3 or 5, as these are the
// same heights on the way up and down. The failing cases each break one condition: the item on a
// neighbouring tree, tree 1 at level 3, or tree 3 at level 4.
TEST_F(Wall2Test, OnlyItem12OnTheMiddleTreeWithLevelsTwoFourThreeSolvesTheTrees)
{
    struct Case {
        int p1, p3, itemOn;
        bool solves;
    };
    // The middle tree is at 3 and grows to 4 with the tap.
    Case const cases[] {
        { 2, 3, 3, true },
        { 6, 5, 3, true },
        { 2, 5, 3, true },
        { 6, 3, 3, true },
        { 2, 3, 2, false },
        { 2, 3, 4, false },
        { 3, 3, 3, false },
        { 2, 4, 3, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1 << " 4 " << c.p3 << " item on " << c.itemOn);
        positions(c.p1, 3, c.p3);
        setFlag(GameFlag::TreeItem, c.itemOn);
        setFlag(GameFlag::TreePuzzle, 0);
        build();
        tapWall(kTrees);
        tapTree(1);
        EXPECT_EQ(flag(GameFlag::TreePuzzle), c.solves ? 1 : 0);
        // tapTree leaves no settle time, so a solving tap is seen here in the state that starts
        // the cat's walk, before the timed steps lead back to idle.
        EXPECT_EQ(m_wall->m_state, c.solves ? int(Wall2::StateCorrectTree) : int(Wall2::StateZoomMode));
    }
}

TEST_F(Wall2Test, SolvingTheTreesZoomsOutAndWalksTheCatAside)
{
    // Item 9 waits on the cat, so its pick-up hotspot has to follow the cat too.
    setFlag(GameFlag::CatEyes, 3);
    setFlag(GameFlag::CatItem, 1);
    setFlag(GameFlag::TreeItem, 1);
    carryAndSelect(GameItem::TreeItem);
    // The trees already have the right levels, 2, 4 and 3, so placing the item on the middle one
    // is the step that solves the puzzle. This shows that the check runs after placing as well as
    // after growing.
    positions(2, 4, 3);
    build();
    tapWall(kTrees);
    sounds();
    tapTree(1);
    EXPECT_THAT(sounds(), ElementsAre("se17"));
    EXPECT_EQ(flag(GameFlag::TreePuzzle), 1);

    struct Seen {
        std::optional<double> zoomOut, walk, idle;
    } seen;
    constexpr double frame = 1.0 / 60;
    Vec2 const headBefore = m_wall->m_catHeadSprite->getPosition();
    // Steps one frame at a time, for two seconds at most, and tells the stages by their sounds:
    // se01 for the zoom out, se07 for the walk and se04 for its end. Reading the sounds each frame
    // ties each stage to the frame it starts in.
    for (int index = 1; index <= 120 && !seen.idle; ++index) {
        frames(1);
        double time = index * frame;
        std::vector<std::string> played = sounds();
        if (played == std::vector<std::string> { "se01" } && !seen.zoomOut) {
            seen.zoomOut = time;
            EXPECT_EQ(m_wall->m_viewRect, kWholeWall);
        }
        if (played == std::vector<std::string> { "se07" }) {
            seen.walk = time;
            EXPECT_EQ(m_wall->m_catHeadSprite->getPosition(), headBefore) << "the cat walks, it does not jump";
        }
        if (played == std::vector<std::string> { "se04" }) {
            seen.idle = time;
            EXPECT_EQ(m_wall->m_state, Wall2::StateIdle);
        }
        if (index == 20) {
            // Touches and the trees do nothing meanwhile.
            tapTree(1);
            EXPECT_THAT(sounds(), IsEmpty());
            EXPECT_FALSE(m_wall->Back());
            // The tap is counted as three frames so that the time worked out from index keeps up.
            // It falls at a third of a second, before the zoom out, so only that first interval
            // gets two extra frames of tolerance below.
            index += 3;
        }
    }
    ASSERT_TRUE(seen.zoomOut && seen.walk && seen.idle);
    constexpr double slack = 3 * frame;
    EXPECT_NEAR(*seen.zoomOut, 0.5, slack + 2 * frame);
    EXPECT_NEAR(*seen.walk - *seen.zoomOut, 0.45, slack);
    EXPECT_NEAR(*seen.idle - *seen.walk, 0.5, slack);
    EXPECT_THAT(m_room.events, ElementsAre(0));
    EXPECT_THAT(m_wall->m_zoomHistory, IsEmpty());
    EXPECT_FLOAT_EQ(m_wall->getScale(), 1);

    // The wall now stands as one built after the puzzle.
    Wall2* solvedHere = m_wall;
    // Hotspots and sprite places are copied before build points m_wall at a new wall. Equal lists
    // mean that the walk leaves the wall just as a later build from the flags would set it up.
    std::vector<Hotspot> const here = hotspots(solvedHere);
    std::vector<engine::Sprite*> const catHere { solvedHere->m_catBodySprite, solvedHere->m_catHeadSprite,
        solvedHere->m_leftEyeSprite, solvedHere->m_rightEyeSprite, solvedHere->m_item9Sprite };
    std::vector<Vec2> placesHere;
    for (engine::Sprite* sprite : catHere)
        placesHere.push_back(sprite->getPosition());
    Wall2* builtAfter = build();
    EXPECT_EQ(here, hotspots(builtAfter));
    std::vector<Vec2> placesAfter;
    for (engine::Sprite* sprite : { builtAfter->m_catBodySprite, builtAfter->m_catHeadSprite,
             builtAfter->m_leftEyeSprite, builtAfter->m_rightEyeSprite, builtAfter->m_item9Sprite })
        placesAfter.push_back(sprite->getPosition());
    EXPECT_EQ(placesHere, placesAfter);
}

TEST_F(Wall2Test, AWallBuiltAfterBothPuzzlesShowsTheCatMovedAside)
{
    setFlag(GameFlag::TreePuzzle, 1);
    setFlag(GameFlag::CatEyes, 3);
    setFlag(GameFlag::CatItem, 1);
    positions(2, 4, 3);
    setFlag(GameFlag::TreeItem, 3);
    build();
    // With the puzzle flag already set the wall starts idle with the cat aside, without playing
    // the walk.
    EXPECT_EQ(m_wall->m_state, Wall2::StateIdle);
    EXPECT_EQ(m_wall->m_catBodySprite->getPosition(), nodePoint(moved({ 264, 184 })));
    EXPECT_EQ(m_wall->m_catHeadSprite->getPosition(), nodePoint(moved({ 264, 130 })));
    EXPECT_EQ(m_wall->m_leftEyeSprite->getPosition(), nodePoint(moved({ 252, 129 })));
    EXPECT_EQ(m_wall->m_rightEyeSprite->getPosition(), nodePoint(moved({ 276, 129 })));
    EXPECT_EQ(m_wall->m_item9Sprite->getPosition(), nodePoint(moved({ 270, 123 })));
    EXPECT_TRUE(m_wall->m_leftEyeSprite->isVisible() && m_wall->m_rightEyeSprite->isVisible());
    EXPECT_TRUE(m_wall->m_item9Sprite->isVisible());

    struct Case {
        int kind, id;
        Rect hit, zoom;
    };
    Case const cases[] {
        { Info::KindZoom, 7, { 192, 140, 48, 96 }, { 152, 140, 120, 96 } },
        { Info::KindZoomEvent, 8, { 192, 208, 48, 28 }, {} },
        { Info::KindZoomEvent, 1, { 192, 114, 24, 30 }, {} },
        { Info::KindZoomEvent, 2, { 216, 114, 24, 30 }, {} },
        { Info::KindGetItem, 9, { 192, 114, 48, 30 }, {} },
        // The machine stays where it is.
        { Info::KindZoom, 6, { 240, 140, 48, 96 }, kCatView },
        { Info::KindZoomEvent, 6, kCatView, {} },
    };
    // The cat's own rects have moved 48 to the left: its view starts at 200 - 48 = 152. The two
    // rects with id 6 keep their places, so the spot the cat has left now belongs to the machine.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        std::optional<Hotspot> h = hotspot(m_wall, c.kind, c.id);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->hit, c.hit);
        EXPECT_EQ(h->zoom, c.zoom);
    }

    // Item 9 is picked up off the moved cat.
    tapWall(moved(kCatHead));
    EXPECT_EQ(m_wall->m_viewRect, Rect(176, 96, 80, 60));
    sounds();
    tapWall(moved({ 264, 129 }), 0);
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_TRUE(carries(GameItem::CatItem));
    EXPECT_EQ(flag(GameFlag::CatItem), 2);
    EXPECT_FALSE(m_wall->m_item9Sprite->isVisible());
    // The hotspot has to go along with the sprite. If it stayed, a later tap on the cat's head
    // could give the item again.
    EXPECT_FALSE(hotspot(m_wall, Info::KindGetItem, 9));
}

TEST_F(Wall2Test, TheMachineOpensOnlyOnceTheCatHasMoved)
{
    // Before: the machine's area zooms onto the cat, whose colour box opens.
    build();
    EXPECT_FALSE(m_wall->IsEnableClickEvent(Wall2::ZoomEventGachaMachine));
    tapWall(kCatBody);
    EXPECT_EQ(m_wall->m_viewRect, kCatView);
    EXPECT_THAT(m_room.zoomModes, ElementsAre(1));
    tapWall(kColourBox, 0);
    EXPECT_NE(dynamic_cast<RoomNodeZoomEventColorBox*>(m_wall->m_zoomEvent.get()), nullptr);
    EXPECT_EQ(m_wall->m_zoomEventId, Wall2::ZoomEventColorBox);

    // After: the same tap zooms onto the machine, and a tap in that view opens it.
    setFlag(GameFlag::TreePuzzle, 1);
    build();
    EXPECT_TRUE(m_wall->IsEnableClickEvent(Wall2::ZoomEventGachaMachine));
    tapWall(kCatBody);
    // The room recorded mode 1 for the zoom onto the cat on the first wall and adds 3 for the
    // machine. Both zooms use the same rect, so the mode and the event opened are what tell them
    // apart.
    EXPECT_THAT(m_room.zoomModes, ElementsAre(1, 3));
    EXPECT_EQ(m_wall->m_viewRect, kCatView);
    sounds();
    tapWall(kColourBox, 0);
    EXPECT_NE(dynamic_cast<RoomNodeZoomEventGachaMachine*>(m_wall->m_zoomEvent.get()), nullptr);
    EXPECT_EQ(m_wall->m_state, Wall2::StateZoomEvent);
    EXPECT_THAT(sounds(), ElementsAre("se01"));

    // The moved cat's colour box is reached through the cat's own view.
    build();
    tapWall(moved(kCatBody));
    EXPECT_EQ(m_wall->m_viewRect, Rect(152, 140, 120, 96));
    tapWall(moved(kColourBox), 0);
    EXPECT_NE(dynamic_cast<RoomNodeZoomEventColorBox*>(m_wall->m_zoomEvent.get()), nullptr);
}

TEST_F(Wall2Test, Item8OpensTheCatsEyes)
{
    struct Case {
        int eyes;
        int selected;
        bool opens;
    };
    // Opening needs flag value 1 and the right item selected. Carrying the item is not enough: it
    // is carried in all four cases, and three of them leave the eyes shut.
    Case const cases[] {
        { 1, GameItem::CatGift, true },
        { 0, GameItem::CatGift, false },
        { 1, 0, false },
        { 1, GameItem::CatItem, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag 9 = " << c.eyes << ", item " << c.selected);
        CSettings::sharedSettings()->InitGameFlg();
        setFlag(GameFlag::CatEyes, c.eyes);
        CSettings::sharedSettings()->AddItem(GameItem::CatGift);
        m_room.selectedItem = c.selected;
        build();
        EXPECT_FALSE(m_wall->m_leftEyeSprite->isVisible());
        tapWall(kCatHead);
        ASSERT_EQ(m_wall->m_viewRect, kHeadView);
        sounds();
        tapWall(kRightEye, 0);
        EXPECT_EQ(flag(GameFlag::CatEyes), c.opens ? 2 : c.eyes);
        EXPECT_EQ(carries(GameItem::CatGift), !c.opens);
        EXPECT_EQ(m_wall->m_leftEyeSprite->isVisible(), c.opens);
        EXPECT_EQ(m_wall->m_rightEyeSprite->isVisible(), c.opens);
        EXPECT_EQ(sounds(), c.opens ? std::vector<std::string> { "se12" } : std::vector<std::string> {});
        EXPECT_GT(m_wall->m_inputPause, 0) << "every eye tap pauses the taps";
        // The tap that opens the eyes is not the first of the sequence, so the list of eye taps is
        // still empty after it.
        EXPECT_THAT(m_wall->m_eyeTaps, IsEmpty());
    }
}

TEST_F(Wall2Test, EachEyeBlinksAndOnlyTheLastSixTapsCount)
{
    struct Case {
        char const* taps;
        bool solves;
    };
    // The sequence is L R R L R L, compared with the latest six taps. In RRLRRLRL the first two
    // drop out and the rest match; RLRRLR has six taps but in the wrong order, and leaving the
    // view in LRR-LRL starts the count again.
    Case const cases[] {
        { "LRRLRL", true },
        { "LLRRLRL", true },
        { "RRLRRLRL", true },
        { "LRRLR", false },
        { "RLRRLR", false },
        { "LRR-LRL", false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.taps);
        // A solved case leaves the eyes at 3 and the item at 1, so both flags are put back before
        // the next wall is built.
        setFlag(GameFlag::CatEyes, 2);
        setFlag(GameFlag::CatItem, 0);
        build();
        tapWall(kCatHead);
        sounds();
        for (char const* t = c.taps; *t; ++t) {
            if (*t == '-') {
                // Back to the wall and in again: the taps so far are forgotten.
                m_wall->Back();
                step(0.5f);
                tapWall(kCatHead);
                sounds();
                continue;
            }
            bool left = *t == 'L';
            engine::Sprite* eye = left ? m_wall->m_leftEyeSprite : m_wall->m_rightEyeSprite;
            tapWall(left ? kLeftEye : kRightEye, 0);
            EXPECT_EQ(atlasRect(eye), left ? atlas::rect("wall2.leftEyeClosed") : atlas::rect("wall2.rightEyeClosed"));
            EXPECT_THAT(sounds(), ElementsAre("se10"));
            // The eye is closed right after the tap and open again half a second later. Waiting
            // that long lets the blink end and the tap count before the next one.
            step(0.5f);
            EXPECT_EQ(atlasRect(eye), left ? atlas::rect("wall2.leftEyeOpen") : atlas::rect("wall2.rightEyeOpen"));
        }
        EXPECT_EQ(flag(GameFlag::CatEyes), c.solves ? 3 : 2);
        EXPECT_EQ(flag(GameFlag::CatItem), c.solves ? 1 : 0);
        EXPECT_EQ(hotspot(m_wall, Info::KindGetItem, 9).has_value(), c.solves);
        EXPECT_LE(m_wall->m_eyeTaps.size(), 6u);
    }
}

TEST_F(Wall2Test, ATouchOnTheEdgeTheEyesShareIsOneEyeTap)
{
    // x 264 is the right edge of the left eye's hotspot and the left edge of the right eye's.
    constexpr Vec2 kBetweenTheEyes { 264, 129 };
    struct Case {
        char const* what;
        int eyes;
        int selected;
        std::vector<std::string> sounds;
        std::vector<int> eyeTaps;
    };
    Case const cases[] {
        { "eyes open: one blink of the right eye, which lies over the left", 2, 0, { "se10" }, { Wall2::EyeRight } },
        { "item 8 given: the eyes open and are not tapped yet", 1, GameItem::CatGift, { "se12" }, {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        CSettings::sharedSettings()->InitGameFlg();
        setFlag(GameFlag::CatEyes, c.eyes);
        CSettings::sharedSettings()->AddItem(GameItem::CatGift);
        m_room.selectedItem = c.selected;
        build();
        tapWall(kCatHead);
        ASSERT_EQ(m_wall->m_viewRect, kHeadView);
        sounds();
        // The point lies on both eye hotspots, yet one touch may act only once. If both acted, the
        // first case would record two taps, and in the second the touch that opens the eyes might
        // also make one blink.
        tapWall(kBetweenTheEyes, 0);
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(m_wall->m_eyeTaps, c.eyeTaps);
        EXPECT_EQ(atlasRect(m_wall->m_leftEyeSprite), atlas::rect("wall2.leftEyeOpen")) << "the left eye stays open";
        EXPECT_EQ(m_wall->m_leftEyeSprite->numberOfRunningActions(), 0u);
    }
}

TEST_F(Wall2Test, Item9FadesInOnTheCatAndIsPickedUp)
{
    setFlag(GameFlag::CatEyes, 2);
    build();
    EXPECT_FALSE(m_wall->m_item9Sprite->isVisible());
    tapWall(kCatHead);
    for (char t : std::string("LRRLR")) {
        tapWall(t == 'L' ? kLeftEye : kRightEye, 0);
        step(0.5f);
    }
    sounds();
    tapWall(kLeftEye, 0);
    step(0.4f);
    EXPECT_EQ(flag(GameFlag::CatEyes), 2) << "the sequence counts once the eye has opened again";
    // Goes on frame by frame and stops in the frame where the flag changes, so the waits that
    // follow are measured from the start of the item's appearance.
    for (int frame = 0; frame < 12 && flag(GameFlag::CatEyes) == 2; ++frame)
        frames(1);
    EXPECT_EQ(atlasRect(m_wall->m_leftEyeSprite), atlas::rect("wall2.leftEyeOpen"));
    EXPECT_EQ(flag(GameFlag::CatEyes), 3);
    EXPECT_EQ(flag(GameFlag::CatItem), 1);
    EXPECT_THAT(m_wall->m_eyeTaps, IsEmpty());
    EXPECT_TRUE(m_wall->m_item9Sprite->isVisible());
    // The sprite is made visible at opacity 0 first. It stays clear and silent for the next 0.2
    // seconds, then se01 plays and it is fully opaque by 0.3.
    EXPECT_EQ(m_wall->m_item9Sprite->getOpacity(), 0);
    EXPECT_THAT(sounds(), ElementsAre("se10"));
    step(0.2f);
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_EQ(m_wall->m_item9Sprite->getOpacity(), 0);
    step(0.1f);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    EXPECT_EQ(m_wall->m_item9Sprite->getOpacity(), 255);

    // This point is on the edge shared by the eyes, but the item lies over them: the one sound is
    // the pick-up and no eye blinks.
    tapWall({ 264, 129 }, 0);
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_THAT(m_room.itemsGiven, ElementsAre(GameItem::CatItem));
    EXPECT_EQ(flag(GameFlag::CatItem), 2);
    EXPECT_FALSE(m_wall->m_item9Sprite->isVisible());
    // The eyes no longer blink into a sequence once it is found.
    step(0.5f);
    tapWall(kLeftEye, 0);
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_EQ(flag(GameFlag::CatEyes), 3);
}

TEST_F(Wall2Test, CoinMarksCountTheCoinsInTheMachine)
{
    struct Case {
        int coin3, coin4, coin5;
        std::vector<bool> lit;
    };
    // A coin is in the machine at 2 for the first two flags and at 3 for the third; one less does
    // not count. The marks fill from the left by number, so the second coin alone lights the first
    // mark.
    Case const cases[] {
        { 2, 0, 3, { true, true, false } },
        { 0, 0, 0, { false, false, false } },
        { 1, 1, 2, { false, false, false } },
        { 0, 2, 0, { true, false, false } },
        { 2, 2, 3, { true, true, true } },
    };
    auto lit = [this] {
        std::vector<bool> marks;
        for (engine::Sprite* dot : m_wall->m_coinDots)
            marks.push_back(dot->isVisible());
        return marks;
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coin3 << c.coin4 << c.coin5);
        setFlag(GameFlag::UpperRightPosterCoin, c.coin3);
        setFlag(GameFlag::FloorCoin, c.coin4);
        setFlag(GameFlag::BankBoxCoin, c.coin5);
        build();
        EXPECT_EQ(lit(), c.lit);
    }
    EXPECT_EQ(m_wall->m_coinDots[0]->boundingBox(), Rect(90, -86, 2, 2));
    EXPECT_EQ(m_wall->m_coinDots[2]->boundingBox(), Rect(98, -86, 2, 2));

    // Coins put in while the machine was open show once Back is pressed.
    setFlag(GameFlag::UpperRightPosterCoin, 1);
    setFlag(GameFlag::FloorCoin, 1);
    setFlag(GameFlag::BankBoxCoin, 2);
    build();
    EXPECT_THAT(lit(), ElementsAre(false, false, false));
    setFlag(GameFlag::UpperRightPosterCoin, 2);
    // The flag was changed after the wall was built, so the marks are stale until Back counts the
    // coins again. It does so here even though the wall is not zoomed in.
    m_wall->Back();
    EXPECT_THAT(lit(), ElementsAre(true, false, false));
}

TEST_F(Wall2Test, TreesAreFixedAndItem12StaysOnceSolved)
{
    setFlag(GameFlag::TreePuzzle, 1);
    setFlag(GameFlag::TreeItem, 3);
    positions(2, 4, 3);
    build();
    tapWall(kTrees);
    sounds();
    tapTree(0);
    // On the middle tree at level 4 the item's centre is at 156 - 64 = 92, so this tap at y 88
    // hits the item itself and would take it back if the puzzle were still open.
    tapWall({ 88, 88 }, 0);
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_EQ(flag(GameFlag::Tree1Position), 2);
    EXPECT_EQ(flag(GameFlag::TreeItem), 3);
    EXPECT_TRUE(m_wall->m_item12Sprite->isVisible());
}

TEST_F(Wall2Test, TheWallsStretchOfThePathFromItem8ToItem13)
{
    // What the earlier walls hand over: item 8, item 12 and the three coins carried.
    CSettings* settings = CSettings::sharedSettings();
    settings->InitGameFlg();
    setFlag(GameFlag::CatEyes, 1);
    setFlag(GameFlag::TreeItem, 1);
    setFlag(GameFlag::UpperRightPosterCoin, 1);
    setFlag(GameFlag::FloorCoin, 1);
    setFlag(GameFlag::BankBoxCoin, 2);
    for (int item : { GameItem::CatGift, GameItem::TreeItem, GameItem::PosterCoin, GameItem::FloorCoin, GameItem::BankBoxCoin })
        settings->AddItem(item);
    build();

    // The cat: item 8 opens its eyes, the six taps show item 9, and it is picked up.
    m_room.selectedItem = GameItem::CatGift;
    tapWall(kCatHead);
    // This first tap opens the eyes and does not count. The settle time of 0.55 seconds here and
    // in the loop outlasts the half second of a blink.
    tapWall(kLeftEye, 0.55f);
    ASSERT_EQ(flag(GameFlag::CatEyes), 2);
    for (char t : std::string("LRRLRL"))
        tapWall(t == 'L' ? kLeftEye : kRightEye, 0.55f);
    step(0.3f);
    tapWall({ 264, 129 }, 0);
    EXPECT_TRUE(carries(GameItem::CatItem));
    EXPECT_EQ(flag(GameFlag::CatItem), 2);

    // The trees: item 12 on the middle one, then levels 2, 4, 3.
    EXPECT_TRUE(m_wall->Back());
    step(0.5f);
    tapWall(kTrees);
    m_room.selectedItem = GameItem::TreeItem;
    tapTree(1);
    // A new game has the trees at 1, 0 and 1. After the item is placed, one tap on the first, four
    // on the second and two on the third bring them to 2, 4 and 3, and the last tap solves the
    // puzzle.
    for (int tree : { 0, 1, 1, 1, 1, 2, 2 })
        tapTree(tree);
    EXPECT_EQ(flag(GameFlag::TreePuzzle), 1);
    // Covers the wait, the zoom out and the cat's walk, about 1.45 seconds together. The machine
    // cannot be reached before they are over.
    step(2.0f);
    ASSERT_EQ(m_wall->m_state, Wall2::StateIdle);

    // The machine: three coins, the handle, item 13 from the outlet.
    tapWall(kCatBody);
    tapWall(kColourBox, 0.3f);
    ASSERT_NE(dynamic_cast<RoomNodeZoomEventGachaMachine*>(m_wall->m_zoomEvent.get()), nullptr);
    // The coins go in at one and the same point, and in an order other than that of their flags.
    // The later tap there with nothing selected turns the handle, so the selection has to be
    // cleared first.
    for (int coin : { GameItem::BankBoxCoin, GameItem::PosterCoin, GameItem::FloorCoin }) {
        m_room.selectedItem = coin;
        tap(120, 64 + 188);
    }
    m_room.selectedItem = 0;
    tap(120, 64 + 188);
    step(1.8f);
    tap(200, 64 + 216);
    EXPECT_TRUE(carries(GameItem::ExitKey));
    // Two Backs are needed: this one closes the machine, which takes a moment to go, and the
    // second leaves the zoomed view.
    m_wall->Back();
    step(0.3f);
    ASSERT_EQ(m_wall->m_zoomEvent.get(), nullptr);
    m_wall->Back();

    for (engine::Sprite* dot : m_wall->m_coinDots)
        EXPECT_TRUE(dot->isVisible());
    struct Expected {
        int flag, value;
    };
    Expected const expected[] { { 3, 2 }, { 4, 2 }, { 5, 3 }, { 8, 0 }, { 9, 3 }, { 11, 2 }, { 12, 3 }, { 15, 1 },
        { 16, 2 }, { 17, 4 }, { 18, 3 }, { 19, 2 }, { 27, 0 } };
    for (Expected e : expected)
        EXPECT_EQ(flag(e.flag), e.value) << "flag " << e.flag;
    EXPECT_THAT(m_room.itemsGiven, ElementsAre(GameItem::CatItem, GameItem::ExitKey));
    for (int item : { GameItem::CatGift, GameItem::TreeItem, GameItem::PosterCoin, GameItem::FloorCoin, GameItem::BankBoxCoin })
        EXPECT_FALSE(carries(item)) << "item " << item;
}
