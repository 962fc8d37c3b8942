#pragma once

// The draws of the advertising code: r = rand() * 2^-31 in single precision, index = trunc(r * n).
namespace PromoRandom {

// The index for one value of rand(). Single precision rounds the largest values of rand() up to
// r = 1, so the result is kept below `count`; a count below 1 gives 0.
int IndexForDraw(int drawn, int count);

// A fresh draw from the C library generator, seeded once at start-up.
int DrawIndex(int count);

}
