#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>

namespace CheckersCli {

// `dxp`: the analysis engine plays 10 x 10 international draughts against another program
// over TCP, by the draughts exchange protocol (see cli/DxpMessage.h for its messages).
//
// One side of the connection listens (`--listen PORT`, on 127.0.0.1 unless `--bind` names
// another address), the other connects (`--connect HOST:PORT`). Apart from that, one side is
// the initiator, which asks for each game (colours, clock, move limit, start position), and
// the other the follower, which accepts or refuses it; by default the side that connects
// initiates. Everything the peer sends is checked: anything malformed or out of turn, an
// illegal turn among them, is answered with a chat "error: ..." and one line on standard
// error, and the connection is closed (exit status 1). A game request we will not play is
// refused with its answer code and a chat saying why, and the connection stays open.
//
// Standard output is the record of the session, one line per event: each game's start
// ("game 1: we play white against 'name', ... from W:W31-50:B1-20"), each turn ("move 1
// white 32-28 ours", "... theirs"), chats, and each game's end with its final position
// ("game 1 over: black has no turn, white wins; final W:W28:B"). The colour that opens the
// game from the start, white, is our Black side (the red pieces).
struct DxpOptions {
    CLI::App* command = nullptr;
    std::optional<int> listenPort;
    std::optional<std::string> connect;
    std::optional<std::string> bind;
    std::optional<std::string> role;
    std::string name = "checkers-cli";
    std::string colour = "white";
    int minutes = 5;
    int moves = 75;
    int games = 1;
    std::optional<std::string> fen;
    // Thinking time a turn in milliseconds: unset, from the game's clock; 0, none (then
    // --depth must be given).
    std::optional<int> ms;
    int depth = 0;
    // Seconds to wait for the peer at most (a turn of the peer's may also use what its clock
    // has left).
    int timeout = 120;

    // Declares `dxp` and its options on `app`.
    void AddTo(CLI::App& app);
    // What is wrong with the options taken together, or "".
    std::string Problem() const;
};

namespace DxpCommand {

// Runs the session; exit status 0 when every game ended as the protocol says, 1 when the
// connection failed, timed out or the peer broke the protocol, or the peer refused a game.
int Run(const DxpOptions& options, std::ostream& out, std::ostream& err);

}  // namespace DxpCommand

}  // namespace CheckersCli
