#include "engine/base/Random.h"

#include "engine/base/AdditiveRandom.h"

#include <mutex>

namespace engine {

namespace {

// Like the C library's state: one for the process, locked as glibc locks it.
struct Sequence {
    std::mutex mutex;
    AdditiveRandom random;
};

Sequence& sequence()
{
    static Sequence s_sequence;
    return s_sequence;
}

}

void seedRandom(unsigned seed)
{
    std::lock_guard lock(sequence().mutex);
    sequence().random.reseed(seed);
}

int nextRandom()
{
    std::lock_guard lock(sequence().mutex);
    return sequence().random.next();
}

}
