/*
 * Runs screenshot tools from command line to PNG. The run function parses the arguments, loads the
 * string tables, wraps them in a host transport and calls the tool's render callback for each
 * selected view. A callback builds a Session, which points the engine's shared objects at that
 * view's folders, renderer and texts, then steps time, feeds touches and saves. Because those
 * objects are shared, views are rendered one after another, and the tables must stay alive until
 * the last one is done.
 */
#include "ShotSession.h"

#include "engine/host/HostCalls.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/StringTable.h"
#include "platform/LocalizedStrings.h"
#include "storage/CSettings.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace shotkit {

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;

// Answers the game's localized-text lookups from the strings files, as the desktop host does:
// index 0 Japanese, anything else English.
std::shared_ptr<engine::TableHostTransport> textHost(std::vector<engine::StringTable> const& tables)
{
    auto host = std::make_shared<engine::TableHostTransport>();
    // The lambda keeps a reference to the caller's vector, not a copy, so that vector must outlive
    // every lookup made through this host.
    host->add("jp/co/kestrowe/commonlib/ActivityBase", "LocalizedString", "(Ljava/lang/String;I)Ljava/lang/String;",
        [&tables](std::vector<engine::HostArgument> const& arguments) -> engine::HostResultValue {
            auto key = std::get<std::optional<std::string>>(arguments.at(0));
            int index = std::get<int32_t>(arguments.at(1));
            auto const& table = tables.at(index == 0 ? 0 : 1);
            // A null key gives no result instead of being dereferenced.
            return key ? table.find(*key) : std::nullopt;
        });
    return host;
}

// Tables are appended in kLanguages order, and textHost picks them by position, so Japanese has to
// come first there. The first language that fails to load stops the whole run.
bool loadTexts(std::filesystem::path const& folder, std::vector<engine::StringTable>& tables, char const* tool)
{
    for (LocalizedStrings::Language const& language : LocalizedStrings::kLanguages) {
        std::string error;
        auto table = LocalizedStrings::Load(folder.string(), language.index, error);
        if (!table) {
            std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
            return false;
        }
        tables.push_back(std::move(*table));
    }
    return true;
}

}

Session::Session(Assets const& assets, std::string const& tool)
    : m_scratch(std::filesystem::temp_directory_path() / (tool + "-progress"))
{
    // The path depends only on the tool name, so successive views reuse it. Wiping it first keeps
    // progress from an earlier view or an interrupted run out of this one.
    std::filesystem::remove_all(m_scratch);
    std::filesystem::create_directories(m_scratch);
    engine::HostCalls::shared().setTransport(assets.texts);
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(assets.folder);
    files.setWritablePath(m_scratch.string());
    engine::Director& director = engine::Director::shared();
    director.setFrameSize({ float(kFrameWidth), float(kFrameHeight) });
    director.setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    // 640 / 320 gives 2, and 960 / 480 is also 2, so the design screen fills the frame without
    // borders.
    director.setContentScaleFactor(float(kFrameWidth) / 320);
    director.setRenderer(&m_renderer);
    // Not black, so that a veil or a dim reaching past its area would show.
    director.setClearColor({ 96, 104, 120, 255 });
    CSettings::sharedSettings();
}

Session::~Session()
{
    // The error_code overload is used because a throw from a destructor would end the program.
    std::error_code error;
    std::filesystem::remove_all(m_scratch, error);
}

void Session::wait(float seconds)
{
    // Only the saved frame is ever looked at, so the frames on the way are not drawn.
    for (float left = seconds; left > 0; left -= kFrame)
        engine::Director::shared().update(kFrame);
}

void Session::press(engine::Vec2 point)
{
    engine::Director::shared().queueTouchesInView(engine::TouchPhase::Began, { { 1, point } });
    wait(kFrame);
}

void Session::tap(engine::Vec2 point, float settle)
{
    press(point);
    // Uses the same touch id, 1, as press, whose frame has already run, so the two phases fall in
    // different updates.
    engine::Director::shared().queueTouchesInView(engine::TouchPhase::Ended, { { 1, point } });
    wait(settle);
}

bool Session::save(std::filesystem::path const& out, char const* name, char const* about)
{
    std::string file = (out / (std::string(name) + ".png")).string();
    // wait only updates, so the picture must be drawn here before it is saved.
    engine::Director::shared().render();
    bool saved = m_renderer.saveScreenshot(file);
    std::printf("%s %s: %s\n", saved ? "wrote" : "could not write", file.c_str(), about);
    return saved;
}

int run(char const* tool, int argc, char** argv, std::vector<ViewName> const& views, ValueOptions extra,
    std::function<bool(std::size_t, Assets const&, std::filesystem::path const&)> const& render)
{
    Assets assets { ESCAPE_ASSET_DIR, nullptr };
    std::filesystem::path strings = ESCAPE_STRINGS_DIR;
    std::filesystem::path out = ".";
    // emplace leaves an existing entry alone, so a tool that passes its own "--assets" in extra
    // keeps its handler.
    extra.emplace("--assets", [&](char const* value) { assets.folder = value; });
    extra.emplace("--strings", [&](char const* value) { strings = value; });
    extra.emplace("--out", [&](char const* value) { out = value; });
    auto usage = [&] {
        std::fprintf(stderr, "usage: %s", tool);
        for (auto const& [option, set] : extra)
            std::fprintf(stderr, " [%s VALUE]", option.c_str());
        std::fprintf(stderr, " [VIEW...]\nviews:\n");
        for (ViewName const& view : views)
            std::fprintf(stderr, "  %-22s %s\n", view.name, view.about);
        return 2;
    };

    std::vector<bool> wanted(views.size(), false);
    bool named = false;
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
        auto option = extra.find(argument);
        // An option given last, with no value after it, fails this test, falls through to the view
        // search and ends in the usage text.
        if (option != extra.end() && index + 1 < argc) {
            option->second(argv[++index]);
            continue;
        }
        auto view = std::find_if(views.begin(), views.end(), [&](ViewName const& v) { return argument == v.name; });
        if (view == views.end()) {
            std::fprintf(stderr, "%s: %s is neither an option nor a view\n", tool, argument.c_str());
            return usage();
        }
        // Flags rather than a list: naming a view twice writes it once, and output follows the
        // order of views, not of the command line.
        wanted[std::size_t(view - views.begin())] = true;
        named = true;
    }

    std::vector<engine::StringTable> tables;
    if (!loadTexts(strings, tables, tool))
        return 1;
    assets.texts = textHost(tables);
    std::error_code error;
    std::filesystem::create_directories(out, error);
    int failures = 0;
    for (std::size_t index = 0; index < views.size(); ++index) {
        // A failed view is counted and the loop goes on, so one failure does not cost the
        // remaining pictures.
        if ((!named || wanted[index]) && !render(index, assets, out))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

}
