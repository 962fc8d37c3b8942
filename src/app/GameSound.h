#pragma once

#include <array>
#include <cstddef>

// Every sound file the game plays, one name each. The numbered effects are played by number
// (Play); number n is the file "se%02d". The asset generator writes one file per entry,
// so a name here, the file and the synthesised sound cannot drift apart.
namespace GameSound {

// A short press, on every screen's buttons.
inline constexpr int Click = 0;
// Turning to another wall, zooming in and out, a close-up opened or closed.
inline constexpr int Swoosh = 1;
// Paper lifted: a poster taken off the wall, the note and the photo looked at.
inline constexpr int Rustle = 2;
// An item chosen in the panel; a drawer lock opened with its key.
inline constexpr int Tick = 3;
// An item taken; a hidden thing found.
inline constexpr int Chime = 4;
// A locked drawer tried.
inline constexpr int Rattle = 5;
// A key turned or a lock giving way: drawer 1, the code panel's lid, the exit door.
inline constexpr int Unlock = 6;
// Something sliding: a drawer, the cat moving aside.
inline constexpr int Slide = 7;
// The locked exit door tried.
inline constexpr int DoorRattle = 8;
// A panel button or a dial pressed.
inline constexpr int Beep = 9;
// The cat blinking.
inline constexpr int Blink = 10;
// The curtain drawn.
inline constexpr int Swish = 11;
// An item used on something: given, inserted, fitted.
inline constexpr int Clunk = 12;
// A coin: dropped into the gacha machine, won from the bank box.
inline constexpr int Clink = 13;
// The panel cover's screw turned.
inline constexpr int Scrape = 14;
// Something falling and landing: the dropped item, the capsule in the outlet.
inline constexpr int Thud = 15;
// The gacha machine's handle cranked.
inline constexpr int Ratchet = 16;
// An item set down on a tree.
inline constexpr int Place = 17;
// The exit door creaking open.
inline constexpr int Creak = 18;

inline constexpr int Count = 19;

// The file of each numbered effect, by number.
inline constexpr std::array<char const*, Count> kFiles {
    "se00", "se01", "se02", "se03", "se04", "se05", "se06", "se07", "se08", "se09",
    "se10", "se11", "se12", "se13", "se14", "se15", "se16", "se17", "se18",
};

// The file of a numbered effect; null for a number that is none.
constexpr char const* File(int number)
{
    return number >= 0 && number < Count ? kFiles[static_cast<std::size_t>(number)] : nullptr;
}

// Plays a numbered effect once, through the host's gated effect player.
void Play(int number);

// The options page's privacy link, played apart from the numbered effects.
inline constexpr char const* LinkPop = "se5";
// The ending tune, played once as music.
inline constexpr char const* EndingMusic = "bgm_ending";

}
