#include "promo/PromoRandom.h"

#include "engine/base/Random.h"

#include <cmath>
#include <cstdlib>

namespace PromoRandom {

int IndexForDraw(int drawn, int count)
{
    if (count < 1)
        return 0;
    float r = static_cast<float>(drawn) * 0x1p-31f;
    float scaled = std::trunc(r * static_cast<float>(count));
    if (!(scaled >= 0))
        return 0;
    if (scaled >= static_cast<float>(count))
        return count - 1;
    // A large count is itself rounded in single precision; the comparison in int keeps the promise.
    int index = static_cast<int>(scaled);
    return index < count ? index : count - 1;
}

int DrawIndex(int count)
{
    return IndexForDraw(engine::nextRandom(), count);
}

}
