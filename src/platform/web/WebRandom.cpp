// The browser build's C library computes rand() otherwise than GNU libc, which the native builds
// use: these take its place, so that one seed draws the same numbers (the save's scramble index, the
// ads' picks) and so the same frames in the browser as on the desktop.
#include "engine/base/AdditiveRandom.h"

#include <cstdlib>

namespace {

engine::AdditiveRandom s_random;

}

extern "C" {

void srand(unsigned seed)
{
    s_random.reseed(seed);
}

int rand()
{
    return s_random.next();
}

}
