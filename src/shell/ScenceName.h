#pragma once

#include <cstdint>

// The screens the application moves between; the controller maps each to the scene that
// shows it. Values are fixed because other screens compare and store them as numbers.
enum class ScenceName : std::int32_t {
    StageGame = 0,
    MenuScene = 1,
    Settings = 2,
    MainPlayGame = 4,
};
