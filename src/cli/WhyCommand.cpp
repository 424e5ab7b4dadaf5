/*
 * Turns typed presses into board squares and prints one line on whether the last press is allowed.
 * ParsePresses checks the text against the board size, so the game setup must be known before it
 * runs; Why then passes the squares to WhyNot and prints the verdict in words. Bad text is stopped
 * in ParsePresses, so Why itself returns 0 for a refused press too.
 */
#include "cli/WhyCommand.h"

#include <cctype>
#include <ostream>

#include "rules/WhyNot.h"

namespace CheckersCli {

using Assets::Script::Mover;
using Assets::Script::Position;

void WhyOptions::AddTo(CLI::App& command) {
    game.AddTo(command);
    // Without allow_extra_args(false) a vector option would also take the arguments after its
    // first value; here each --press takes one.
    command
        .add_option("--press", presses,
                    "A pressed square X,Y; give it once for a press on a piece, twice for a "
                    "selected piece and the square pressed next")
        ->required()
        ->allow_extra_args(false);
    command.add_flag("--computer", computer, "The side to move is played by the computer");
}

namespace WhyCommand {

namespace {

// A whole number of one to three digits, or -1.
int SmallNumber(const std::string& text) {
    // The length limit keeps the value at 999 or less, so the sum below cannot overflow. An empty
    // text, as after the comma in "3,", is refused.
    if (text.empty() || text.size() > 3) return -1;
    int value = 0;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

checkers::Result<std::vector<Position>> ParsePresses(const std::vector<std::string>& presses,
                                                     int n) {
    if (presses.size() > 2)
        return checkers::fail("--press: at most two presses (a piece, then a square), got " +
                              std::to_string(presses.size()));
    std::vector<Position> squares;
    for (const std::string& press : presses) {
        const std::size_t comma = press.find(',');
        // The split is at the first comma: "3,4,5" leaves "4,5" for y, whose comma is no digit, so
        // y becomes -1.
        const int x = comma == std::string::npos ? -1 : SmallNumber(press.substr(0, comma));
        const int y = comma == std::string::npos ? -1 : SmallNumber(press.substr(comma + 1));
        if (x < 0 || y < 0) return checkers::fail("--press: '" + press + "' is not a square X,Y");
        if (x >= n || y >= n)
            return checkers::fail("--press: " + press + " is off the board: X and Y go from 0 to " +
                                  std::to_string(n - 1));
        squares.emplace_back(x, y);
    }
    return squares;
}

int Why(const GameSetup& setup, const std::vector<Position>& presses, bool computer,
        std::ostream& out) {
    const Assets::Script::PressVerdict verdict = Assets::Script::WhyNot(
        setup.logic, setup.side, computer ? Mover::Computer : Mover::Person, presses);
    out << Assets::Script::DescribeVerdict(verdict) << '\n';
    return 0;
}

}  // namespace WhyCommand

}  // namespace CheckersCli
