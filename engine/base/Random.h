#pragma once

// The game's random numbers: the C library's rand() sequence as GNU libc computes it, drawn the
// same in every build (the browser's C library computes rand() otherwise), so one seed plays the
// same game, the same frames and the same ads on every host. One sequence for the process, as the
// C library's is: the game seeds it once at start-up.
namespace engine {

// Starts the sequence of `seed` again; 0 counts as 1, as srand(0) does.
void seedRandom(unsigned seed);
// The next number of the sequence, 0 .. 2^31 - 1.
int nextRandom();

}
