#pragma once

#include <filesystem>
#include <string>

#include "support/TempAssets.h"

// A throw-away asset folder for board tests: the hint pictures, told apart by their widths
// (1 can move, 2 selected or destination, 3 move path, 4 error, 5 a passed landing; 6 the
// mark on a refused press's pieces), and the game's nine sound clips as short silent WAVE
// files, so the sound controller really plays them.
class BoardAssets {
public:
    BoardAssets() {
        int width = 1;
        for (const char* name : {"can_move", "selected_destination", "move_path", "error"})
            files_.writePng(std::string("skin/hints/") + name + ".png", width++, 1);
        files_.writePng("skin/passed_landing.png", width++, 1);
        files_.writePng("skin/reason_mark.png", width++, 1);
        for (const char* name :
             {"click", "lose", "winmaster", "slide", "queen2", "win", "eat", "king", "error"})
            files_.writeWav(std::string("Sounds/") + name + ".wav", 800);
    }
    const std::filesystem::path& root() const { return files_.root(); }

private:
    TempAssets files_;
};
