/*
 * Builds the game's sounds by adding synthesised layers (tones, bells, noise, knocks) into a
 * SoundBuffer the caller passes in. Each recipe is a plain function that keeps no state between
 * calls, and the table at the end pairs it with its file name and use for soundRecipes() to hand
 * out. Layers are placed by start time in seconds, so the times within one recipe depend on each
 * other. Noise seeds are fixed, which keeps the noise the same on each run. No recipe calls
 * finish(), so evening out the loudness is left to the caller.
 */
#include "Sounds.h"

#include "app/GameSound.h"

#include <array>
#include <cmath>

namespace assetgen {

namespace {

// Equal-tempered pitch in Hz: note 69 is 440 Hz and 12 steps double it, so 81 gives 880 and 57
// gives 220.
float midi(int note)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

void buttonClick(SoundBuffer& s)
{
    // The 12 ms decay is a fifth of the length, so the tone has fallen below 1% (e^-5) when it
    // stops and the cut is not heard.
    s.tone(0.0f, 0.06f, 1800.0f, 1100.0f, Wave::Square, 0.5f, 0.001f, 0.012f);
    s.knock(0.0f, 900.0f, 0.4f, 0.015f);
}

void zoomWhoosh(SoundBuffer& s)
{
    s.sweep(0.0f, 0.22f, 500.0f, 2600.0f, 0.7f, 101);
    s.tone(0.0f, 0.12f, 400.0f, 800.0f, Wave::Triangle, 0.15f, 0.01f, 0.05f);
}

void paperRustle(SoundBuffer& s)
{
    static constexpr float kCrinkles[] = { 0.0f, 0.05f, 0.09f, 0.16f, 0.21f };
    // Each crinkle takes its own seed, 201 to 205; a shared one would repeat the same noise five
    // times.
    uint32_t seed = 201;
    for (float at : kCrinkles)
        s.noise(at, 0.07f, 2500.0f, 9000.0f, 0.6f, seed++, 0.003f, 0.025f);
    s.sweep(0.0f, 0.3f, 1500.0f, 4000.0f, 0.3f, 210);
}

void selectTick(SoundBuffer& s)
{
    s.tone(0.0f, 0.04f, 1320.0f, 1320.0f, Wave::Pulse25, 0.4f, 0.001f, 0.015f);
    // Starts 5 ms after the first tone ends, so the two are heard as separate steps, a fourth
    // apart.
    s.tone(0.045f, 0.06f, 1760.0f, 1760.0f, Wave::Pulse25, 0.4f, 0.001f, 0.02f);
}

void itemChime(SoundBuffer& s)
{
    static constexpr int kNotes[] = { 76, 80, 83, 88 }; // E, G sharp, B, E: a bright rising arpeggio
    float at = 0.0f;
    for (int note : kNotes) {
        s.bell(at, midi(note), 0.35f, 0.12f);
        s.tone(at, 0.3f, midi(note), midi(note), Wave::Triangle, 0.2f, 0.002f, 0.08f);
        // Notes start 70 ms apart but their tones last 0.3 s, so they overlap; the last tone runs
        // from 0.21 s to 0.51 s.
        at += 0.07f;
    }
}

void lockedRattle(SoundBuffer& s)
{
    static constexpr float kHits[] = { 0.0f, 0.07f, 0.13f };
    for (float at : kHits)
        s.knock(at, 260.0f, 0.7f, 0.04f);
    s.noise(0.0f, 0.2f, 600.0f, 3000.0f, 0.15f, 301, 0.002f, 0.06f);
}

void keyUnlock(SoundBuffer& s)
{
    s.knock(0.0f, 1200.0f, 0.6f, 0.02f);
    s.bell(0.0f, 2100.0f, 0.12f, 0.03f);
    // Knock and bell share a start time so that they fuse into one click; move both together.
    s.knock(0.14f, 700.0f, 0.9f, 0.03f);
    s.bell(0.14f, 1500.0f, 0.2f, 0.04f);
}

void drawerSlide(SoundBuffer& s)
{
    // With no decay given, the slide holds its level for 0.32 s. The closing knock starts exactly
    // where it ends, so the three times must change together.
    s.noise(0.0f, 0.32f, 150.0f, 900.0f, 0.7f, 401, 0.04f);
    s.tone(0.0f, 0.32f, 95.0f, 80.0f, Wave::Saw, 0.12f, 0.04f);
    s.knock(0.32f, 180.0f, 0.8f, 0.04f);
}

void doorRattle(SoundBuffer& s)
{
    static constexpr float kHits[] = { 0.0f, 0.06f, 0.11f, 0.2f, 0.25f };
    for (float at : kHits) {
        s.knock(at, 180.0f, 0.8f, 0.035f);
        s.bell(at, 950.0f, 0.08f, 0.02f);
    }
}

void panelBeep(SoundBuffer& s)
{
    s.tone(0.0f, 0.07f, 1046.5f, 1046.5f, Wave::Square, 0.45f, 0.001f);
}

void blink(SoundBuffer& s)
{
    s.tone(0.0f, 0.12f, 600.0f, 1500.0f, Wave::Sine, 0.7f, 0.003f, 0.05f);
    // An octave above the first tone at both ends of the glide, so it colours that tone instead of
    // standing out as a second one.
    s.tone(0.0f, 0.12f, 1200.0f, 3000.0f, Wave::Sine, 0.15f, 0.003f, 0.04f);
}

void curtainSwish(SoundBuffer& s)
{
    s.sweep(0.0f, 0.45f, 900.0f, 3500.0f, 0.8f, 501);
    // Starts 0.05 s later and is 0.05 s shorter, so both sweeps end together at 0.45 s, one
    // falling as the other rises.
    s.sweep(0.05f, 0.4f, 2000.0f, 700.0f, 0.4f, 502);
}

void placeClunk(SoundBuffer& s)
{
    s.knock(0.0f, 220.0f, 0.9f, 0.05f);
    s.knock(0.06f, 900.0f, 0.5f, 0.02f);
    s.bell(0.06f, 1300.0f, 0.08f, 0.03f);
}

void coinClink(SoundBuffer& s)
{
    s.bell(0.0f, 2400.0f, 0.5f, 0.09f);
    s.bell(0.11f, 2650.0f, 0.4f, 0.08f);
    s.knock(0.22f, 400.0f, 0.4f, 0.03f);
}

void screwScrape(SoundBuffer& s)
{
    // Eight ticks, from 1600 Hz at 0 s down to 1180 Hz at 0.245 s, all inside the 0.3 s of noise.
    for (int i = 0; i < 8; ++i)
        s.knock(0.035f * static_cast<float>(i), 1600.0f - 60.0f * static_cast<float>(i), 0.5f, 0.012f);
    s.noise(0.0f, 0.3f, 2000.0f, 7000.0f, 0.12f, 601, 0.01f, 0.15f);
}

void dropThud(SoundBuffer& s)
{
    s.tone(0.0f, 0.2f, 180.0f, 60.0f, Wave::Sine, 1.0f, 0.001f, 0.06f);
    s.knock(0.0f, 300.0f, 0.5f, 0.03f);
    // A weaker bounce at about a third of the first thud's level.
    s.tone(0.12f, 0.12f, 150.0f, 70.0f, Wave::Sine, 0.35f, 0.001f, 0.04f);
}

void crankRatchet(SoundBuffer& s)
{
    for (int i = 0; i < 10; ++i) {
        float at = 0.06f * static_cast<float>(i);
        // Alternates 700 and 850 Hz; the last knock, at 0.54 s, still falls within the noise bed.
        s.knock(at, 700.0f + (i % 2) * 150.0f, 0.6f, 0.015f);
    }
    s.noise(0.0f, 0.62f, 200.0f, 1200.0f, 0.15f, 701, 0.02f);
}

void treePlace(SoundBuffer& s)
{
    s.knock(0.0f, 350.0f, 0.7f, 0.035f);
    s.noise(0.02f, 0.16f, 3000.0f, 8000.0f, 0.3f, 801, 0.01f, 0.05f);
}

void doorCreak(SoundBuffer& s)
{
    // A creak is a rough, slowly bending tone made of many tiny stick-slip ticks.
    constexpr float kLength = 0.8f;
    float at = 0.0f;
    while (at < kLength) {
        float progress = at / kLength;
        // Stays between 65 and 255 Hz: the slow sine never goes negative because 3 radians is
        // short of pi, and the fast one takes off at most 25. A pitch of zero or less would keep
        // the loop from ending.
        float pitch = 90.0f + 140.0f * std::sin(3.0f * progress) + 25.0f * std::sin(37.0f * progress);
        float loud = std::sin(3.14159f * progress);
        s.tone(at, 0.012f, pitch * 6.0f, pitch * 5.0f, Wave::Saw, 0.25f * loud, 0.0005f, 0.004f);
        // One tick per period of the pitch: at 90 Hz the next comes after 11 ms, at 230 Hz after
        // about 4 ms, so the 12 ms ticks overlap into a tone.
        at += 1.0f / pitch;
    }
    s.noise(0.0f, kLength, 400.0f, 1800.0f, 0.05f, 901, 0.1f);
}

void linkPop(SoundBuffer& s)
{
    s.tone(0.0f, 0.06f, 880.0f, 880.0f, Wave::Triangle, 0.6f, 0.002f, 0.03f);
    s.tone(0.06f, 0.09f, 1318.5f, 1318.5f, Wave::Triangle, 0.6f, 0.002f, 0.04f);
}

// The ending tune: eight bars in C major at 120 beats a minute with a pulse lead, a triangle bass
// and a quiet arpeggio, ringing out for a moment after the last note.
void endingTune(SoundBuffer& s)
{
    constexpr float kBeat = 0.5f;
    struct Note {
        int key;     // MIDI note, 0 for a rest
        float beats;
    };
    // Each row is one bar and must add up to four beats, because bass and arpeggio are placed by
    // bar number and not by the melody's running time.
    static constexpr Note kMelody[] = {
        { 76, 1 }, { 79, 1 }, { 84, 2 },
        { 83, 1 }, { 81, 1 }, { 79, 2 },
        { 81, 1 }, { 77, 1 }, { 74, 1 }, { 77, 1 },
        { 76, 3 }, { 0, 1 },
        { 76, 1 }, { 79, 1 }, { 84, 1 }, { 88, 1 },
        { 86, 1 }, { 84, 1 }, { 81, 2 },
        { 79, 1 }, { 76, 1 }, { 77, 1 }, { 74, 1 },
        { 72, 4 },
    };
    // Each bar's chord as root and the two notes above it.
    static constexpr std::array<int, 3> kChords[] = {
        { 48, 52, 55 }, { 43, 47, 50 }, { 41, 45, 48 }, { 48, 52, 55 },
        { 45, 48, 52 }, { 41, 45, 48 }, { 43, 47, 50 }, { 48, 52, 55 },
    };
    float at = 0.0f;
    for (Note const& note : kMelody) {
        float length = note.beats * kBeat;
        if (note.key != 0) {
            // Key 72 occurs only as the closing note and so identifies it: it rings 1 s past its 2
            // s. Using 72 earlier would ring over the next notes. Other notes stop at 92% of their
            // length, which leaves 40 ms of a one-beat note free.
            float hold = note.key == 72 ? length + 1.0f : length * 0.92f;
            s.tone(at, hold, midi(note.key), midi(note.key), Wave::Pulse25, 0.28f, 0.004f, note.key == 72 ? 0.8f : 0.6f);
            s.tone(at, hold, midi(note.key + 12), midi(note.key + 12), Wave::Sine, 0.06f, 0.004f, 0.3f);
        }
        // Rests advance the time too, which is what makes them silent beats.
        at += length;
    }
    float bar = 4.0f * kBeat;
    for (size_t b = 0; b < std::size(kChords); ++b) {
        float start = static_cast<float>(b) * bar;
        bool last = b + 1 == std::size(kChords);
        auto const& chord = kChords[b];
        // The last bar holds its bass for 3 s, ending at 17 s together with the melody's final
        // note.
        s.tone(start, last ? bar + 1.0f : bar / 2.0f, midi(chord[0] - 12), midi(chord[0] - 12), Wave::Triangle, 0.4f, 0.005f, last ? 0.8f : 0.0f);
        // Seven semitones above the low root, its fifth: root 48 gives 36, then 43.
        if (!last)
            s.tone(start + bar / 2.0f, bar / 2.0f, midi(chord[0] - 5), midi(chord[0] - 5), Wave::Triangle, 0.4f, 0.005f);
        for (int step = 0; step < (last ? 1 : 8); ++step) {
            // Steps go root, middle, top, middle: 48, 52, 55 gives 60, 64, 67, 64, twice a bar.
            // The last bar plays just the first.
            int key = chord[static_cast<size_t>(step % 4 == 3 ? 1 : step % 4)] + 12;
            s.tone(start + static_cast<float>(step) * kBeat / 2.0f, kBeat / 2.0f, midi(key), midi(key), Wave::Square, 0.07f, 0.003f, 0.12f);
        }
    }
}

using namespace GameSound;

// One recipe per file of the game's sound catalogue; the tests check that none is left out.
constexpr SoundRecipe kRecipes[] = {
    { File(Click), "button press on every screen", buttonClick },
    { File(Swoosh), "turning to another wall, zooming in and out, opening and closing a close-up", zoomWhoosh },
    { File(Rustle), "a poster lifted off the wall, the note and the photo looked at", paperRustle },
    { File(Tick), "an item selected in the panel, a drawer lock opened with its key", selectTick },
    { File(Chime), "an item taken, a hidden thing revealed", itemChime },
    { File(Rattle), "a locked drawer tried", lockedRattle },
    { File(Unlock), "a key turned in a lock: drawer 1, the code panel's lid, the exit door", keyUnlock },
    { File(Slide), "a drawer sliding open, the cat moving aside", drawerSlide },
    { File(DoorRattle), "the locked exit door tried", doorRattle },
    { File(Beep), "a panel button or a dial pressed", panelBeep },
    { File(Blink), "the cat blinking when its eye is tapped", blink },
    { File(Swish), "the curtain drawn open or shut", curtainSwish },
    { File(Clunk), "an item used on something", placeClunk },
    { File(Clink), "a coin dropped into the gacha machine", coinClink },
    { File(Scrape), "the panel cover's screw turned", screwScrape },
    { File(Thud), "something falling and landing: the dropped item, the capsule in the outlet", dropThud },
    { File(Ratchet), "the gacha machine's handle cranked half a turn", crankRatchet },
    { File(Place), "an item set on a tree", treePlace },
    { File(Creak), "the exit door creaking open", doorCreak },
    { LinkPop, "the privacy policy link tapped", linkPop },
    { EndingMusic, "the ending tune, played once", endingTune },
};

}

// The table has static storage, so the span stays valid for the whole run.
std::span<SoundRecipe const> soundRecipes()
{
    return kRecipes;
}

}
