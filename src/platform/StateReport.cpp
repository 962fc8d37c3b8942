/*
 * Builds the JSON texts that describe a running game or a saved one. gameState reads the running
 * scene, the shared CSettings and the recorded sounds and host calls, while savedProgress first
 * points the shared UserDefault at a file and then loads the shared CSettings from it. Both use
 * addProgress and addSettings, so those keys have the same form in either report. The objects are
 * ordered, so keys come out in the order the code first assigns them, and moving an assignment
 * changes the text.
 */
#include "platform/StateReport.h"

#include "app/LayerBase.h"
#include "game/GameMainLayer.h"
#include "game/GameMainLayerRoomNode.h"
#include "inventory/GameMainLayerUINode.h"
#include "inventory/UINodeItemPanel.h"
#include "storage/CSettings.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/services/UserDefault.h"

#include <nlohmann/json.hpp>

#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace state_report {

namespace {

using json = nlohmann::ordered_json;

std::string className(std::type_info const& type)
{
    int status = 0;
    // The demangled name is a malloc'ed buffer, so the pointer frees it with std::free. For a
    // global class GameMainLayer, type.name() is "13GameMainLayer" and the result "GameMainLayer";
    // if demangling fails, the raw name is reported.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

// The screen layer of the running scene; during a fade, the one of the scene faded to.
LayerBase* runningScreen()
{
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    // The cast of a null scene gives null, so the null check below serves both a director without
    // a scene and a transition without an incoming one.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
        scene = transition->getInScene();
    if (!scene)
        return nullptr;
    // Only direct children are looked at, and the first LayerBase among them wins.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<LayerBase*>(child))
            return layer;
    }
    return nullptr;
}

// The name of a sound file as the game names it: "se06" for ".../se06.ogg".
std::string soundName(engine::RecordingAudioBackend::Call const& call)
{
    std::string name = call.fileName();
    // Only the last dot and what follows go: "a.b.ogg" becomes "a.b", and a name without a dot
    // stays whole.
    if (auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

json argumentJson(engine::HostArgument const& argument)
{
    // An absent text becomes JSON null, which keeps it apart from an empty one.
    if (auto const* text = std::get_if<std::optional<std::string>>(&argument))
        return *text ? json(**text) : json(nullptr);
    if (auto const* number = std::get_if<int32_t>(&argument))
        return *number;
    // std::get throws if the argument holds anything but a bool here, so a further alternative in
    // HostArgument needs its own branch above.
    return std::get<bool>(argument);
}

// What the progress store holds, in the report's own order.
void addProgress(json& report, CSettings& settings)
{
    json flags = json::array();
    // Flags count from 1 but the array from 0: flag 1 is element 0, and flag 27 is element 26.
    for (int flag = 1; flag <= CSettings::GameFlgCount; ++flag)
        flags.push_back(settings.GetGameFlg(flag));
    report["flags"] = flags;
    report["items"] = settings.m_item;
}

// Indents by two spaces and leaves non-ASCII characters as UTF-8 instead of escaping them.
std::string reportText(json const& report)
{
    // Texts from the game or the network may hold any bytes; broken UTF-8 is replaced, not fatal.
    return report.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void addSettings(json& report, CSettings& settings)
{
    report["language"] = settings.m_language;
    report["sound"] = settings.settingSound;
    report["music"] = settings.settingMusic;
}

}

std::string gameState(engine::RecordingAudioBackend const* heard, std::vector<engine::HostCallRecord> const& hostCalls)
{
    CSettings& settings = *CSettings::sharedSettings();
    LayerBase* screen = runningScreen();
    auto* game = dynamic_cast<GameMainLayer*>(screen);

    json report = json::object();
    // typeid of the dereferenced pointer names the actual screen class, not LayerBase. It throws
    // on a null pointer, so the null test must come first.
    report["screen"] = screen ? json(className(typeid(*screen))) : json(nullptr);
    report["game_state"] = game ? json(game->m_state) : json(nullptr);
    // Off the game screen, or before its room node exists, the wall comes from the settings.
    report["wall"] = game && game->m_roomNode ? game->m_roomNode->m_currentWall : settings.m_currentRoomNo;
    addProgress(report, settings);
    // Stays 0 unless the whole chain from game screen to item panel exists.
    int selected = 0;
    if (game && game->m_uiNode && game->m_uiNode->m_itemPanel)
        selected = game->m_uiNode->m_itemPanel->GetSelectItemID();
    report["selected_item"] = selected;
    addSettings(report, settings);

    // Made as an explicit array so that a run without sounds reports [] and not null.
    json effects = json::array();
    std::string music;
    if (heard) {
        using Kind = engine::RecordingAudioBackend::Kind;
        // Effects gather in the order played, repeats included, while each music call replaces the
        // one before: music "a", effect "se06", music "b" gives effects ["se06"] and music "b".
        for (auto const& call : heard->calls) {
            if (call.kind == Kind::PlayEffect)
                effects.push_back(soundName(call));
            else if (call.kind == Kind::PlayBackgroundMusic)
                music = soundName(call);
        }
        // The loop only sees music being started, so the backend is asked whether it still plays.
        if (!heard->isBackgroundMusicPlaying())
            music.clear();
    }
    report["effects"] = effects;
    report["music_playing"] = music;

    json calls = json::array();
    for (engine::HostCallRecord const& call : hostCalls) {
        json arguments = json::array();
        for (engine::HostArgument const& argument : call.arguments)
            arguments.push_back(argumentJson(argument));
        // A braced list whose elements are all pairs starting with a string becomes a JSON object;
        // an element of another shape would turn it into an array.
        calls.push_back({ { "class", call.classPath }, { "method", call.method }, { "arguments", arguments } });
    }
    report["host_calls"] = calls;
    return reportText(report);
}

namespace {

char const* stateName(engine::UserDefault::FileReport::State state)
{
    using State = engine::UserDefault::FileReport::State;
    switch (state) {
    case State::NotRead:
        return "not read";
    case State::Missing:
        return "missing";
    case State::Read:
        return "read";
    case State::Damaged:
        return "damaged";
    // Leaves the switch for the final return, which also answers for a value outside the enum.
    case State::Unreadable:
        break;
    }
    return "unreadable";
}

json fileJson(engine::UserDefault::FileReport const& file)
{
    using State = engine::UserDefault::FileReport::State;
    json entry = { { "path", file.path }, { "state", stateName(file.state) } };
    // The reason key is left out for the other states, so a reader must not expect it in every
    // entry.
    if (file.state == State::Damaged || file.state == State::Unreadable)
        entry["reason"] = file.reason;
    return entry;
}

// Which file the game loads, by its own name, and what was wrong with each.
void addLoad(json& report, engine::UserDefault::LoadReport const& load)
{
    using Source = engine::UserDefault::LoadReport::Source;
    switch (load.source) {
    case Source::Main:
        report["source"] = "main";
        report["loaded_from"] = load.main.path;
        break;
    case Source::LastGood:
        report["source"] = "last-good";
        report["loaded_from"] = load.lastGood.path;
        break;
    case Source::None:
        report["source"] = "none";
        report["loaded_from"] = nullptr;
        break;
    }
    // The main file comes first and the last good copy second, whichever was loaded.
    report["files"] = json::array({ fileJson(load.main), fileJson(load.lastGood) });
}

}

std::string storeLoad(engine::UserDefault::LoadReport const& load)
{
    json report = json::object();
    addLoad(report, load);
    return reportText(report);
}

ShownSave savedProgress(std::string const& storePath)
{
    using Source = engine::UserDefault::LoadReport::Source;
    engine::UserDefault& store = engine::UserDefault::shared();
    // The path must be set before settings.Load() below, and ReadOnly keeps this from writing to
    // the store file.
    store.setXMLFilePath(storePath, engine::UserDefault::Access::ReadOnly);
    // Held by value, so the report shows the load as it stood before settings.Load() used the
    // store.
    engine::UserDefault::LoadReport const load = store.loadReport();
    // Returns before CSettings is touched, so no values are reported for a store that could not be
    // read.
    if (load.unreadable())
        return { .ok = false, .report = {}, .error = load.message() };
    // Without a save the game stores its first-start values; the read-only store keeps them in memory.
    CSettings& settings = *CSettings::sharedSettings();
    settings.Load();

    json report = json::object();
    report["store"] = storePath;
    // True for the last good copy too, not just for the main file.
    report["saved"] = load.source != Source::None;
    report["wall"] = settings.m_currentRoomNo;
    addProgress(report, settings);
    addSettings(report, settings);
    report["time_app_info_download"] = settings.timeAppInfoDownload;
    report["time_ad_refresh_time"] = settings.timeAdRefreshTime;
    report["enable_game_feat"] = settings.enableGameFeat;
    report["enable_icon_ad"] = settings.enableIconAd;
    report["enable_popup_ad"] = settings.enablePopupAd;
    report["play_count"] = settings.playCount;
    report["wait_popup_ad_view_count"] = settings.waitPopupAdViewCount;
    addLoad(report, load);
    return { .ok = true, .report = reportText(report), .error = {} };
}

}
