/*
 * Turns the typed position options into a playable setup and words the message for a side that
 * cannot move. AddTo binds the options to a record, From reads that record once parsing has filled
 * it, and NoTurnReason works on the setup that From returns. Failures come back as messages that
 * start with the option at fault.
 */
#include "cli/GameSetup.h"

#include <utility>

#include "cli/NumberOption.h"
#include "persistence/RuleFamilies.h"
#include "rules/BoardText.h"

namespace CheckersCli {

using Assets::Script::CheckersLogic;
using Assets::Script::Role;
using Assets::Script::RuleSet;
namespace BoardText = Assets::Script::BoardText;

// CLI11 keeps references to the fields, so this record must stay alive and in place until the
// command line has been parsed.
void GameOptions::AddTo(CLI::App& command) {
    command.add_option("--size", size, "Board size: 6, 8 or 10 (default 8)")
        ->transform(BoardSizeNumber());
    command.add_option("--board", board,
                       "Position: SIZE rows separated by '/', the top row (y = SIZE-1) first; "
                       "each row SIZE digits for x = 0..SIZE-1: 0 empty, 1 White man, "
                       "2 Black man, 3 White king, 4 Black king (default: the starting "
                       "position)");
    command.add_option("--turn", turn, "Side to move: black or white (default black)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // An empty string tells CLI11 the value is accepted; any other text is the error
                // it reports.
                if (text == "black" || text == "white") return {};
                return "side must be black or white, got '" + text + "'";
            },
            "black|white"));
    command.add_option("--rules", rules,
                       "Comma-separated rule flags that are on (all others off), or none: "
                       "captureBackward, flyingKing, flyingKingStopAfterCapture, "
                       "kingCapturePriority, captureMandatory, captureMandatoryMaxMen "
                       "(default captureBackward,flyingKing,kingCapturePriority,"
                       "captureMandatory); or a family of the game's settings, american or "
                       "international");
}

// Rules are settled before the board because the board is checked against them. Any turn other
// than "white" becomes Black, so refusing a misspelt side rests on the check in AddTo.
checkers::Result<GameSetup> GameSetup::From(const GameOptions& options) {
    RuleSet rules;
    // The families play exactly as the game's settings name them.
    if (options.rules == "american") {
        rules = RuleFamilies::RulesOf(RuleFamilies::kAmericanStandard);
    } else if (options.rules == "international") {
        rules = RuleFamilies::RulesOf(RuleFamilies::kInternational);
    } else if (options.rules) {
        // An absent --rules equals neither family name and skips this branch too, leaving the
        // default RuleSet.
        auto parsed = BoardText::ParseRules(*options.rules);
        if (!parsed) return checkers::fail("--rules: " + parsed.error().message);
        rules = *parsed;
    }
    // The size is 6, 8 or 10: every --size refuses any other when the command line is read.
    const Role side = options.turn == "white" ? Role::White : Role::Black;
    if (!options.board) return GameSetup{CheckersLogic(options.size, rules), side};
    auto board = BoardText::ParsePossibleBoard(options.size, *options.board, rules);
    if (!board) return checkers::fail("--board: " + board.error().message);
    return GameSetup{std::move(*board), side};
}

std::string SideName(Role side) {
    return side == Role::White ? "White" : "Black";
}

// Call this only once the side is known to have no legal turn: it looks for pieces, not for moves.
std::string NoTurnReason(const std::string& command, const GameSetup& setup) {
    const std::string side = "the " + SideName(setup.side) + " side (" +
                             (setup.side == Role::White ? "black" : "red") + " pieces)";
    const int size = setup.logic.BoardSize();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // One piece of the side settles it: with no legal turn, having a piece at all means
            // being blocked.
            if (Assets::Script::SideOf(setup.logic.PieceAt(x, y)) == setup.side)
                return command + ": " + side + " has no legal turn: all its pieces are blocked";
        }
    }
    return command + ": " + side + " has no piece on the board, so no turn to play";
}

}  // namespace CheckersCli
