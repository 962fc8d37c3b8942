// roomshot: renders named views of the rooms into PNG files, with the software renderer and the
// generated atlas, so the art, the readouts and the veils can be looked at without a device.
//
//   roomshot [--assets DIR] [--out DIR] [VIEW...]
//
// Without a view name every view is written, as <out>/<view>.png. Each view starts from fresh
// progress with its own flags, then taps its way there as a player would and lets the
// animations finish before the frame is kept.

#include "ShotSession.h"

#include "app/MainAtlasRegions.h"
#include "game/GameMainLayer.h"
#include "game/GameMainLayerRoomNode.h"
#include "game/GameMainLayerRoomNodeBase.h"
#include "game/GameMainLayerRoomNodeDelegate.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "rooms/GameFlag.h"
#include "app/CCSpriteUnRetina.h"
#include "rooms/GameMainLayerRoomNode1.h"
#include "rooms/GameMainLayerRoomNode3.h"
#include "rooms/GameMainLayerRoomNode2.h"
#include "rooms/GameMainLayerRoomNode4.h"
#include "rooms/closeups/RoomNodeZoomEventBook.h"
#include "rooms/closeups/RoomNodeZoomEventColorBox.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer1.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer2.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer3.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer4.h"
#include "rooms/closeups/RoomNodeZoomEventDrawer6.h"
#include "rooms/closeups/RoomNodeZoomEventGachaMachine.h"
#include "rooms/closeups/RoomNodeZoomEventGarbageCan.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUnder.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUnderLeft.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUpper.h"
#include "rooms/closeups/RoomNodeZoomEventPosterUpperLeft.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "storage/CSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = shotkit::kFrame;

// Stands in for the room set: zoom requests zoom the wall, items go to the progress store.
class StandInRoom : public GameMainLayerRoomNodeDelegate {
public:
    void GameMainLayerRoomNodeDelegateTapEvent(int) override { }
    void GameMainLayerRoomNodeDelegateZoomMode(int index) override
    {
        if (wall)
            wall->ZoomMode(index);
    }
    void GameMainLayerRoomNodeDelegateGetItem(int item) override { CSettings::sharedSettings()->AddItem(item); }
    void GameMainLayerRoomNodeDelegateDeleteItem(int item) override { CSettings::sharedSettings()->DeleteItem(item); }
    void GameMainLayerRoomNodeDelegatePushKey(int) override { }
    bool GameMainLayerRoomNodeDelegateIsEquipItem(int item) override { return item == selectedItem; }
    void GameMainLayerRoomNodeDelegateEventProc(GameMainLayerRoomNodeBase*, int) override { }
    void GameMainLayerRoomNodeDelegateSetEnableKey(int, bool) override { }
    void GameMainLayerRoomNodeDelegatePlayEnding() override { }
    void GameMainLayerRoomNodeDelegateChangeStateToIdle() override { }

    GameMainLayerRoomNodeBase* wall { nullptr };
    int selectedItem { 0 };
};

// Where the room set stands: it draws the walls and their close-ups only inside the wall area,
// the band 64 to 304 points below the top of the screen, as the room set does in the game.
class WallAreaClip : public engine::Node {
public:
    void visit(engine::Renderer& renderer, engine::AffineTransform const& parentToWorld) override
    {
        if (!isVisible())
            return;
        engine::AffineTransform toWorld = parentToWorld.after(nodeToParentTransform());
        renderer.enableScissor(toWorld.applyToRect(engine::Rect(-320, 176, 960, 240)));
        Node::visit(renderer, parentToWorld);
        renderer.disableScissor();
    }
};

// The screen layer in front of the wall: passes the first finger to it and ticks it each frame.
class StageLayer : public engine::Layer {
public:
    static StageLayer* create()
    {
        auto* layer = new StageLayer();
        layer->init();
        layer->autorelease();
        layer->setTouchEnabled(true);
        layer->m_room = engine::createAutoreleased<WallAreaClip>();
        layer->addChild(layer->m_room, 0);
        layer->scheduleUpdate();
        return layer;
    }
    void ccTouchesBegan(engine::TouchList const& touches) override
    {
        if (m_wall && !touches.empty())
            m_wall->TouchBegan(touches.front());
    }
    void ccTouchesEnded(engine::TouchList const& touches) override
    {
        if (m_wall && !touches.empty())
            m_wall->TouchEnded(touches.front());
    }
    void update(float dt) override
    {
        if (m_wall)
            m_wall->tick(dt);
    }

    engine::Node* m_room { nullptr };
    GameMainLayerRoomNodeBase* m_wall { nullptr };
};

using CloseUpFactory = RoomNodeZoomEventBase* (*)(RoomNodeZoomEventDelegate*);
using WallFactory = GameMainLayerRoomNodeBase* (*)(GameMainLayerRoomNodeDelegate*);

// Stands in for a wall not built yet: the wall's bare picture, and one close-up hotspot over the
// whole wall that opens the close-up of the view. With a zoom rectangle, a first tap zooms there
// and the hotspot covers the zoomed view, as the posters are opened from the zoomed wall 4.
class StandInWall : public GameMainLayerRoomNodeBase {
public:
    static StandInWall* create(GameMainLayerRoomNodeDelegate* delegate, engine::Rect const& picture,
        engine::Rect const& zoom, CloseUpFactory closeUp)
    {
        using Info = ClickEventInfo;
        auto* wall = new StandInWall(delegate);
        wall->m_closeUp = closeUp;
        wall->autorelease();
        wall->Init();
        if (wall->m_batchNode) {
            auto* sprite = CCSpriteUnRetina::createWithTexture(wall->m_batchNode->getTexture(), picture);
            sprite->setScale(2);
            sprite->setPosition(ConvertPositionToSpritePos({ 160, 120 }));
            wall->m_batchNode->addChild(sprite, 0);
        }
        engine::Rect const everything { 0, 0, 320, 240 };
        bool zoomed = zoom.size.width > 0;
        if (zoomed)
            wall->AddClickEvent({ 0, everything, Info::KindZoom, 0, zoom, -1, true });
        wall->AddClickEvent({ zoomed ? 1 : 0, everything, Info::KindZoomEvent, 1, {}, -1, false });
        return wall;
    }
    void ZoomEvent(int) override { m_zoomEvent = m_closeUp(this); }

private:
    using GameMainLayerRoomNodeBase::GameMainLayerRoomNodeBase;
    CloseUpFactory m_closeUp { nullptr };
};

class Shot {
public:
    Shot(shotkit::Session& session, StandInRoom& room)
        : m_session(session)
        , m_room(room)
    {
    }

    void flags(std::vector<std::pair<int, int>> const& values)
    {
        for (auto [number, value] : values)
            CSettings::sharedSettings()->SetGameFlg(number, value);
    }

    void wall(GameMainLayerRoomNodeBase* wall)
    {
        auto* scene = engine::Scene::create();
        auto* layer = StageLayer::create();
        scene->addChild(layer);
        wall->setPosition(160, 296);
        layer->m_room->addChild(wall, 0);
        layer->m_wall = wall;
        m_room.wall = wall;
        engine::Director& director = engine::Director::shared();
        if (director.getRunningScene())
            director.replaceScene(scene);
        else
            director.runWithScene(scene);
        wait(kFrame);
    }

    // A tap at a view point (design points, origin top left), then time for what it starts.
    void tap(float x, float y, float settle = 0.6f) { m_session.tap({ x, y }, settle); }
    void wait(float seconds) { m_session.wait(seconds); }

private:
    shotkit::Session& m_session;
    StandInRoom& m_room;
};

struct View {
    char const* name;
    char const* about;
    // Game flags set before the wall is built, then taps at view points, each given time to settle.
    std::vector<std::pair<int, int>> flags;
    std::vector<engine::Vec2> taps;
    // The wall state the taps must reach: 0 whole wall, 1 zoomed, 3 a close-up open.
    int state;
    // Wall 1 itself when none; else a stand-in wall with this picture (and zoom) opening it.
    CloseUpFactory closeUp { nullptr };
    engine::Rect standInPicture {};
    engine::Rect standInZoom {};
    // A wall other than wall 1, built for the view when given.
    WallFactory builtWall { nullptr };
};

// Wall 1's panel, as a tap point of the whole wall and of the wall zoomed onto it.
constexpr engine::Vec2 kPanel { 56, 64 + 131 };
constexpr engine::Vec2 kZoomedPanel { 112, 64 + 122 };
constexpr engine::Vec2 kCorner { 289, 64 + 206 };

std::vector<std::pair<int, int>> panelFlags(int lid, int left, int right)
{
    return { { GameFlag::PanelCover, 4 }, { GameFlag::CodePanel, lid }, { GameFlag::CodePanelLeftDigit, left },
        { GameFlag::CodePanelRightDigit, right } };
}

// The bare pictures of walls 2, 3 and 4, and the zoom of wall 4 that shows its posters.
constexpr engine::Rect kWall2 = atlas::rect("wall2.background");
constexpr engine::Rect kWall3 = atlas::rect("wall3.background");
constexpr engine::Rect kWall4 = atlas::rect("wall4.background");
constexpr engine::Rect kPosterZoom { 0, 50, 160, 120 };
constexpr engine::Vec2 kWallMiddle { 160, 64 + 120 };

template<typename Wall>
GameMainLayerRoomNodeBase* Build(GameMainLayerRoomNodeDelegate* room)
{
    return Wall::create(room);
}

// Wall 3's chest (left and right half zoomed), its bank box, and drawer 6 and the bank box as tap
// points of those zoomed views.
constexpr engine::Vec2 kChestLeft { 100, 64 + 200 };
constexpr engine::Vec2 kChestRight { 216, 64 + 200 };
constexpr engine::Vec2 kBankBox { 217, 64 + 146 };
constexpr engine::Vec2 kZoomedDrawer6 { 168, 64 + 180 };
constexpr engine::Vec2 kZoomedBankBox { 160, 64 + 124 };

// Wall 3 with everything its small pictures show: drawer 4 unlocked, the card and item 11 in the
// bank box with the prize shown, item 15 in drawer 6's lock, items 4 and 14 taken.
std::vector<std::pair<int, int>> wall3MarkFlags()
{
    return { { GameFlag::FloorCoin, 1 }, { GameFlag::BankBoxFirstItem, 2 }, { GameFlag::HighWallItem, 2 },
        { GameFlag::BankBoxCoin, 1 }, { GameFlag::CatItem, 3 }, { GameFlag::CodePanelItem, 2 },
        { GameFlag::CurtainItem, 3 } };
}

// A view of a wall other than wall 1, set up by its flags and reached by its taps.
template<typename Wall>
View wallView(char const* name, char const* about, std::vector<std::pair<int, int>> flags,
    std::vector<engine::Vec2> taps, int state)
{
    return { name, about, std::move(flags), std::move(taps), state, nullptr, {}, {}, Build<Wall> };
}
constexpr auto wall3 = wallView<GameMainLayerRoomNode3>;

// Wall 2: the trees, the cat's head and body (before it has moved), its colour box in the zoomed cat, as view points.
constexpr engine::Vec2 kWall2Trees { 88, 64 + 150 };
constexpr engine::Vec2 kWall2CatHead { 264, 64 + 120 };
constexpr engine::Vec2 kWall2CatBody { 264, 64 + 200 };
constexpr engine::Vec2 kWall2ColourBox { 170, 64 + 205 };
constexpr engine::Vec2 kWall2MovedCatBody { 216, 64 + 200 };

std::vector<std::pair<int, int>> wall2Solved(std::vector<std::pair<int, int>> more = {})
{
    std::vector<std::pair<int, int>> flags { { GameFlag::TreePuzzle, 1 }, { GameFlag::TreeItem, 3 },
        { GameFlag::Tree1Position, 2 }, { GameFlag::Tree2Position, 4 }, { GameFlag::Tree3Position, 3 } };
    flags.insert(flags.end(), more.begin(), more.end());
    return flags;
}

constexpr auto wall2 = wallView<GameMainLayerRoomNode2>;

template<typename View>
RoomNodeZoomEventBase* Open(RoomNodeZoomEventDelegate* owner)
{
    return View::create(owner);
}
template<typename View>
RoomNodeZoomEventBase* OpenAtOnce(RoomNodeZoomEventDelegate* owner)
{
    return View::create(owner, 0);
}

// A close-up opened from the stand-in of its wall with one tap, or two for the zoomed posters.
View closeUp(char const* name, char const* about, std::vector<std::pair<int, int>> flags, CloseUpFactory factory,
    engine::Rect const& wall, engine::Rect const& zoom = {})
{
    std::vector<engine::Vec2> taps { kWallMiddle };
    if (zoom.size.width > 0)
        taps.push_back(kWallMiddle);
    return { name, about, std::move(flags), std::move(taps), 3, factory, wall, zoom };
}

constexpr auto wall4 = wallView<GameMainLayerRoomNode4>;

// Wall 4's zoom areas and two of its posters in the zoomed view, as view points.
constexpr engine::Vec2 kWall4Posters { 64, 64 + 108 };
constexpr engine::Vec2 kWall4Upper { 160, 64 + 28 };
constexpr engine::Vec2 kZoomedUpperRightPoster { 160, 64 + 72 };
constexpr engine::Vec2 kZoomedLowerLeftPoster { 96, 64 + 160 };

std::vector<View> const& views()
{
    static std::vector<View> const all {
        { "wall1", "wall 1 at the start of a game, the cover over the panel", {}, {}, 0 },
        { "wall1-cover2", "wall 1 with the cover loosened twice", { { GameFlag::PanelCover, 3 } }, {}, 0 },
        { "wall1-open", "wall 1, cover off, code 9-3 entered and the lid open with the item inside",
            panelFlags(2, 9, 3), {}, 0 },
        { "wall1-panel", "wall 1 zoomed onto the panel, cover off, digits 4 and 7", panelFlags(0, 4, 7), { kPanel }, 1 },
        { "wall1-corner", "wall 1 zoomed onto its lower right corner", {}, { kCorner }, 1 },
        { "panel", "the code panel close-up, locked, digits 4 and 7", panelFlags(0, 4, 7), { kPanel, kZoomedPanel }, 3 },
        { "panel-unlocked", "the code panel close-up after 9-3, the lid unlocked", panelFlags(1, 9, 3),
            { kPanel, kZoomedPanel }, 3 },
        { "panel-open", "the code panel close-up with the lid open and the item inside", panelFlags(2, 9, 3),
            { kPanel, kZoomedPanel }, 3 },
        wall3("wall3", "wall 3 at the start of a game, items 4 and 14 lying in the open", {}, {}, 0),
        wall3("wall3-marks", "wall 3 with drawer 4 unlocked, the bank box prepared with its prize, item 15 in the lock",
            wall3MarkFlags(), {}, 0),
        wall3("wall3-chest-left", "wall 3 zoomed onto the left of the chest: drawers 1 and 2, item 4", {}, { kChestLeft }, 1),
        wall3("wall3-chest-right", "wall 3 zoomed onto the right of the chest, its pictures showing", wall3MarkFlags(),
            { kChestRight }, 1),
        wall3("wall3-bank-box", "wall 3 zoomed onto the bank box, its pictures showing", wall3MarkFlags(), { kBankBox }, 1),
        wall3("wall3-dial-lock", "drawer 6's dial lock opened from wall 3, item 15 inserted", wall3MarkFlags(),
            { kChestRight, kZoomedDrawer6 }, 3),
        wall3("wall3-bank-box-open", "the bank box close-up opened from wall 3, prepared, prize shown", wall3MarkFlags(),
            { kBankBox, kZoomedBankBox }, 3),
        closeUp("garbage-can", "the garbage can close-up with item 1 inside", {}, Open<RoomNodeZoomEventGarbageCan>, kWall3),
        closeUp("book", "the open book", {}, Open<RoomNodeZoomEventBook>, kWall3),
        closeUp("colour-box", "the colour box the cat holds", {}, Open<RoomNodeZoomEventColorBox>, kWall2),
        closeUp("drawer1", "drawer 1 with item 7 inside", {}, OpenAtOnce<RoomNodeZoomEventDrawer1>, kWall3),
        closeUp("drawer1-empty", "drawer 1 once item 7 is taken", { { GameFlag::PanelCover, 1 } },
            OpenAtOnce<RoomNodeZoomEventDrawer1>, kWall3),
        closeUp("drawer2", "drawer 2 with item 10 inside", {}, Open<RoomNodeZoomEventDrawer2>, kWall3),
        closeUp("drawer3", "drawer 3, empty", {}, Open<RoomNodeZoomEventDrawer3>, kWall3),
        closeUp("drawer4", "drawer 4 with item 8 inside", {}, Open<RoomNodeZoomEventDrawer4>, kWall3),
        closeUp("drawer6", "drawer 6 with item 12 inside", {}, OpenAtOnce<RoomNodeZoomEventDrawer6>, kWall3),
        closeUp("poster-upper", "the upper right poster over zoomed wall 4, item 3 behind it", {},
            Open<RoomNodeZoomEventPosterUpper>, kWall4, kPosterZoom),
        closeUp("poster-under", "the lower right poster over zoomed wall 4, item 2 behind it", {},
            Open<RoomNodeZoomEventPosterUnder>, kWall4, kPosterZoom),
        closeUp("poster-upper-left", "the upper left poster over zoomed wall 4", {},
            Open<RoomNodeZoomEventPosterUpperLeft>, kWall4, kPosterZoom),
        closeUp("poster-under-left", "the lower left poster over zoomed wall 4", {},
            Open<RoomNodeZoomEventPosterUnderLeft>, kWall4, kPosterZoom),
        closeUp("gacha", "the gacha machine with one coin in", { { GameFlag::FloorCoin, 2 } },
            Open<RoomNodeZoomEventGachaMachine>, kWall2),
        closeUp("gacha-prize", "the gacha machine with all three coins in and item 13 in the outlet",
            { { GameFlag::UpperRightPosterCoin, 2 }, { GameFlag::FloorCoin, 2 }, { GameFlag::BankBoxCoin, 3 },
                { GameFlag::GachaPrize, 1 } },
            Open<RoomNodeZoomEventGachaMachine>, kWall2),
        wall2("wall2", "wall 2 at the start of a game: trees at levels 1, 0, 1, the cat asleep", {}, {}, 0),
        wall2("wall2-trees", "wall 2 zoomed onto the trees, item 12 on the first at level 4, the view lifted",
            { { GameFlag::TreeItem, 2 }, { GameFlag::Tree1Position, 4 }, { GameFlag::Tree2Position, 2 } },
            { kWall2Trees }, 1),
        wall2("wall2-eyes", "wall 2 zoomed onto the cat's head, its eyes open after item 8", { { GameFlag::CatEyes, 2 } },
            { kWall2CatHead }, 1),
        wall2("wall2-item9", "wall 2 zoomed onto the cat's head, item 9 shown after the eye sequence",
            { { GameFlag::CatEyes, 3 }, { GameFlag::CatItem, 1 } }, { kWall2CatHead }, 1),
        wall2("wall2-cat", "wall 2 zoomed onto the cat before it has moved, holding the colour box", {},
            { kWall2CatBody }, 1),
        wall2("wall2-colour-box", "the colour box opened from the cat on wall 2", {}, { kWall2CatBody, kWall2ColourBox }, 3),
        wall2("wall2-solved", "wall 2 after the trees: levels 2, 4, 3, the cat moved aside, two coin marks lit",
            wall2Solved({ { GameFlag::CatEyes, 3 }, { GameFlag::CatItem, 2 }, { GameFlag::UpperRightPosterCoin, 2 },
                { GameFlag::FloorCoin, 2 } }),
            {}, 0),
        wall2("wall2-machine", "wall 2 zoomed onto the gacha machine once the cat has moved", wall2Solved(),
            { kWall2CatBody }, 1),
        wall2("wall2-gacha", "the gacha machine opened from wall 2", wall2Solved(), { kWall2CatBody, kWall2CatBody }, 3),
        wall2("wall2-moved-cat", "wall 2 zoomed onto the moved cat", wall2Solved(), { kWall2MovedCatBody }, 1),
        wall4("wall4", "wall 4 at the start of a game, the curtain closed", {}, {}, 0),
        wall4("wall4-curtain-open", "wall 4 with the curtain open", { { GameFlag::Curtain, 1 } }, {}, 0),
        wall4("wall4-revealed", "wall 4 after the walk: the panel behind the curtain, item 15 on the floor, item 6 taken",
            { { GameFlag::Curtain, 3 }, { GameFlag::CurtainPanel, 1 }, { GameFlag::CurtainItem, 1 },
                { GameFlag::HighWallItem, 1 } },
            {}, 0),
        wall4("wall4-upper", "wall 4 zoomed onto its upper area, item 6 there", {}, { kWall4Upper }, 1),
        wall4("wall4-posters", "wall 4 zoomed onto its four posters", {}, { kWall4Posters }, 1),
        wall4("wall4-poster-switch", "the upper right poster with item 3, opened straight from the open lower left one",
            {}, { kWall4Posters, kZoomedLowerLeftPoster, kZoomedUpperRightPoster }, 3),
    };
    return all;
}

// A view of the game screen: the stored wall and the items carried, whole turns, taps, then maybe a
// turn caught mid-slide.
struct RoomView {
    char const* name;
    char const* about;
    int storedWall;
    std::vector<int> turns;
    std::vector<engine::Vec2> taps;
    // Seconds into one more turn in that direction at which the frame is kept; no such turn when < 0.
    int lastTurn { -1 };
    float into { 0 };
    std::vector<int> items {};
    // Then the escape: 1 waits on the first ending screen, 2 taps on to the second one.
    int ending { 0 };
};

std::vector<RoomView> const& roomViews()
{
    using Room = GameMainLayerRoomNode;
    static std::vector<RoomView> const all {
        { "game", "the game screen continued on wall 2 with items 3, 7 and 12: the room over the keys and the item panel",
            1, {}, {}, -1, 0, { 3, 7, 12 } },
        { "game-wall3", "the game screen opened on a stored wall 3", 2, {}, {} },
        { "game-turning", "turning from wall 1 to wall 2, a third of the way, the turning mark over the room", 0, {}, {},
            Room::ScrollNext, 0.05f, { 3 } },
        { "game-turning-back", "turning from wall 1 back to wall 4, most of the way, the mark fading", 0, {}, {},
            Room::ScrollPrevious, 0.3f },
        { "game-zoomed", "wall 4 zoomed onto its posters after a turn left from wall 1: the turning keys out, the back "
            "key in, nothing drawn past the wall area",
            0, { Room::ScrollPrevious }, { kWall4Posters }, -1, 0, { 6 } },
        { "ending", "the first ending screen once it takes taps: the picture, the share and review buttons uncovered",
            0, {}, {}, -1, 0, {}, 1 },
        { "ending2", "the second ending screen with its two text lines, the pointer and the back-to-title button shown",
            0, {}, {}, -1, 0, {}, 2 },
    };
    return all;
}

bool render(View const& view, shotkit::Assets const& assets, std::filesystem::path const& out)
{
    shotkit::Session session(assets, "roomshot");
    StandInRoom room;
    Shot shot(session, room);
    shot.flags(view.flags);
    GameMainLayerRoomNodeBase* wall = nullptr;
    if (view.closeUp)
        wall = StandInWall::create(&room, view.standInPicture, view.standInZoom, view.closeUp);
    else if (view.builtWall)
        wall = view.builtWall(&room);
    else
        wall = GameMainLayerRoomNode1::create(&room);
    shot.wall(wall);
    for (engine::Vec2 point : view.taps)
        shot.tap(point.x, point.y);
    shot.wait(kFrame);

    if (wall->m_state != view.state) {
        std::printf("did not reach %s: the wall is in state %d, not %d\n", view.name, wall->m_state, view.state);
        return false;
    }
    return session.save(out, view.name, view.about);
}

bool renderRoom(RoomView const& view, shotkit::Assets const& assets, std::filesystem::path const& out)
{
    shotkit::Session session(assets, "roomshot");
    CSettings::sharedSettings()->m_currentRoomNo = view.storedWall;
    for (int item : view.items)
        CSettings::sharedSettings()->AddItem(item);
    StandInRoom unused;
    Shot shot(session, unused);
    engine::Scene* scene = GameMainLayer::scene();
    auto* screen = static_cast<GameMainLayer*>(scene->getChildren().front());
    GameMainLayerRoomNode* room = screen->m_roomNode;
    engine::Director::shared().runWithScene(scene);
    shot.wait(kFrame);
    for (int direction : view.turns) {
        room->Scroll(direction);
        shot.wait(0.5f);
    }
    for (engine::Vec2 point : view.taps)
        shot.tap(point.x, point.y);
    if (view.lastTurn >= 0) {
        room->Scroll(view.lastTurn);
        shot.wait(kFrame + view.into);
    }
    shot.wait(kFrame);
    bool reached = true;
    if (view.ending > 0) {
        screen->GameMainLayerRoomDelegatePlayEnding();
        shot.wait(6.0f);
        if (view.ending == 2) {
            // Without a host the device counts as online, so the picture leads on.
            shot.tap(160, 226);
            shot.wait(3.0f);
        }
        int expected = view.ending == 2 ? GameMainLayer::StateWaitTap2 : GameMainLayer::StateWaitTap;
        reached = screen->m_state == expected;
        if (!reached)
            std::printf("did not reach %s: the game screen is in state %d, not %d\n", view.name, screen->m_state, expected);
    }
    return reached && session.save(out, view.name, view.about);
}

}

int main(int argc, char** argv)
{
    // The wall views first, then the views of the whole game screen.
    std::vector<shotkit::ViewName> names;
    for (View const& view : views())
        names.push_back({ view.name, view.about });
    for (RoomView const& view : roomViews())
        names.push_back({ view.name, view.about });
    return shotkit::run("roomshot", argc, argv, names, {},
        [](std::size_t index, shotkit::Assets const& assets, std::filesystem::path const& out) {
            std::size_t const walls = views().size();
            return index < walls ? render(views()[index], assets, out) : renderRoom(roomViews()[index - walls], assets, out);
        });
}
