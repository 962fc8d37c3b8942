#pragma once

#include "Synth.h"

#include <span>

namespace assetgen {

// One sound file the game plays by base name ("se04" is written as "se04.ogg").
struct SoundRecipe {
    char const* name;
    char const* use; // what the game plays it for, so the sound can be judged against its use
    void (*build)(SoundBuffer&);
};

// Every effect and the ending tune, in the order the files are written.
std::span<SoundRecipe const> soundRecipes();

}
