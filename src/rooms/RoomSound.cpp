/*
 * Looks up an effect's file by its number and starts it asynchronously.
 */
#include "rooms/RoomSound.h"

#include "app/GameSound.h"
#include "platform/MyAPI.h"

namespace RoomSound {

void Play(int number)
{
    MyAPI::PlayEffectAsync(GameSound::File(number), false);
}

}
