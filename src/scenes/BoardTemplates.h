#pragma once

namespace platform {
class TemplateLibrary;
}

// The object templates of the board: the board itself, the red and black piece views and
// the hint marker.
class BoardTemplates {
public:
    // Resource paths of the templates.
    static constexpr const char* kBoard = "prefabs/Board";
    static constexpr const char* kRedPiece = "prefabs/RedPiece";
    static constexpr const char* kBlackPiece = "prefabs/BlackPiece";
    static constexpr const char* kHint = "prefabs/Hint";
    // The frame's child object on the board.
    static constexpr const char* kBorderName = "Border";

    // Registers the four templates with `library`.
    static void registerWith(platform::TemplateLibrary& library);
};
