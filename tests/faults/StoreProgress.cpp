/*
 * Flattens a CSettings into lists of ints and back, makes up recognisable values for each save
 * number, and compares or prints such lists. The numbers carry no labels, so numberNames, capture,
 * apply and generation must keep one order: stored fields, then OwnNumbers, then ranks. The child
 * program captures a loaded store, reads its number with generationOf and compares the whole with
 * what generation makes for that number.
 */
#include "faults/StoreProgress.h"

#include "storage/CSettings.h"

#include <algorithm>
#include <sstream>

namespace store_faults {

namespace {

// The game's own plain numbers, stored after the settings entries.
struct OwnNumber {
    char const* name;
    int CSettings::*number;
};

OwnNumber const OwnNumbers[] = {
    { "m_language", &CSettings::m_language },
    { "m_currentRoomNo", &CSettings::m_currentRoomNo },
};

constexpr int RankCount = CSettings::RankCount;
// An index into Progress::numbers. It must match both the field's place in
// CSettings::StoredFields() and the entry holding plain g in the table of generation, the third
// one.
constexpr size_t GenerationField = 2; // timeAppInfoDownload

// The names of `Progress::numbers`, in order, for the messages.
std::vector<std::string> const& numberNames()
{
    static std::vector<std::string> const names = [] {
        std::vector<std::string> list;
        for (CSettings::StoredField const& field : CSettings::StoredFields())
            list.push_back(field.name);
        for (OwnNumber const& own : OwnNumbers)
            list.push_back(own.name);
        for (int rank = 0; rank < RankCount; ++rank)
            list.push_back("getRank" + std::to_string(rank));
        return list;
    }();
    return names;
}

}

Progress capture(CSettings const& settings)
{
    Progress progress;
    // A field with a non-null flag pointer is a bool and becomes 1 or 0; otherwise its number
    // pointer leads to an int.
    for (CSettings::StoredField const& field : CSettings::StoredFields())
        progress.numbers.push_back(field.flag ? (settings.*field.flag ? 1 : 0) : settings.*field.number);
    for (OwnNumber const& own : OwnNumbers)
        progress.numbers.push_back(settings.*own.number);
    for (int rank = 0; rank < RankCount; ++rank)
        progress.numbers.push_back(settings.getRank[rank]);
    progress.items = settings.m_item;
    progress.flags = settings.m_gameFlg;
    return progress;
}

void apply(CSettings& settings, Progress const& progress)
{
    // One index runs through all three loops and is not checked against the size, so
    // progress.numbers needs at least as many entries as capture writes.
    size_t index = 0;
    for (CSettings::StoredField const& field : CSettings::StoredFields()) {
        int value = progress.numbers[index++];
        if (field.flag)
            settings.*field.flag = value != 0;
        else
            settings.*field.number = value;
    }
    for (OwnNumber const& own : OwnNumbers)
        settings.*own.number = progress.numbers[index++];
    for (int rank = 0; rank < RankCount; ++rank)
        settings.getRank[rank] = progress.numbers[index++];
    settings.m_item = progress.items;
    settings.m_gameFlg = progress.flags;
}

Progress initial()
{
    CSettings fresh;
    return capture(fresh);
}

Progress generation(int g)
{
    Progress progress;
    // Each field runs through its own cycle, so two neighbouring saves differ in every field that can.
    int const numbers[] = { g % 2, g / 2 % 2, g, 31 + g % 50, g / 4 % 2, g % 3 == 0, g % 5 == 0, g / 8 % 2, 7 * g, -g,
        g % 1000, 1 + g % 9, g / 3 % 2, g % 4 };
    // Fourteen entries: the first twelve stand for the stored fields, the last two for OwnNumbers.
    // A field added to either needs an entry here at the matching place.
    progress.numbers.assign(std::begin(numbers), std::end(numbers));
    for (int rank = 0; rank < RankCount; ++rank)
        progress.numbers.push_back(g * (rank + 1) % 997 - 400);
    // Save 1 holds 1 + 1 % 15 = 2 items, 2 and 5; save 15 is back to a single item, 1.
    for (int position = 0; position < 1 + g % 15; ++position)
        progress.items.push_back((g + 3 * position) % 15 + 1);
    for (int flag = 0; flag < CSettings::GameFlgCount; ++flag)
        progress.flags.push_back((g + flag) % 7 + (flag == 15 || flag == 17 ? 10 : 0));
    return progress;
}

int generationOf(Progress const& progress)
{
    // at() throws when there are fewer than three numbers.
    return progress.numbers.at(GenerationField);
}

std::string describe(Progress const& progress)
{
    std::ostringstream text;
    for (size_t index = 0; index < progress.numbers.size(); ++index)
        text << numberNames()[index] << '=' << progress.numbers[index] << ' ';
    text << "items=";
    for (int item : progress.items)
        text << item << ',';
    text << " flags=";
    for (int flag : progress.flags)
        text << flag << ',';
    return text.str();
}

std::string mixOfSavedAndInitial(Progress const& loaded, Progress const& saved, Progress const& initial)
{
    std::ostringstream wrong;
    if (loaded.numbers.size() != saved.numbers.size() || loaded.flags.size() != saved.flags.size())
        return "the tables changed size";
    // Only loaded and saved were compared in size; initial must be at least as long.
    for (size_t index = 0; index < loaded.numbers.size(); ++index) {
        if (loaded.numbers[index] != saved.numbers[index] && loaded.numbers[index] != initial.numbers[index])
            wrong << numberNames()[index] << '=' << loaded.numbers[index] << ' ';
    }
    for (size_t index = 0; index < loaded.flags.size(); ++index) {
        if (loaded.flags[index] != saved.flags[index] && loaded.flags[index] != initial.flags[index])
            wrong << "flag" << index + 1 << '=' << loaded.flags[index] << ' ';
    }
    // The size test comes first and keeps std::equal from reading past the end of saved.items. An
    // empty loaded list passes.
    if (loaded.items.size() > saved.items.size() || !std::equal(loaded.items.begin(), loaded.items.end(), saved.items.begin()))
        wrong << "items are not a prefix of the saved ones";
    return wrong.str();
}

}
