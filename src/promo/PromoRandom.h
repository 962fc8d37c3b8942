#pragma once

// The draws of the advertising code: r = draw * 2^-31 in single precision, index = trunc(r * n), a draw
// being engine::nextRandom(), the C library's rand() sequence.
namespace PromoRandom {

// The index for one draw. Single precision rounds the largest draws up to
// r = 1, so the result is kept below `count`; a count below 1 gives 0.
int IndexForDraw(int drawn, int count);

// A fresh draw of the game's sequence (engine::nextRandom), seeded once at start-up.
int DrawIndex(int count);

}
