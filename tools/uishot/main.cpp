// uishot: renders the inventory views (the key bar, the item panel, the item close-up) into PNG
// files with the software renderer and the generated atlas, so they can be looked at without a device.
//
//   uishot [--assets DIR] [--out DIR] [VIEW...]
//
// Every view starts from a fresh overlay, is given its items, then taps its way there as a
// player would; the file is <out>/<view>.png.

#include "ShotSession.h"

#include "engine/input/Touch.h"
#include "inventory/GameMainLayerUINode.h"
#include "inventory/GameMainLayerUINodeDelegate.h"
#include "inventory/ItemDetailNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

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

bool render(View const& view, shotkit::Assets const& assets, std::filesystem::path const& out)
{
    shotkit::Session session(assets, "uishot");
    auto* scene = engine::Scene::create();
    auto* layer = OverlayLayer::create();
    scene->addChild(layer);
    engine::Director::shared().runWithScene(scene);
    for (int item : view.items)
        layer->m_overlay->AddItem(item);
    session.wait(shotkit::kFrame);
    for (engine::Vec2 point : view.taps)
        session.tap(point, 0.6f);
    return session.save(out, view.name, view.about);
}

}

int main(int argc, char** argv)
{
    std::vector<shotkit::ViewName> names;
    for (View const& view : views())
        names.push_back({ view.name, view.about });
    return shotkit::run("uishot", argc, argv, names, {},
        [](std::size_t index, shotkit::Assets const& assets, std::filesystem::path const& out) {
            return render(views()[index], assets, out);
        });
}
