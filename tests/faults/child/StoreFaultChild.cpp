// The other side of the store's kill test, run as a separate program so that every load starts
// from nothing but the files:
//   store_fault_child save DIR [COUNT]  loads the store in DIR, then saves generation after generation
//                                       (COUNT of them, or until killed), printing each number once saved
//   store_fault_child load DIR          loads the store and prints the generation it holds, or "mixed ..."
//   store_fault_child report DIR        prints "unreadable: <why>" or "readable", then loads and saves
//                                       once, printing "saved" (a refused save prints "flush failed: ...")
#include "faults/StoreProgress.h"
#include "support/RecordingHost.h"

#include "app/GameContext.h"
#include "engine/app/Runtime.h"
#include "engine/base/Random.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "storage/CSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

using namespace store_faults;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s save|load DIR [COUNT]\n", argv[0]);
        return 2;
    }
    std::string const mode = argv[1];
    engine::Runtime runtime;
    GameContext game;
    testing_support::RecordingHost host;
    host.localized.emplace("langCode", "1");
    engine::FileUtils::shared().setWritablePath(argv[2]);
    engine::UserDefault::shared().setFlushObserver([](bool ok, std::string const& message) {
        if (!ok) {
            std::printf("flush failed: %s\n", message.c_str());
            std::exit(1);
        }
    });

    if (mode == "report") {
        engine::UserDefault::LoadReport const& report = engine::UserDefault::shared().loadReport();
        if (report.unreadable())
            std::printf("unreadable: %s\n", report.message().c_str());
        else
            std::printf("readable\n");
        std::fflush(stdout);
    }

    CSettings& settings = *CSettings::sharedSettings();
    settings.Load();
    Progress loaded = capture(settings);
    int const current = generationOf(loaded);

    if (mode == "load") {
        Progress const expected = current == 0 ? initial() : generation(current);
        if (loaded == expected)
            std::printf("%d\n", current);
        else
            std::printf("mixed %s\n", describe(loaded).c_str());
        return 0;
    }
    if (mode == "report") {
        settings.Save();
        std::printf("saved\n");
        return 0;
    }
    if (mode != "save")
        return 2;
    engine::seedRandom(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(::getpid()));
    long const count = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 0;
    for (long saved = 0; count == 0 || saved < count; ++saved) {
        int const next = current + 1 + static_cast<int>(saved);
        apply(settings, generation(next));
        settings.Save();
        // One write per line, so a kill never leaves half a number in the pipe.
        std::printf("%d\n", next);
        std::fflush(stdout);
    }
    return 0;
}
