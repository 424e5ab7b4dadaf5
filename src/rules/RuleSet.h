#pragma once

namespace Assets::Script {

// The six rule flags of a game.
struct RuleSet {
    // Men may capture backward.
    bool captureBackward = true;
    // Kings move and capture along whole diagonals.
    bool flyingKing = true;
    // A flying king lands on the square right behind the piece it captured.
    bool flyingKingStopAfterCapture = false;
    // When a king can capture, only kings' captures are offered (only while captures are
    // optional).
    bool kingCapturePriority = true;
    // When a capture exists, only captures are legal.
    bool captureMandatory = true;
    // Only the capture sequences with the most captures are legal.
    bool captureMandatoryMaxMen = false;

    friend bool operator==(const RuleSet&, const RuleSet&) = default;
};

}  // namespace Assets::Script
