// The Java host's look inside the save store: the stored progress and settings as the game loads
// them, without changing the store.
#include "platform/GameHost.h"

#include "engine/host/JniHostTransport.h"

#include <jni.h>

#include <memory>
#include <string>

extern "C" {

// The saved progress in `dataFolder` (the game's resources in `resourceRoot`) as a JSON object, or the sentence saying why the store cannot
// be read; null for no folder, and once a game was started in this process (its store is the one
// loaded then).
JNIEXPORT jstring JNICALL Java_escaperoom_engine_HostLoop_nativeSavedProgress(
    JNIEnv* env, jclass, jstring resourceRoot, jstring dataFolder)
{
    if (!resourceRoot || !dataFolder)
        return nullptr;
    std::string resources = engine::JniHostTransport::utf8(env, resourceRoot);
    std::string folder = engine::JniHostTransport::utf8(env, dataFolder);
    if (resources.empty() || folder.empty())
        return nullptr;
    // The first-start language comes from the host's device language, as in a game.
    if (game_host::withLoop([](engine::HostLoop&) { return engine::HostStatus::Done; }) != engine::HostStatus::NotStarted)
        return nullptr;
    state_report::ShownSave shown
        = game_host::savedProgress(resources, folder, std::make_shared<engine::JniHostTransport>());
    return engine::JniHostTransport::newString(env, shown.ok ? shown.report : shown.error);
}

}
