#include "cli/GameSetup.h"

#include <utility>

#include "cli/NumberOption.h"

namespace CheckersCli {

using Assets::Script::CheckersLogic;
using Assets::Script::Role;
using Assets::Script::RuleSet;
namespace BoardText = Assets::Script::BoardText;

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
                if (text == "black" || text == "white") return {};
                return "side must be black or white, got '" + text + "'";
            },
            "black|white"));
    command.add_option("--rules", rules,
                       "Comma-separated rule flags that are on (all others off), or none: "
                       "captureBackward, flyingKing, flyingKingStopAfterCapture, "
                       "kingCapturePriority, captureMandatory, captureMandatoryMaxMen "
                       "(default captureBackward,flyingKing,kingCapturePriority,"
                       "captureMandatory)");
}

BoardText::Parsed<GameSetup> GameSetup::From(const GameOptions& options) {
    BoardText::Parsed<GameSetup> out;
    RuleSet rules;
    if (options.rules) {
        auto parsed = BoardText::ParseRules(*options.rules);
        if (!parsed) {
            out.error = "--rules: " + parsed.error;
            return out;
        }
        rules = *parsed.value;
    }
    // The size is 6, 8 or 10: every --size refuses any other when the command line is read.
    const Role side = options.turn == "white" ? Role::White : Role::Black;
    if (!options.board) {
        out.value.emplace(GameSetup{CheckersLogic(options.size, rules), side});
        return out;
    }
    auto board = BoardText::ParseBoard(options.size, *options.board, rules);
    if (!board) {
        out.error = "--board: " + board.error;
        return out;
    }
    out.value.emplace(GameSetup{std::move(*board.value), side});
    return out;
}

std::string SideName(Role side) {
    return side == Role::White ? "White" : "Black";
}

}  // namespace CheckersCli
