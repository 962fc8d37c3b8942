// uishot: renders the inventory views (the key bar, the item panel, the item close-up) into PNG
// files with the software renderer and the generated atlas, so they can be looked at without a device.
//
//   uishot [--out DIR]
//
// Every view starts from a fresh overlay, is given its items, then taps its way there as a
// player would; the file is <out>/<view>.png.

#include "input/Touch.h"
#include "inventory/GameMainLayerUINode.h"
#include "inventory/GameMainLayerUINodeDelegate.h"
#include "inventory/ItemDetailNode.h"
#include "render/SoftwareRenderer.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "services/FileUtils.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

// The game screen's part: the overlay gets the first finger and a tick every frame.
class OverlayLayer : public engine::Layer, public GameMainLayerUINodeDelegate {
public:
    static OverlayLayer* create()
    {
        auto* layer = new OverlayLayer();
        layer->init();
        layer->autorelease();
        layer->setTouchEnabled(true);
        layer->m_overlay = GameMainLayerUINode::create(layer);
        layer->addChild(layer->m_overlay, 10);
        layer->scheduleUpdate();
        return layer;
    }
    void ccTouchesBegan(engine::TouchList const& touches) override { m_overlay->TouchBegan(touches.front()); }
    void ccTouchesEnded(engine::TouchList const& touches) override { m_overlay->TouchEnded(touches.front()); }
    void update(float dt) override { m_overlay->tick(dt); }
    void GameMainLayerUINodeDelegatePushKey(int) override { }

    GameMainLayerUINode* m_overlay { nullptr };
};

// Screen view points a player taps.
constexpr engine::Vec2 kFirstCell { 30, 376 };
constexpr engine::Vec2 kSecondCell { 82, 376 };
constexpr engine::Vec2 kPageButton { 290, 373 };
constexpr engine::Vec2 kPicture { 160, 184 };

struct View {
    char const* name;
    char const* about;
    std::vector<int> items;
    std::vector<engine::Vec2> taps;
};

std::vector<View> const& views()
{
    static std::vector<View> const all {
        { "panel", "the key bar and the panel with four items, the second selected", { 1, 2, 3, 7 }, { kSecondCell } },
        { "panel-buttons", "the panel scrolled to its menu buttons", { 1, 2 }, { kPageButton } },
        { "panel-grown", "seven items: the panel grown by a row, the second item row shown", { 1, 2, 3, 4, 5, 6, 7 }, {} },
        { "detail-7", "item 7 examined, the back key in place of the turn keys", { 7 }, { kFirstCell, kFirstCell } },
        { "detail-7-back", "item 7 turned over: its icon mirrored", { 7 }, { kFirstCell, kFirstCell, kPicture } },
        { "detail-1", "item 1 examined: its own front picture", { 1 }, { kFirstCell, kFirstCell } },
        { "detail-1-back", "item 1 turned over: its own back picture", { 1 }, { kFirstCell, kFirstCell, kPicture } },
        { "detail-9", "item 9 examined", { 9 }, { kFirstCell, kFirstCell } },
        { "detail-10-back", "item 10 turned over: a plain block", { 10 }, { kFirstCell, kFirstCell, kPicture } },
        { "detail-15", "item 15 examined", { 15 }, { kFirstCell, kFirstCell } },
    };
    return all;
}

void run(float seconds)
{
    for (float left = seconds; left > 0; left -= kFrame)
        engine::Director::shared().step(kFrame);
}

bool render(View const& view, std::filesystem::path const& out)
{
    engine::SoftwareRenderer renderer;
    engine::Director::resetShared();
    engine::TextureCache::shared().removeAllTextures();
    engine::FileUtils::shared().reset();
    engine::FileUtils::shared().setResourceRoot(ESCAPE_ASSET_DIR);
    engine::Director& director = engine::Director::shared();
    director.setFrameSize({ 640, 960 });
    director.setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    director.setContentScaleFactor(2);
    director.setRenderer(&renderer);
    // A grey screen, so the wall area the close-up darkens shows against the rest.
    director.setClearColor({ 96, 104, 120, 255 });

    auto* scene = engine::Scene::create();
    auto* layer = OverlayLayer::create();
    scene->addChild(layer);
    director.runWithScene(scene);
    for (int item : view.items)
        layer->m_overlay->AddItem(item);
    run(kFrame);
    for (engine::Vec2 point : view.taps) {
        director.queueTouchesInView(engine::TouchPhase::Began, { { 1, point } });
        run(kFrame);
        director.queueTouchesInView(engine::TouchPhase::Ended, { { 1, point } });
        run(0.6f);
    }

    std::filesystem::path file = out / (std::string(view.name) + ".png");
    bool saved = renderer.saveScreenshot(file.string());
    std::printf("%s %s: %s\n", saved ? "wrote" : "could not write", file.string().c_str(), view.about);
    engine::Director::resetShared();
    engine::AutoreleasePool::shared().drain();
    return saved;
}

}

int main(int argc, char** argv)
{
    std::filesystem::path out = ".";
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
        if (argument == "--out" && index + 1 < argc) {
            out = argv[++index];
        } else {
            std::fprintf(stderr, "usage: uishot [--out DIR]\n");
            return 2;
        }
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    int failures = 0;
    for (View const& view : views())
        failures += render(view, out) ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
