// Serves arbitrary bytes as the promotion server's answers: the input is cut at each line "@@@@"
// into the ad settings file, the old and the new app list, and the picture served for every icon
// the lists name. Both managers run their whole refresh against a loopback web server, then an
// icon row is built from what they stored. Whatever the server says, the refresh ends, and every
// file written stays in the caches folder under one of the names the managers use.

#include "FuzzCheck.h"

#include "PromoTestServer.h"
#include "support/RecordingHost.h"
#include "support/TestApplication.h"

#include "app/GameContext.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PropertyList.h"
#include "platform/MyAPI.h"
#include "promo/AdMediationManager.h"
#include "promo/CAppInfoDownloadManager.h"
#include "promo/MyIconAdNode.h"
#include "promo/PromoPlistText.h"
#include "promo/PromoServerSettings.h"

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr char const* kSettingFile = "ad_mediation.plist";
constexpr char const* kListFiles[] = { "app_info_list_old.txt", "app_info_list.txt" };
constexpr double kRefreshSeconds = 20;

// The server and the folder, kept for the whole run: a server per input would cost more than the
// input.
struct World {
    std::filesystem::path const root { std::filesystem::temp_directory_path() / ("escape-fuzz-promo-" + std::to_string(::getpid())) };
    promo_testing::PromoTestServer server;
    std::vector<std::string> iconPaths;
};

World& world()
{
    static auto* s_world = new World();
    return *s_world;
}

// One input's game, from nothing: the engine, the host, the application object and a headless
// director, with the promotion server's base URL at the world's server.
struct Game {
    explicit Game(World& w)
    {
        engine::setLogSink([](std::string const&) { });
        host.localized = {
            { "AdMediationFileName", kSettingFile },
            { "AppID", "jp.co.kestrowe.dotroomescape" },
            { "AppURLFormatGoogle", "https://store.example/details?id=%s" },
        };
        host.cachesPath = (w.root / "caches").string();
        PromoServerSettings::SetBaseURL(w.server.baseURL());
        // A silent or trickling answer gives up soon, so one input cannot stall the run.
        engine::HttpLimits limits = engine::HttpClient::shared().limits();
        limits.connectTimeoutSeconds = 1;
        limits.totalTimeoutSeconds = 2;
        engine::HttpClient::shared().setLimits(limits);
        engine::FileUtils::shared().setWritablePath((w.root / "data").string() + "/");
        engine::Director& director = engine::Director::shared();
        director.setFrameSize({ 320, 480 });
        director.setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
        director.setRenderer(&renderer);
    }
    engine::Runtime runtime;
    GameContext context;
    testing_support::RecordingHost host;
    testing_support::TestApplication application;
    engine::RecordingRenderer renderer;
};

std::vector<std::string> partsOf(std::string const& input)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < 3) {
        size_t cut = input.find("\n@@@@\n", start);
        if (cut == std::string::npos)
            break;
        parts.push_back(input.substr(start, cut - start));
        start = cut + 6;
    }
    parts.push_back(input.substr(start));
    parts.resize(4);
    return parts;
}

// The indexes a list names, as a server would know them, to serve their icons.
std::vector<std::string> indexesIn(std::string const& list)
{
    std::vector<std::string> indexes;
    auto file = engine::PropertyList::dictionaryFromText(list);
    if (auto const* root = file ? PromoPlistText::Array(*file, "root") : nullptr)
        for (engine::PlistValue const& entry : *root)
            if (auto index = PromoPlistText::Text(entry, "index"))
                indexes.push_back(*index);
    return indexes;
}

bool refreshing()
{
    int const ad = AdMediationManager::sharedAdMediationManager()->m_state;
    return (ad != AdMediationManager::StateIdle && ad != AdMediationManager::StateSelectAd)
        || CAppInfoDownloadManager::sharedAppInfoDownloadManager()->m_state != CAppInfoDownloadManager::StateIdle;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool isIconName(std::string_view name)
{
    return startsWith(name, "app_icon_") && name.size() > 13 && name.ends_with(".png") && name.find('/') == std::string_view::npos;
}

// A name the managers (or the progress store, which the settings may save) write.
bool isKnownFile(std::string_view path)
{
    if (path == "caches/ad_mediation.plist" || path == "caches/app_info/app_info_list_old.txt"
        || path == "caches/app_info/app_info_list.txt" || startsWith(path, "data/UserDefault.xml"))
        return true;
    for (std::string_view folder : { "caches/app_info/hd/", "caches/app_info/" })
        if (startsWith(path, folder) && isIconName(path.substr(folder.size())))
            return true;
    return false;
}

// Every file stays inside the caches folder (or the store's folder) under a name the managers use.
void checkFiles(std::filesystem::path const& root)
{
    for (auto const& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_directory())
            continue;
        std::string const relative = std::filesystem::relative(entry.path(), root).string();
        if (!isKnownFile(relative)) {
            std::fprintf(stderr, "unexpected file: %s\n", relative.c_str());
            FUZZ_CHECK(false);
        }
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    World& w = world();
    std::vector<std::string> const parts = partsOf(std::string(reinterpret_cast<char const*>(data), size));
    std::error_code error;
    std::filesystem::remove_all(w.root, error);
    std::filesystem::create_directories(w.root / "caches");
    std::filesystem::create_directories(w.root / "data");
    w.server.clearRequests();
    // The icons of the last input answer as any unknown path does, so each run depends on its input alone.
    for (std::string const& path : w.iconPaths)
        w.server.serve(path, "", 404);
    w.iconPaths.clear();
    w.server.serve(std::string("/quandrel/ad_info/") + kSettingFile, parts[0]);
    for (int list = 0; list < 2; ++list) {
        w.server.serve(std::string("/quandrel/app_info/") + kListFiles[list], parts[1 + list]);
        for (std::string const& index : indexesIn(parts[1 + list])) {
            for (char const* suffix : { ".png", "-hd.png" }) {
                w.iconPaths.push_back("/quandrel/app_info/app_icon_" + index + suffix);
                w.server.serve(w.iconPaths.back(), parts[3]);
            }
        }
    }

    Game game(w);
    engine::Director& director = engine::Director::shared();
    AdMediationManager* ads = AdMediationManager::sharedAdMediationManager();
    CAppInfoDownloadManager* catalogue = CAppInfoDownloadManager::sharedAppInfoDownloadManager();
    ads->Init();
    catalogue->Init();
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kRefreshSeconds);
    do {
        constexpr float dt = 1.0f / 60;
        ads->tick(dt);
        catalogue->tick(dt);
        director.step(dt);
        FUZZ_CHECK(std::chrono::steady_clock::now() < deadline);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    } while (refreshing());

    // What the title screen and the game screen show from it.
    for (int i = 0; i < 8; ++i)
        ads->tick(1.0f / 60);
    volatile int popup = ads->GetRandomPopupAdType();
    (void)popup;
    ads->RotateAdRandom(true);
    for (int group = -1; group < 3; ++group) {
        engine::Ref<MyIconAdNode> row(MyIconAdNode::create({ 160, 400 }, 4, 1.0f, 4.0f, group));
        FUZZ_CHECK(row);
    }
    std::string url;
    catalogue->GetAppURL(0, url);
    checkFiles(w.root);
    // For writing seeds: what the managers asked for and what they kept.
    if (std::getenv("ESCAPE_FUZZ_VERBOSE")) {
        for (std::string const& path : w.server.requests())
            std::fprintf(stderr, "requested %s\n", path.c_str());
        for (auto const& entry : std::filesystem::recursive_directory_iterator(w.root))
            if (entry.is_regular_file()) {
                std::string digest;
                MyAPI::GetMD5String(entry.path().c_str(), digest);
                std::fprintf(stderr, "kept %s (MD5 %s)\n", entry.path().c_str(), digest.c_str());
            }
    }

    std::filesystem::remove_all(w.root, error);
    return 0;
}
