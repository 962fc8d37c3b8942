#pragma once

namespace desktop {

// Keeps the sound library's own diagnostics off the player's terminal. On a machine without a
// sound card it writes a dozen configuration lines on every start; whether sound works is said
// once by the audio backend instead. Does nothing where the library is not installed.
void silenceAlsaDiagnostics();

}
