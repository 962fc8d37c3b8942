/*
 * Sound 4 becomes "se04": the number is zero-padded to two digits.
 */
#include "rooms/RoomSound.h"

#include "platform/MyAPI.h"

#include <cstdio>

namespace RoomSound {

void Play(int number)
{
    char name[16];
    std::snprintf(name, sizeof name, "se%02d", number);
    MyAPI::PlayEffectAsync(name, false);
}

}
