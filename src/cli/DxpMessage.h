#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/Result.h"

// The messages of the draughts exchange protocol (DXP), by which two draughts programs play
// 10 x 10 international draughts over TCP. Each message is one record of ASCII characters
// (codes 1 to 127, at most 127 of them) whose first letter says what it is; numbers are
// decimal, padded with '0' on the left to their field's width, names padded with blanks on
// the right to 32 characters. On the wire each message ends with a NUL byte.
//
// The colours are the protocol's: 'W' white, the colour that moves first from the start, on
// squares 31-50; 'Z' black, on 1-20. A board is 50 letters, square 1 first: 'e' empty, 'w'
// and 'W' a white man and king, 'z' and 'Z' a black man and king.
namespace CheckersCli::Dxp {

inline constexpr std::size_t kLongestMessage = 127;
inline constexpr std::size_t kNameWidth = 32;
inline constexpr std::size_t kBoardSquares = 50;
// The protocol's one version.
inline constexpr std::string_view kVersion = "01";

// "R": the initiator asks for a game. Written with 43 characters for the standard start
// (White to move), 94 with a position of its own.
struct GameRequest {
    std::string initiatorName;
    // The colour the follower plays: 'W' or 'Z'.
    char followerColour = 'Z';
    // Thinking time of each player for the whole game, in minutes (0 to 999).
    int minutes = 0;
    // Moves of each player in the game (0 to 999; 0 for no limit).
    int moves = 0;
    bool standardStart = true;
    // With a position of its own: the colour to move first and the 50 squares.
    char toMove = 'W';
    std::string board;
};

// "A": the follower's answer to a game request.
struct GameAccept {
    // Accepted; refused for the protocol version; refused, but another game is welcome;
    // refused, and no game will be played.
    enum Code { kAccepted = 0, kBadVersion = 1, kNotThisGame = 2, kNoGames = 3 };
    std::string followerName;
    int code = kAccepted;
};

// "M": one turn. The squares it lands on between are not sent: a receiver finds the turn by
// its start, its end and the set of captured squares.
struct Move {
    // Seconds spent on it (0 to 9999).
    int seconds = 0;
    int from = 0;
    int to = 0;
    std::vector<int> captured;
};

// "E": the end of a game, sent by the side to move instead of a turn and answered with
// another (reason 0).
struct GameEnd {
    // The sender's view: no reason given, I lose, a draw, I win.
    enum Reason { kNoReason = 0, kILose = 1, kDraw = 2, kIWin = 3 };
    int reason = kNoReason;
    // True: no more games on this connection.
    bool stop = false;
};

// "C": free text, 1 to 126 characters, at any time.
struct Chat {
    std::string text;
};

// "B": a request to go back to the given move (numbered as in game files) with the given
// colour to move.
struct BackRequest {
    int moveNumber = 1;
    char toMove = 'W';
};

// "K": the answer to a take-back request.
struct BackAccept {
    enum Code { kAccepted = 0, kNotSupported = 1, kDeclined = 2 };
    int code = kNotSupported;
};

using Message = std::variant<GameRequest, GameAccept, Move, GameEnd, Chat, BackRequest, BackAccept>;

// The record of `message`, without the closing NUL. A name longer than 32 characters is cut
// to 32; a chat longer than 126 characters is cut to 126.
std::string Encode(const Message& message);

// The message `text` (without its closing NUL) holds. Refused, with the reason: an empty
// record, one longer than 127 characters or with a character outside codes 1 to 127, an
// unknown first letter, a length other than its layout's, a field that is not a number of
// its width, and values out of their range (a square outside 1-50, more than 20 captured
// squares or one given twice, a colour other than W or Z, a start other than A or B, a
// board letter other than e, w, W, z or Z, a code or a reason that is none of the listed
// digits). A game request of another version than 01 is refused too: see IsOtherVersion.
checkers::Result<Message> Decode(std::string_view text);

// True when `text` is a game request of another version than 01, which is answered with
// GameAccept::kBadVersion whatever its layout.
bool IsOtherVersion(std::string_view text);

// The name of a message's kind for a log line: "GAMEREQ", "MOVE", ...
std::string_view KindName(const Message& message);

}  // namespace CheckersCli::Dxp
