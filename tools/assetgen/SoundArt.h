#pragma once

#include "assetgen/Sound.h"

namespace assetgen {

// The game's nine sound effects.
enum class SoundEffect { Click, Lose, WinMaster, Slide, Queen2, Win, Eat, King, Error };

// Synthesises the sound effects: short, soft-edged and balanced for playback at volume 0.4.
class SoundArt {
public:
    // The finished sound of one effect.
    static Sound make(SoundEffect effect);
};

}  // namespace assetgen
