// roomshot: renders named views of the rooms into PNG files, with the software renderer and the
// generated atlas, so the art, the readouts and the veils can be looked at without a device.
//
//   roomshot [--assets DIR] [--out DIR] [VIEW...]
//
// Without a view name every view is written, as <out>/<view>.png. Each view starts from fresh
// progress with its own flags, then taps its way there as a player would and lets the
// animations finish before the frame is kept.

#include "game/GameMainLayerRoomNodeBase.h"
#include "game/GameMainLayerRoomNodeDelegate.h"
#include "input/Touch.h"
#include "render/Renderer.h"
#include "render/SoftwareRenderer.h"
#include "render/TextureCache.h"
#include "rooms/GameFlag.h"
#include "rooms/GameMainLayerRoomNode1.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "services/FileUtils.h"
#include "storage/CSettings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;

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

class Shot {
public:
    explicit Shot(StandInRoom& room)
        : m_room(room)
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
    void tap(float x, float y, float settle = 0.6f)
    {
        engine::Director& director = engine::Director::shared();
        director.queueTouchesInView(engine::TouchPhase::Began, { { 1, { x, y } } });
        wait(kFrame);
        director.queueTouchesInView(engine::TouchPhase::Ended, { { 1, { x, y } } });
        wait(settle);
    }

    void wait(float seconds)
    {
        for (float left = seconds; left > 0; left -= kFrame)
            engine::Director::shared().step(kFrame);
    }

private:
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
    };
    return all;
}

void resetEngine(std::string const& assets, std::string const& scratch, engine::SoftwareRenderer& renderer)
{
    engine::Director::resetShared();
    engine::TextureCache::shared().removeAllTextures();
    engine::FileUtils::shared().reset();
    engine::FileUtils::shared().setResourceRoot(assets);
    // Progress written while a view is reached stays out of the player's own store.
    engine::FileUtils::shared().setWritablePath(scratch);
    engine::Director& director = engine::Director::shared();
    director.setFrameSize({ float(kFrameWidth), float(kFrameHeight) });
    director.setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    director.setContentScaleFactor(float(kFrameWidth) / 320);
    director.setRenderer(&renderer);
    // Not black, so that a veil reaching past the wall area would show.
    director.setClearColor({ 96, 104, 120, 255 });
    CSettings::resetSharedSettings();
    CSettings::sharedSettings();
}

bool render(View const& view, std::string const& assets, std::filesystem::path const& out)
{
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / "roomshot-progress";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);

    engine::SoftwareRenderer renderer;
    resetEngine(assets, scratch.string(), renderer);
    StandInRoom room;
    Shot shot(room);
    shot.flags(view.flags);
    auto* wall = GameMainLayerRoomNode1::create(&room);
    shot.wall(wall);
    for (engine::Vec2 point : view.taps)
        shot.tap(point.x, point.y);
    shot.wait(kFrame);

    std::filesystem::path file = out / (std::string(view.name) + ".png");
    bool reached = wall->m_state == view.state;
    bool saved = reached && renderer.saveScreenshot(file.string());
    if (!reached)
        std::printf("did not reach %s: the wall is in state %d, not %d\n", view.name, wall->m_state, view.state);
    else
        std::printf("%s %s: %s\n", saved ? "wrote" : "could not write", file.string().c_str(), view.about);

    engine::Director::resetShared();
    CSettings::resetSharedSettings();
    engine::AutoreleasePool::shared().drain();
    std::filesystem::remove_all(scratch);
    return saved;
}

int usage()
{
    std::fprintf(stderr, "usage: roomshot [--assets DIR] [--out DIR] [VIEW...]\nviews:\n");
    for (View const& view : views())
        std::fprintf(stderr, "  %-16s %s\n", view.name, view.about);
    return 2;
}

}

int main(int argc, char** argv)
{
    std::string assets = ESCAPE_ASSET_DIR;
    std::filesystem::path out = ".";
    std::vector<std::string> names;
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
        if (argument == "--assets" && index + 1 < argc) {
            assets = argv[++index];
        } else if (argument == "--out" && index + 1 < argc) {
            out = argv[++index];
        } else if (argument.rfind("--", 0) == 0) {
            return usage();
        } else {
            names.push_back(argument);
        }
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);

    int failures = 0;
    for (std::string const& name : names) {
        bool known = false;
        for (View const& view : views())
            known = known || name == view.name;
        if (!known) {
            std::fprintf(stderr, "roomshot: no view named %s\n", name.c_str());
            return usage();
        }
    }
    for (View const& view : views()) {
        bool wanted = names.empty();
        for (std::string const& name : names)
            wanted = wanted || name == view.name;
        if (wanted && !render(view, assets, out))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
