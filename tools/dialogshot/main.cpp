// dialogshot: renders the dialogs and side screens into PNG files, with the software renderer,
// the generated assets and the strings files of both languages.
//
//   dialogshot [--assets DIR] [--strings DIR] [--out DIR] [VIEW...]
//
// Without a view name every view is written, as <out>/<view>.png. Each view opens its dialog as
// its owner would, optionally holds a finger down on a point, and lets the entry animation finish.

#include "ShotSession.h"
#include "app/CCSpriteUnRetina.h"
#include "app/MainAtlasRegions.h"
#include "dialogs/HowtoLayer.h"
#include "dialogs/NewGameConfirmNode.h"
#include "dialogs/NewGameConfirmNodeDelegate.h"
#include "dialogs/ReviewRequestWindow.h"
#include "dialogs/ReviewRequestWindowDelegate.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "storage/CSettings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The screen a dialog opens over: the title picture, ticking and forwarding touches to the
// dialog it holds, as the title page and the game screen do.
class Owner : public engine::Layer, public NewGameConfirmNodeDelegate, public ReviewRequestWindowDelegate {
public:
    static Owner* create() { return engine::createAutoreleased<Owner>(); }
    bool init() override
    {
        Layer::init();
        setTouchEnabled(true);
        scheduleUpdate();
        if (auto* title = CCSpriteUnRetina::create("main_dot.png", atlas::rect("title.picture"))) {
            // As the title page draws it: pixel art, not smoothed.
            title->getTexture()->setAliasTexParameters();
            title->setScale(2);
            title->setPosition(160, 240);
            addChild(title, 0);
        }
        return true;
    }
    void update(float dt) override
    {
        if (confirm)
            confirm->tick(dt);
    }
    void ccTouchesBegan(engine::TouchList const& touches) override
    {
        if (confirm)
            confirm->TouchesBegan(touches);
        if (review)
            review->TouchesBegan(touches);
    }
    void NewGameConfirmNodeDelegatePushButton(int) override { }
    void ReviewRequestWindowDelegateResult(int) override { review = nullptr; }

    NewGameConfirmNode* confirm { nullptr };
    ReviewRequestWindow* review { nullptr };
};

enum class Dialog { Confirm, Howto, Review };

struct View {
    char const* name;
    char const* about;
    Dialog dialog;
    int language;
    // A finger held down here (view points) before the frame is kept.
    std::optional<engine::Vec2> press;
};

std::vector<View> const& views()
{
    static std::vector<View> const all {
        { "confirm-ja", "new-game confirmation over the title, Japanese", Dialog::Confirm, 0, {} },
        { "confirm-en", "new-game confirmation over the title, English", Dialog::Confirm, 1, {} },
        { "confirm-left", "new-game confirmation, the left button held", Dialog::Confirm, 1, engine::Vec2 { 104, 297 } },
        { "confirm-right", "new-game confirmation, the right button held", Dialog::Confirm, 1, engine::Vec2 { 216, 297 } },
        { "howto-ja", "how-to screen, Japanese", Dialog::Howto, 0, {} },
        { "howto-en", "how-to screen, English", Dialog::Howto, 1, {} },
        { "howto-back", "how-to screen, the back button held", Dialog::Howto, 1, engine::Vec2 { 39, 23 } },
        { "review-ja", "review request over the title, Japanese", Dialog::Review, 0, {} },
        { "review-en", "review request over the title, English", Dialog::Review, 1, {} },
        { "review-close", "review request, the close button held", Dialog::Review, 1, engine::Vec2 { 254, 130 } },
        { "review-review", "review request, the review button held", Dialog::Review, 1, engine::Vec2 { 160, 280 } },
    };
    return all;
}

// Opens the view's dialog as its owner would: the how-to screen as a scene of its own, the
// windows over a screen that ticks them and hands them its touches.
void open(shotkit::Session& session, Dialog dialog)
{
    engine::Director& director = engine::Director::shared();
    if (dialog == Dialog::Howto) {
        director.runWithScene(HowtoLayer::scene());
        session.wait(shotkit::kFrame);
        return;
    }
    auto* scene = engine::Scene::create();
    auto* owner = Owner::create();
    scene->addChild(owner);
    director.runWithScene(scene);
    session.wait(shotkit::kFrame);
    if (dialog == Dialog::Confirm) {
        owner->confirm = NewGameConfirmNode::create(owner);
        owner->addChild(owner->confirm, 100);
    } else {
        owner->review = ReviewRequestWindow::create(owner);
        owner->addChild(owner->review, 20);
    }
}

bool render(View const& view, shotkit::Assets const& assets, std::filesystem::path const& out)
{
    shotkit::Session session(assets, "dialogshot");
    CSettings::sharedSettings()->m_language = view.language;
    open(session, view.dialog);
    session.wait(0.4f);
    if (view.press)
        session.press(*view.press);
    return session.save(out, view.name, view.about);
}

}

int main(int argc, char** argv)
{
    std::vector<shotkit::ViewName> names;
    for (View const& view : views())
        names.push_back({ view.name, view.about });
    return shotkit::run("dialogshot", argc, argv, names, {},
        [](std::size_t index, shotkit::Assets const& assets, std::filesystem::path const& out) {
            return render(views()[index], assets, out);
        });
}
