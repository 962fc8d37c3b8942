#pragma once

#include <string>
#include <vector>

class CSettings;

namespace store_faults {

// Everything the progress store keeps, as plain numbers: the settings and the game's own records.
struct Progress {
    std::vector<int> numbers; // the settings fields, the six ranks, the language and the wall
    std::vector<int> items;
    std::vector<int> flags;

    bool operator==(Progress const&) const = default;
};

Progress capture(CSettings const& settings);
void apply(CSettings& settings, Progress const& progress);
// What a fresh installation holds (with the host answering that the device is not Japanese).
Progress initial();
// The progress of save number g (from 1): every field differs from the save before it, and the
// number itself is kept in "timeAppInfoDownload", so a loaded store tells which save it is.
Progress generation(int g);
int generationOf(Progress const& progress);
std::string describe(Progress const& progress);

// Empty when `loaded` is made of `saved` and `initial`, field by field (the items a prefix of the
// saved ones, since a failing item entry ends the list); else what is wrong.
std::string mixOfSavedAndInitial(Progress const& loaded, Progress const& saved, Progress const& initial);

}
