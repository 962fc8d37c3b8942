// dialogshot: renders the dialogs and side screens into PNG files, with the software renderer,
// the generated assets and the strings files of both languages.
//
//   dialogshot [--assets DIR] [--strings DIR] [--out DIR] [VIEW...]
//
// Without a view name every view is written, as <out>/<view>.png. Each view opens its dialog as
// its owner would, optionally holds a finger down on a point, and lets the entry animation finish.

#include "Strings.h"
#include "app/CCSpriteUnRetina.h"
#include "dialogs/HowtoLayer.h"
#include "dialogs/NewGameConfirmNode.h"
#include "dialogs/NewGameConfirmNodeDelegate.h"
#include "dialogs/ReviewRequestWindow.h"
#include "dialogs/ReviewRequestWindowDelegate.h"
#include "host/HostCalls.h"
#include "render/SoftwareRenderer.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "services/FileUtils.h"
#include "storage/CSettings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;

// Answers the host's localized-text lookup from the strings files, as the desktop host does.
std::shared_ptr<engine::TableHostTransport> textHost(std::vector<assetgen::StringTable> const& tables)
{
    auto host = std::make_shared<engine::TableHostTransport>();
    host->add("jp/co/kestrowe/commonlib/ActivityBase", "LocalizedString", "(Ljava/lang/String;I)Ljava/lang/String;",
        [&tables](std::vector<engine::HostArgument> const& arguments) -> engine::HostResultValue {
            auto key = std::get<std::optional<std::string>>(arguments.at(0));
            int index = std::get<int32_t>(arguments.at(1));
            auto const& table = tables.at(index == 0 ? 0 : 1);
            return key ? table.find(*key) : std::nullopt;
        });
    return host;
}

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
        if (auto* title = CCSpriteUnRetina::create("main_dot.png", { 0, 784, 160, 240 })) {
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

void wait(float seconds)
{
    for (float left = seconds; left > 0; left -= kFrame)
        engine::Director::shared().step(kFrame);
}

// A fresh engine for one view, drawing into a software frame of the phone's size, with its own
// progress store in a scratch folder; all of it is undone when the view is written.
class Session {
public:
    Session(std::string const& assets, int language)
        : m_scratch(std::filesystem::temp_directory_path() / "dialogshot-progress")
    {
        std::filesystem::remove_all(m_scratch);
        std::filesystem::create_directories(m_scratch);
        engine::Director::resetShared();
        engine::TextureCache::shared().removeAllTextures();
        engine::FileUtils& files = engine::FileUtils::shared();
        files.reset();
        files.setResourceRoot(assets);
        files.setWritablePath(m_scratch.string());
        engine::Director& director = engine::Director::shared();
        director.setFrameSize({ float(kFrameWidth), float(kFrameHeight) });
        director.setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
        director.setContentScaleFactor(float(kFrameWidth) / 320);
        director.setRenderer(&renderer);
        CSettings::resetSharedSettings();
        CSettings::sharedSettings()->m_language = language;
    }
    ~Session()
    {
        engine::Director::resetShared();
        CSettings::resetSharedSettings();
        engine::AutoreleasePool::shared().drain();
        std::filesystem::remove_all(m_scratch);
    }

    engine::SoftwareRenderer renderer;

private:
    std::filesystem::path m_scratch;
};

// Opens the view's dialog as its owner would: the how-to screen as a scene of its own, the
// windows over a screen that ticks them and hands them its touches.
void open(Dialog dialog)
{
    engine::Director& director = engine::Director::shared();
    if (dialog == Dialog::Howto) {
        director.runWithScene(HowtoLayer::scene());
        wait(kFrame);
        return;
    }
    auto* scene = engine::Scene::create();
    auto* owner = Owner::create();
    scene->addChild(owner);
    director.runWithScene(scene);
    wait(kFrame);
    if (dialog == Dialog::Confirm) {
        owner->confirm = NewGameConfirmNode::create(owner);
        owner->addChild(owner->confirm, 100);
    } else {
        owner->review = ReviewRequestWindow::create(owner);
        owner->addChild(owner->review, 20);
    }
}

bool render(View const& view, std::string const& assets, std::filesystem::path const& out)
{
    Session session(assets, view.language);
    open(view.dialog);
    wait(0.4f);
    if (view.press) {
        engine::Director::shared().queueTouchesInView(engine::TouchPhase::Began, { { 1, *view.press } });
        wait(kFrame);
    }
    std::string file = (out / (std::string(view.name) + ".png")).string();
    bool saved = session.renderer.saveScreenshot(file);
    std::printf("%s %s: %s\n", saved ? "wrote" : "could not write", file.c_str(), view.about);
    return saved;
}

int usage()
{
    std::fprintf(stderr, "usage: dialogshot [--assets DIR] [--strings DIR] [--out DIR] [VIEW...]\nviews:\n");
    for (View const& view : views())
        std::fprintf(stderr, "  %-14s %s\n", view.name, view.about);
    return 2;
}

}

bool isView(std::string const& name)
{
    auto const& all = views();
    return std::any_of(all.begin(), all.end(), [&](View const& view) { return name == view.name; });
}

int main(int argc, char** argv)
{
    std::string assets = ESCAPE_ASSET_DIR;
    std::filesystem::path strings = ESCAPE_STRINGS_DIR;
    std::filesystem::path out = ".";
    std::set<std::string> wanted;
    std::map<std::string, std::function<void(char const*)>> const options {
        { "--assets", [&](char const* value) { assets = value; } },
        { "--strings", [&](char const* value) { strings = value; } },
        { "--out", [&](char const* value) { out = value; } },
    };
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
        auto option = options.find(argument);
        if (option != options.end() && index + 1 < argc) {
            option->second(argv[++index]);
            continue;
        }
        if (!isView(argument)) {
            std::fprintf(stderr, "dialogshot: %s is neither an option nor a view\n", argument.c_str());
            return usage();
        }
        wanted.insert(argument);
    }

    std::vector<assetgen::StringTable> tables;
    for (assetgen::Language const& language : assetgen::kLanguages) {
        std::string error;
        auto table = assetgen::StringTable::load(strings / language.fileName, error);
        if (!table) {
            std::fprintf(stderr, "dialogshot: %s\n", error.c_str());
            return 1;
        }
        tables.push_back(std::move(*table));
    }
    engine::HostCalls::shared().setTransport(textHost(tables));

    std::error_code error;
    std::filesystem::create_directories(out, error);
    int failures = 0;
    for (View const& view : views()) {
        if ((wanted.empty() || wanted.count(view.name)) && !render(view, assets, out))
            ++failures;
    }
    engine::HostCalls::shared().setTransport(nullptr);
    return failures == 0 ? 0 : 1;
}
