#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// The C library's rand() as GNU libc computes it (its default additive feedback generator,
// x[n] = x[n-3] + x[n-31] over 32 bits, seeded by a 16807 multiplier and warmed up by 310 draws).
// A build whose C library computes rand() differently (the browser's) draws these numbers instead,
// so that one seed plays the same game on every host.
class AdditiveRandom {
public:
    explicit AdditiveRandom(unsigned seed = 1) { reseed(seed); }

    // Starts the sequence of `seed` again; 0 counts as 1, as srand(0) does.
    void reseed(unsigned seed);
    // The next number, 0 .. 2^31 - 1.
    int next();

private:
    // The last 34 values of the sequence, as a ring.
    std::array<uint32_t, 34> m_values {};
    size_t m_position { 0 };
};

}
