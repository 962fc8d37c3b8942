#include "engine/base/AdditiveRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The browser build's rand() must give what GNU libc's gives, so a seed plays the same game there.
#if defined(__GLIBC__)
TEST(AdditiveRandom, DrawsWhatTheCLibraryDrawsForEverySeed)
{
    // 0 stands for 1; seeds from 2^31 up are negative as the library's signed state.
    unsigned const seeds[] { 0, 1, 7, 42, 123456789u, 2147483647u, 2147483648u, 4294967295u };
    for (unsigned seed : seeds) {
        engine::AdditiveRandom random(seed);
        std::srand(seed);
        for (int draw = 0; draw < 2000; ++draw)
            ASSERT_EQ(random.next(), std::rand()) << "seed " << seed << ", draw " << draw;
    }
    engine::AdditiveRandom reseeded(99);
    reseeded.next();
    reseeded.reseed(7);
    std::srand(7);
    EXPECT_EQ(reseeded.next(), std::rand());
}
#endif
