/*
 * Turns an effect number into its file and plays it asynchronously.
 */
#include "app/GameSound.h"

#include "platform/MyAPI.h"

namespace GameSound {

void Play(int number)
{
    MyAPI::PlayEffectAsync(File(number), false);
}

}
