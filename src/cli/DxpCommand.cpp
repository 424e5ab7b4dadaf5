/*
 * Plays 10 x 10 draughts games over one TCP connection, from the options to the last line of the
 * record. AddTo declares the options and Problem checks them; Run relies on that check, because it
 * uses some parsed results without testing them again. Run listens or connects, then gives the
 * link to a Session, which asks for games or accepts them according to its role. Both roles meet
 * in Play, where our searched turns and the peer's decoded ones go into the same Game. Receive
 * filters what the peer sends, and a broken protocol or connection goes through Fail, which sets
 * the exit status.
 */
#include "cli/DxpCommand.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <ostream>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ai/AnalysisEngine.h"
#include "base/PrintableText.h"
#include "cli/AnalyseCommand.h"
#include "cli/DxpLink.h"
#include "cli/DxpMessage.h"
#include "cli/NumberOption.h"
#include "cli/ProtocolBoard.h"
#include "persistence/RuleFamilies.h"
#include "rules/DraughtsFen.h"
#include "rules/MoveNotation.h"

namespace CheckersCli {

using Assets::Script::AnalysisEngine;
using Assets::Script::AnalysisLimits;
using Assets::Script::CheckersLogic;
using Assets::Script::KingOf;
using Assets::Script::Opponent;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::Turn;
using std::chrono::milliseconds;
namespace DraughtsFen = Assets::Script::DraughtsFen;
namespace MoveNotation = Assets::Script::MoveNotation;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBoardSize = 10;
// The letters in which start positions are sent and read, and in which Game::key() spells the
// board. One set serves both directions, so a board written here can be read back here.
constexpr ProtocolBoard::Letters kLetters{'w', 'W', 'z', 'Z'};
// The protocol's default port.
constexpr int kDefaultPort = 27531;
// Game requests refused on one connection before it is closed: a peer that keeps asking
// for games we will not play is going nowhere.
constexpr int kMostRefusedRequests = 16;
// Chats and take-back requests shown in the record of one connection; the rest are only
// counted, so a peer cannot fill a disk through us.
constexpr int kMostShownChats = 200;
// Thinking time a turn when the game has no clock and --ms says nothing.
constexpr int kUnclockedMoveMs = 1000;
// A side that claims an adjudicated win at the move limit must be this far ahead, in
// hundredths of a man.
constexpr int kClearLead = 300;
// Turns of kings only, without a capture, after which the game is drawn: 25 moves each.
constexpr int kKingOnlyPliesForDraw = 50;
// The present occurrence counts too: a start position is noted once before any turn, so its second
// return makes three.
constexpr int kRepetitionsForDraw = 3;
// Serves both as the search depth when --depth is absent and as the highest value --depth takes.
constexpr int kDeepest = 64;

// Every board made here takes its rules from this one function, so the board that checks a start
// position and the board that plays it agree.
RuleSet InternationalRules() {
    return RuleFamilies::RulesOf(RuleFamilies::kInternational);
}

// The protocol's colours: white ('W') opens from the start, and is our Black side.
char ColourOf(Role side) {
    return side == Role::Black ? 'W' : 'Z';
}
// The inverse of ColourOf. It does not validate: whatever is not 'W' comes out as White.
Role SideOfColour(char colour) {
    return colour == 'W' ? Role::Black : Role::White;
}
// The record speaks the protocol's language, so Role::Black is called "white" here. Mixing this
// with the Role names turns the colours round.
std::string ColourName(Role side) {
    return side == Role::Black ? "white" : "black";
}

// Our own words in a chat: printable ASCII only, at most what a chat holds.
std::string ChatText(std::string_view text) {
    std::string chat;
    for (const char c : text.substr(0, Dxp::kLongestMessage - 1))
        chat += c >= 0x20 && c < 0x7f ? c : '?';
    return chat;
}

// Gives 1500 ms as "1.50 s". Even the widest 64-bit count fits in the 32 characters.
std::string Seconds(milliseconds ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(ms.count()) / 1000.0);
    return text;
}

// `host` is held without the brackets an IPv6 address has on the command line.
struct HostPort {
    std::string host;
    int port = 0;
};

// "HOST:PORT", "[::1]:PORT".
checkers::Result<HostPort> ParseHostPort(const std::string& text) {
    const std::string usage =
        "--connect: expects HOST:PORT (127.0.0.1:" + std::to_string(kDefaultPort) +
        ", [::1]:" + std::to_string(kDefaultPort) + "), got '" + text + "'";
    // The last colon is the separator, so "[::1]:27531" splits into "[::1]" and "27531". A colon
    // at the very start would leave no host and is refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return checkers::fail(usage);
    std::string host = text.substr(0, colon);
    if (host.front() == '[') {
        // Three characters is the least that holds something between the brackets. This also
        // catches a forgotten port: "[::1]" splits at its last inner colon into "[:" and "1]", and
        // "[:" is too short.
        if (host.size() < 3 || host.back() != ']') return checkers::fail(usage);
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        // Without brackets "::1:80" could be an address alone or an address and a port, so a
        // second colon is refused instead of guessed at.
        return checkers::fail(usage);
    }
    int port = 0;
    // With nothing after the colon the view is empty, not out of range, since colon + 1 is at most
    // the length of the text.
    if (!ParseWholeNumber(std::string_view(text).substr(colon + 1), port) || port < 1 ||
        port > 65535)
        return checkers::fail("--connect: the port must be a whole number from 1 to 65535, got '" +
                              text.substr(colon + 1) + "'");
    return HostPort{host, port};
}

// The start position of --fen, on our board.
struct Start {
    CheckersLogic logic;
    Role toMove;
};

// Runs once in Problem() to reject a bad --fen, then again for each game in RunInitiator, which
// relies on that first pass and does not test the result.
checkers::Result<Start> StartFromFen(const std::string& fen) {
    auto setup = DraughtsFen::Parse(kBoardSize, fen);
    if (!setup) return checkers::fail("--fen: " + setup.error().message);
    const MoveNotation::Numbering numbering = ProtocolBoard::NumberingOf(kBoardSize);
    CheckersLogic logic(kBoardSize, InternationalRules());
    DraughtsFen::Place(numbering, *setup, logic);
    const Role toMove = DraughtsFen::SideToMove(numbering, *setup);
    // An empty reason means the position can be played. Accept puts the same question to a board
    // that the peer proposes.
    if (const std::string why = ProtocolBoard::WhyNoGame(logic, toMove); !why.empty())
        return checkers::fail("--fen: no game to play from '" + fen + "': " + why);
    return Start{std::move(logic), toMove};
}

// One game as both sides keep it: the position, whose turn it is, and what the draw rules
// look back on.
struct Game {
    int number = 1;
    CheckersLogic logic{kBoardSize, InternationalRules()};
    Role toMove = Role::Black;
    Role us = Role::Black;
    // Kept apart from toMove because both the move numbers and our count of moves made depend on
    // who opened.
    Role firstToMove = Role::Black;
    // Counts the turns of both sides, so a full move is two of them.
    int plies = 0;
    // Moves of each player, compared with plies at twice its value; 0 means no limit.
    int moveLimit = 0;
    // Minutes for each player for the whole game; 0 means no clock.
    int minutes = 0;
    // Turns in a row of kings only, without a capture.
    int kingOnlyPlies = 0;
    // How often each position has stood on the board since the last turn that cannot be
    // taken back (a man's or a capture).
    std::map<std::string, int> seen;
    // Ours is the time spent searching for turns and shrinks the budget in Limits. Theirs runs
    // from the start of the game or our last turn until their message is in, and shrinks how long
    // Play waits for them.
    milliseconds ourTime{0};
    milliseconds theirTime{0};

    MoveNotation::Numbering numbering() const { return ProtocolBoard::NumberingOf(kBoardSize); }
    // The side to move belongs to the key: the same pieces with the other side on move are another
    // position for the repetition rule.
    std::string key() const {
        return ProtocolBoard::WriteBoard(logic, kLetters) + ColourOf(toMove);
    }
    std::string fen() const { return DraughtsFen::Format(numbering(), logic, toMove); }
    // The move number of the next turn, as game files count them.
    int moveNumber() const {
        // When Black opens, plies 0 and 1 are both move 1. When White opens, its first turn stands
        // alone as move 1, and plies 1 and 2 are both move 2, so after that each new number begins
        // with a turn of Black.
        return firstToMove == Role::Black ? plies / 2 + 1 : (plies + 1) / 2 + 1;
    }
    // Has to be called once for each position that arises: Play does it for the start and play()
    // after every turn. A missed call would put the draw off by one return.
    void note() { ++seen[key()]; }
    // Applies one turn of the side on move, which must hold at least one step. What kind of turn
    // it is gets read before MakeMoveSeq, while the piece still stands on its first square and
    // toMove still names its owner. A man that is crowned by the turn therefore counts as a man,
    // not as a king.
    void play(const Turn& turn) {
        const auto& from = turn.front().from;
        const bool king = logic.PieceAt(from.x, from.y) == KingOf(toMove);
        const bool capture = turn.front().IsJump();
        logic.MakeMoveSeq(turn);
        ++plies;
        kingOnlyPlies = king && !capture ? kingOnlyPlies + 1 : 0;
        // A man's move or a capture cannot be undone by later turns, so no earlier position can
        // return and the old counts go. This has to precede note(), or the new position would be
        // lost with them.
        if (!king || capture) seen.clear();
        toMove = Opponent(toMove);
        // Comes after the change of toMove, because the key includes the side to move.
        note();
    }
};

// One connection from the first request to the close. It holds the options, the link and both
// streams by reference, so they must outlive it. It is good for a single Run: the counters and the
// status are not reset.
class Session {
public:
    Session(const DxpOptions& options, DxpLink& link, bool initiator, std::ostream& out,
            std::ostream& err)
        : options_(options), link_(link), initiator_(initiator), out_(out), err_(err) {}

    int Run() { return initiator_ ? RunInitiator() : RunFollower(); }

private:
    // How a game left the session. Failed means that Fail has already told the user, closed the
    // link and set status_, so a caller has only to return.
    enum class After { NextGame, Stop, Failed };
    // Failed again means that Fail has already run. Closed and TimedOut are handed to the caller
    // unreported, because only the caller knows whether they are an error at that moment.
    enum class Got { Message, Request, Closed, TimedOut, Failed };

    // A message from the peer. A game request comes as Request: read (`request`) or not
    // (`refusal` says why and `refusalCode` with which code it is answered).
    struct Received {
        // Starts as Failed so that Receive can return at once after a failure it has already
        // reported.
        Got what = Got::Failed;
        Dxp::Message message;
        std::optional<Dxp::GameRequest> request;
        std::string refusal;
        // The code for a request that could not be read; only an unknown protocol version replaces
        // it.
        int refusalCode = Dxp::GameAccept::kNotThisGame;
    };

    // Flushes after each line, so someone following the record through a pipe sees each turn as it
    // is played.
    void Say(const std::string& line) {
        out_ << line << '\n';
        out_.flush();
    }

    // The peer broke the protocol (or the connection failed): our reason in a chat, one line
    // on standard error, and the connection closed.
    After Fail(const std::string& problem, bool tellPeer = true) {
        // The result is dropped because the connection is being closed anyway, and going through
        // Send would lead back into this function on an error. `tellPeer` is false when the peer
        // has left or a send has just failed.
        if (tellPeer)
            (void)link_.send(Dxp::Encode(Dxp::Chat{ChatText("error: " + problem)}), Wait());
        err_ << "checkers-cli: dxp: " << checkers::printable(problem) << '\n';
        link_.close();
        status_ = 1;
        return After::Failed;
    }

    // The full timeout, fresh for every send or wait, not what an earlier wait left over.
    milliseconds Wait() const { return milliseconds(options_.timeout * 1000LL); }

    // False means that the failure has been reported and the link closed; the caller must not go
    // on with the session.
    bool Send(const Dxp::Message& message) {
        const auto sent = link_.send(Dxp::Encode(message), Wait());
        if (!sent) Fail(sent.error().message, false);
        return sent.has_value();
    }

    // The peer's next message within `wait`; chats and take-back requests are answered on
    // the way.
    Received Receive(milliseconds wait) {
        // Fixed once before the loop, so a peer that keeps chatting cannot stretch the wait.
        const auto deadline = Clock::now() + wait;
        while (true) {
            Received got;
            std::string text;
            std::string problem;
            // Held at zero once the deadline has passed. The link is still asked once with no time
            // left, which is what lets CheckNothingPending poll with a wait of zero.
            const auto left = std::max(
                milliseconds(0), std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
            switch (link_.receive(text, left, problem)) {
                case DxpLink::Got::Closed:
                    got.what = Got::Closed;
                    return got;
                case DxpLink::Got::TimedOut:
                    got.what = Got::TimedOut;
                    return got;
                case DxpLink::Got::Failed:
                    Fail(problem);
                    return got;
                case DxpLink::Got::Message:
                    break;
            }
            // Tested before decoding, so that a request in another version is answered with the
            // version code and not as a request we cannot read.
            if (Dxp::IsOtherVersion(text)) {
                got.what = Got::Request;
                got.refusal = "protocol version '" + text.substr(1, 2) + "', only 01 is known";
                got.refusalCode = Dxp::GameAccept::kBadVersion;
                return got;
            }
            auto message = Dxp::Decode(text);
            // A message that starts with 'R' but does not decode still counts as a game request:
            // the peer gets a refusal with the decoder's reason and may ask again. Other
            // unreadable messages end the connection.
            if (!message && !text.empty() && text.front() == 'R') {
                got.what = Got::Request;
                got.refusal = message.error().message;
                return got;
            }
            if (!message) {
                Fail(message.error().message);
                return got;
            }
            if (const auto* request = std::get_if<Dxp::GameRequest>(&*message)) {
                got.what = Got::Request;
                got.request = *request;
                return got;
            }
            if (const auto* chat = std::get_if<Dxp::Chat>(&*message)) {
                Show("chat from the peer: " + checkers::printable(chat->text));
                continue;
            }
            // Answered on the spot, whichever side is on move, and the position stays as it is.
            if (const auto* back = std::get_if<Dxp::BackRequest>(&*message)) {
                Show("the peer asks to go back to move " + std::to_string(back->moveNumber) +
                     "; take-backs are not supported");
                if (!Send(Dxp::BackAccept{Dxp::BackAccept::kNotSupported})) return got;
                continue;
            }
            got.what = Got::Message;
            got.message = std::move(*message);
            return got;
        }
    }

    // A chat or take-back line of the record, while there is room for them.
    void Show(const std::string& line) {
        ++shown_;
        if (shown_ <= kMostShownChats) Say(line);
        if (shown_ == kMostShownChats + 1) Say("(further chats from the peer are not shown)");
    }

    // A message that is well formed but comes at the wrong moment ends the connection just as a
    // malformed one does.
    After Unexpected(const Dxp::Message& message, const std::string& when) {
        return Fail("unexpected " + std::string(Dxp::KindName(message)) + " " + when);
    }

    // Answers a game request with a refusal; false when the connection is to be closed.
    bool Refuse(int code, const std::string& why) {
        Say("refused a game request: " + checkers::printable(why));
        // The chat carries the reason, since the answer itself holds only our name and a code. It
        // goes first, so the peer has the reason before it acts on the refusal.
        if (!Send(Dxp::Chat{ChatText("error: " + why)})) return false;
        if (!Send(Dxp::GameAccept{options_.name, code})) return false;
        // Counts over the whole connection, during games and between them. The 16th refusal is
        // still sent, and then the connection is closed.
        if (++refused_ >= kMostRefusedRequests) {
            Fail("too many game requests refused; closing");
            return false;
        }
        return true;
    }

    // ---- the initiator ----

    int RunInitiator() {
        for (int number = 1; number <= options_.games; ++number) {
            // The colours change from game to game.
            const bool white = (options_.colour == "white") == (number % 2 == 1);
            // With --colour black, game 1 compares false with true and gives 'Z', and game 2
            // compares false with false and gives 'W'.
            const char ours = white ? 'W' : 'Z';
            Dxp::GameRequest request;
            request.initiatorName = options_.name;
            request.followerColour = ours == 'W' ? 'Z' : 'W';
            request.minutes = options_.minutes;
            request.moves = options_.moves;
            if (options_.fen) {
                // Used untested because Problem() has already read the same text. Every game
                // starts from this position while the colours change, so two games let us play
                // both sides of it.
                const auto start = StartFromFen(*options_.fen);
                request.standardStart = false;
                request.toMove = ColourOf(start->toMove);
                request.board = ProtocolBoard::WriteBoard(start->logic, kLetters);
            }
            if (!Send(request)) return status_;
            const Received answer = Receive(Wait());
            if (answer.what == Got::Closed) {
                Fail("the peer closed the connection instead of answering the game request", false);
                return status_;
            }
            if (answer.what == Got::TimedOut) {
                Fail("no answer to the game request within " + std::to_string(options_.timeout) +
                     " s");
                return status_;
            }
            if (answer.what == Got::Failed) return status_;
            if (answer.what == Got::Request) {
                Fail("a GAMEREQ from the follower: only the initiator asks for games");
                return status_;
            }
            const auto* accept = std::get_if<Dxp::GameAccept>(&answer.message);
            if (accept == nullptr) {
                Unexpected(answer.message, "while waiting for the answer to a game request");
                return status_;
            }
            peerName_ = accept->followerName;
            if (accept->code != Dxp::GameAccept::kAccepted) {
                // The answer's code is the index, so it must stay within 0 to 3, and a code added
                // to GameAccept needs its words here.
                static constexpr const char* kWhy[] = {
                    "", "it does not know this version of the protocol",
                    "it will not play this game", "it plays no games"};
                const std::string why = "the peer '" + checkers::printable(peerName_) +
                                        "' refused the game: " + kWhy[accept->code];
                // A refusal is a proper answer and not a breach, so this path skips Fail: no error
                // chat goes out, the reason stands both in the record and on `err`, and the status
                // 1 is returned directly.
                Say(why);
                err_ << "checkers-cli: dxp: " << why << '\n';
                link_.close();
                return 1;
            }
            // The last argument is true for the final game only and makes our message at its end
            // say that we want no more.
            const After after = Play(request, ours, number, number == options_.games);
            if (after == After::Failed) return status_;
            // The peer can also ask to stop before all the games are played; the session then
            // still ends with status 0.
            if (after == After::Stop) break;
        }
        link_.close();
        Say("session over");
        return 0;
    }

    // ---- the follower ----

    int RunFollower() {
        // Games accepted so far. It decides how silence or a closed connection is taken: before
        // the first game it is a failure, afterwards it is the normal end of a session.
        int played = 0;
        while (true) {
            const Received got = Receive(Wait());
            if (got.what == Got::Failed) return status_;
            if (got.what == Got::Closed) {
                if (played == 0) {
                    Fail("the peer closed the connection without asking for a game", false);
                    return status_;
                }
                link_.close();
                Say("session over");
                return 0;
            }
            if (got.what == Got::TimedOut) {
                if (played == 0) {
                    Fail("no game request within " + std::to_string(options_.timeout) + " s");
                    return status_;
                }
                Say("no further game request within " + std::to_string(options_.timeout) + " s");
                link_.close();
                Say("session over");
                return 0;
            }
            if (got.what == Got::Message) {
                Unexpected(got.message, "while no game is being played");
                return status_;
            }
            const std::optional<Dxp::GameRequest> request = Accept(got);
            if (!request) {
                // Accept gives nothing in two cases that status_ tells apart. After a plain
                // refusal it is still 0 and we wait for another request; after a failed send or
                // one refusal too many it is 1 and the link is closed.
                if (status_ != 0) return status_;
                continue;
            }
            ++played;
            const char ours = request->followerColour;
            // The follower is not told how many games are wanted, so it never asks to stop; it
            // leaves that to the initiator's message at the end of a game.
            const After after = Play(*request, ours, played, false);
            if (after == After::Failed) return status_;
            if (after == After::Stop) {
                link_.close();
                Say("session over");
                return 0;
            }
        }
    }

    // Accepts the game request `got` holds, or refuses it (nothing then).
    std::optional<Dxp::GameRequest> Accept(const Received& got) {
        // No request inside means that Receive could not read it or did not know its version, and
        // has already filled in the reason and the code.
        if (!got.request) {
            Refuse(got.refusalCode, got.refusal);
            return std::nullopt;
        }
        const Dxp::GameRequest& request = *got.request;
        // The board is tested while it can still be refused. Once the game is accepted, Play reads
        // the same text again and uses the result without a test.
        if (!request.standardStart) {
            auto board =
                ProtocolBoard::ReadBoard(kBoardSize, InternationalRules(), request.board, kLetters);
            if (!board) {
                Refuse(Dxp::GameAccept::kNotThisGame,
                       "the start position: " + board.error().message);
                return std::nullopt;
            }
            const std::string why = ProtocolBoard::WhyNoGame(*board, SideOfColour(request.toMove));
            if (!why.empty()) {
                Refuse(Dxp::GameAccept::kNotThisGame, "no game from the start position: " + why);
                return std::nullopt;
            }
        }
        // Set only once the request has passed, so a refused one leaves the name as it was.
        peerName_ = request.initiatorName;
        if (!Send(Dxp::GameAccept{options_.name, Dxp::GameAccept::kAccepted})) return std::nullopt;
        return request;
    }

    // ---- one game ----

    After Play(const Dxp::GameRequest& request, char ourColour, int number, bool lastWanted) {
        // Both roles arrive here with the request as it was sent or received, so both ends build
        // the same start from the same fields. Each pass of the loop then deals with one turn of
        // either side, or with one game request that has to be turned away.
        Game game;
        game.number = number;
        game.us = SideOfColour(ourColour);
        game.moveLimit = request.moves;
        game.minutes = request.minutes;
        if (!request.standardStart) {
            // Checked before the game was asked for or accepted.
            game.logic = *ProtocolBoard::ReadBoard(kBoardSize, InternationalRules(), request.board,
                                                   kLetters);
            game.toMove = SideOfColour(request.toMove);
        }
        // These two lines need the final start position: the first fixes the move numbering, the
        // second counts the start towards the repetition rule.
        game.firstToMove = game.toMove;
        game.note();
        lastWanted_ = lastWanted;
        AnalysisEngine engine;
        Say("game " + std::to_string(number) + ": we play " + ColourName(game.us) + " against '" +
            checkers::printable(peerName_) + "', " +
            (request.minutes == 0 ? std::string("no clock")
                                  : std::to_string(request.minutes) + " minutes") +
            ", " +
            (request.moves == 0 ? std::string("no move limit")
                                : std::to_string(request.moves) + " moves each") +
            ", from " + game.fen());
        // The peer's clock starts here in case it opens the game, and starts again after each of
        // our turns.
        auto theirStart = Clock::now();
        while (true) {
            if (game.toMove == game.us) {
                if (const auto after = CheckNothingPending(); after) return *after;
                // Only the side on move ends a game, so this is asked here and not after our own
                // turn. It also ensures that Think is called with at least one legal turn to find.
                if (const auto after = EndIfOver(game, engine); after) return *after;
                const auto start = Clock::now();
                const Turn turn = Think(game, engine);
                const auto spent = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
                game.ourTime += spent;
                // What came while we thought came before the peer could have seen our turn.
                if (const auto after = CheckNothingPending(); after) return *after;
                // Taken before the turn is played, because SayTurn writes the turn against all the
                // turns that were legal in that position.
                const std::vector<Turn> legal = game.logic.GetLegalMoves(game.toMove);
                const ProtocolBoard::TurnFields fields =
                    ProtocolBoard::FieldsOf(game.numbering(), turn);
                // The time goes out in whole seconds, rounded to the nearest: 1499 ms is sent as 1
                // and 1500 ms as 2.
                Dxp::Move move{static_cast<int>((spent.count() + 500) / 1000), fields.from,
                               fields.to, fields.captured};
                // Sent before it is recorded and played, so the record holds no turn of ours whose
                // sending failed.
                if (!Send(move)) return After::Failed;
                SayTurn(game, turn, legal, "ours");
                game.play(turn);
                theirStart = Clock::now();
                continue;
            }
            // The timeout plus what is left on the peer's clock. With a timeout of 120 s, a 5
            // minute clock and 60 s used, we wait 120 + 240 = 360 s. A clock that has run out adds
            // nothing, but the timeout remains.
            milliseconds wait = Wait();
            if (game.minutes > 0)
                wait += std::max(milliseconds(0),
                                 milliseconds(game.minutes * 60000LL) - game.theirTime);
            const Received got = Receive(wait);
            if (got.what == Got::Failed) return After::Failed;
            if (got.what == Got::Closed)
                return Fail("the peer closed the connection during game " + std::to_string(number),
                            false);
            if (got.what == Got::TimedOut)
                return Fail("no turn from the peer within " + Seconds(wait));
            if (got.what == Got::Request) {
                if (const auto after = RefuseInGame(); after) return *after;
                continue;
            }
            // Charged for whatever ends the peer's thinking, be it a turn or the end of the game.
            game.theirTime += std::chrono::duration_cast<milliseconds>(Clock::now() - theirStart);
            if (const auto* move = std::get_if<Dxp::Move>(&got.message)) {
                // The peer's squares are only used to look up one of our own legal turns, and that
                // entry is what gets played. A message that matches none of them never reaches the
                // board.
                const std::vector<Turn> legal = game.logic.GetLegalMoves(game.toMove);
                const Turn* turn = ProtocolBoard::FindTurn(
                    game.numbering(), {move->from, move->to, move->captured}, legal);
                if (turn == nullptr)
                    return Fail("illegal turn " + Dxp::Encode(*move) + " (" + DescribeMove(*move) +
                                ") for " + ColourName(game.toMove) + " on " + game.fen());
                SayTurn(game, *turn, legal, "theirs");
                game.play(*turn);
                continue;
            }
            if (const auto* end = std::get_if<Dxp::GameEnd>(&got.message)) {
                // Indexed by the reason, 0 to 3, which is given from the view of the side that
                // sends it.
                static constexpr const char* kSays[] = {"gives no reason", "says it loses",
                                                        "says it is a draw", "says it wins"};
                std::string what =
                    ColourName(game.toMove) + " ended the game and " + kSays[end->reason];
                // A side without a turn has lost whatever reason it gives, so the record adds the
                // result our own board shows.
                if (!game.logic.HasLegalMove(game.toMove))
                    what += "; " + ColourName(game.toMove) + " has no turn, " +
                            ColourName(game.us) + " wins";
                Say("game " + std::to_string(number) + " over: " + what + "; final " + game.fen());
                // Either side can end the session. Our answer carries the combined wish, so both
                // ends know whether another game follows.
                const bool stop = end->stop || lastWanted_;
                if (!Send(Dxp::GameEnd{Dxp::GameEnd::kNoReason, stop})) return After::Failed;
                return Finish(stop);
            }
            return Unexpected(got.message, "while waiting for the peer's turn");
        }
    }

    // A game request in the middle of a game is refused; nothing when the game goes on.
    std::optional<After> RefuseInGame() {
        // The role decides: for the initiator a request from the other side is a breach that ends
        // the session, while the follower refuses it and plays on. Those refusals count towards
        // the same limit as the ones between games.
        if (initiator_)
            return Fail("a GAMEREQ from the follower: only the initiator asks for games");
        if (!Refuse(Dxp::GameAccept::kNotThisGame, "a game is already being played"))
            return After::Failed;
        return std::nullopt;
    }

    // Before we think: anything but chat that the peer sent while we are on move is out of
    // turn.
    std::optional<After> CheckNothingPending() {
        while (true) {
            // A wait of zero takes only what has already arrived, and running out of time is the
            // good outcome here. The loop goes on after a refused request, as more may be waiting
            // behind it.
            const Received got = Receive(milliseconds(0));
            if (got.what == Got::TimedOut) return std::nullopt;
            if (got.what == Got::Failed) return After::Failed;
            if (got.what == Got::Closed) return Fail("the peer closed the connection", false);
            if (got.what == Got::Request) {
                if (const auto after = RefuseInGame(); after) return after;
                continue;
            }
            return Unexpected(got.message, "while we are on move");
        }
    }

    // Gives "32-28" for a plain move and "32x21 taking 27" for a capture. It works from the bare
    // squares because it describes turns that match no legal one, which FormatTurn could not be
    // given.
    std::string DescribeMove(const Dxp::Move& move) const {
        std::string text = std::to_string(move.from) + (move.captured.empty() ? "-" : "x") +
                           std::to_string(move.to);
        if (!move.captured.empty()) {
            text += " taking";
            for (const int square : move.captured) text += " " + std::to_string(square);
        }
        return text;
    }

    // Must be called before Game::play, since the move number and the colour are those of the turn
    // about to be played.
    void SayTurn(const Game& game, const Turn& turn, const std::vector<Turn>& legal,
                 const char* whose) {
        Say("move " + std::to_string(game.moveNumber()) + " " + ColourName(game.toMove) + " " +
            MoveNotation::FormatTurn(game.numbering(), turn, legal) + " " + whose);
    }

    // The budget of our next turn.
    AnalysisLimits Limits(const Game& game) const {
        AnalysisLimits limits;
        limits.maxDepth = options_.depth > 0 ? options_.depth : kDeepest;
        int ms = kUnclockedMoveMs;
        if (game.minutes > 0) {
            const long long left = game.minutes * 60000LL - game.ourTime.count();
            // Turns we have already played, valid while we are on move. If we opened and 4 turns
            // have been played, (4 + 1) / 2 = 2; if the peer opened and 5 have been played, 5 / 2
            // = 2.
            const int made = (game.plies + (game.firstToMove == game.us ? 1 : 0)) / 2;
            // Never below 1, because it is a divisor and the judgement at the move limit comes
            // here with no moves left. For the first turn of a 5 minute game of 75 moves, the
            // share is 300000 * 4 / 5 / 75 = 3200 ms. An overdrawn clock gives a negative share,
            // which is raised to 10 ms.
            const int toGo = game.moveLimit > 0 ? std::max(1, game.moveLimit - made) : 30;
            // A fifth of the clock stays in hand for the moves the estimate misses.
            ms = static_cast<int>(std::clamp(left * 4 / 5 / toGo, 10LL, 600000LL));
        }
        // A zero lifts the time limit even when the game has a clock and leaves the depth to bound
        // the search, which is why Problem() refuses it without --depth.
        if (options_.ms) ms = *options_.ms == 0 ? 0 : std::min(ms, *options_.ms);
        limits.timeMs = ms;
        return limits;
    }

    // Plays the first turn in the engine's list, so that list must not be empty; EndIfOver has to
    // rule out a position without turns beforehand.
    Turn Think(const Game& game, AnalysisEngine& engine) const {
        const auto result = engine.analyse(game.logic, game.toMove, Limits(game));
        return result.turns.front().turn;
    }

    // Ends the game when we are on move and it is over; nothing while it goes on.
    std::optional<After> EndIfOver(const Game& game, AnalysisEngine& engine) {
        // The order of the tests matters. Having no turn comes first, so a lost position is not
        // called a draw because it is also a repetition. The move limit comes last, as it is the
        // only test that needs a search.
        const std::string ours = ColourName(game.us);
        const std::string theirs = ColourName(Opponent(game.us));
        if (!game.logic.HasLegalMove(game.us))
            return EndGame(game, Dxp::GameEnd::kILose, ours + " has no turn, " + theirs + " wins");
        // The position on the board was noted when it arose, so its count includes this time.
        // Asking count() first keeps at() from throwing on a key that is not there.
        if (game.seen.count(game.key()) > 0 && game.seen.at(game.key()) >= kRepetitionsForDraw)
            return EndGame(game, Dxp::GameEnd::kDraw, "the same position a third time, a draw");
        if (game.kingOnlyPlies >= kKingOnlyPliesForDraw)
            return EndGame(game, Dxp::GameEnd::kDraw,
                           "25 moves each of kings only without a capture, a draw");
        // The limit is for each player: with 75 moves, the first of us to be on move after 150
        // turns ends the game.
        if (game.moveLimit > 0 && game.plies >= 2 * game.moveLimit) {
            // Searches once more with the budget of an ordinary turn and uses only the score. The
            // search is made for our side, so 300 or more is claimed as our win, -300 or less as
            // our loss, and anything between as a draw.
            const auto result = engine.analyse(game.logic, game.us, Limits(game));
            const int score = result.turns.front().score;
            const int reason = score >= kClearLead    ? Dxp::GameEnd::kIWin
                               : score <= -kClearLead ? Dxp::GameEnd::kILose
                                                      : Dxp::GameEnd::kDraw;
            const std::string verdict = reason == Dxp::GameEnd::kIWin    ? "a win for " + ours
                                        : reason == Dxp::GameEnd::kILose ? "a win for " + theirs
                                                                         : std::string("a draw");
            return EndGame(game, reason,
                           "the limit of " + std::to_string(game.moveLimit) +
                               " moves each reached; we judge " + verdict + " (score " +
                               AnalyseCommand::FormatScore(score) + " for " + ours + ")");
        }
        return std::nullopt;
    }

    // Announces the end and then waits for the peer to confirm it with an end message of its own.
    // `reason` is from our view. Until that answer comes no new game may start, or it would be
    // taken for part of the next one.
    After EndGame(const Game& game, int reason, const std::string& what) {
        Say("game " + std::to_string(game.number) + " over: " + what + "; final " + game.fen());
        const bool stop = lastWanted_;
        if (!Send(Dxp::GameEnd{reason, stop})) return After::Failed;
        while (true) {
            const Received got = Receive(Wait());
            if (got.what == Got::Failed) return After::Failed;
            if (got.what == Got::Closed) {
                // A peer that leaves instead of answering a last game's end leaves nothing
                // undone.
                if (stop) return Finish(true);
                // This applies to the follower after every game, since it never sets `stop`
                // itself: an initiator that leaves without answering makes our session fail.
                return Fail("the peer closed the connection instead of answering the game's end",
                            false);
            }
            if (got.what == Got::TimedOut)
                return Fail("no answer to the game's end within " +
                            std::to_string(options_.timeout) + " s");
            if (got.what == Got::Request) {
                if (const auto after = RefuseInGame(); after) return *after;
                continue;
            }
            if (const auto* end = std::get_if<Dxp::GameEnd>(&got.message)) {
                // An odd reason is only noted in the record; it neither changes the result we
                // announced nor breaks the connection.
                if (end->reason != Dxp::GameEnd::kNoReason)
                    Say("(the peer answered the game's end with reason " +
                        std::to_string(end->reason) + " instead of 0)");
                return Finish(stop || end->stop);
            }
            return Unexpected(got.message, "while waiting for the answer to the game's end");
        }
    }

    After Finish(bool stop) {
        if (stop) Say("no more games");
        return stop ? After::Stop : After::NextGame;
    }

    const DxpOptions& options_;
    DxpLink& link_;
    bool initiator_;
    std::ostream& out_;
    std::ostream& err_;
    // Used in the record only; it is replaced with each game that is agreed.
    std::string peerName_;
    // A copy of Play's argument, so that EndGame can tell whether to ask for the session to stop.
    bool lastWanted_ = false;
    int refused_ = 0;
    int shown_ = 0;
    // The exit status: 0 until Fail sets it to 1, after which it stays.
    int status_ = 0;
};

// An option that takes one of two words.
CLI::Validator OneOf(std::string first, std::string second) {
    // CLI11 takes an empty string as a pass and anything else as the error to show. Both words are
    // captured by value, because the validator is used long after this function has returned. The
    // comparison is exact, so "White" is not "white".
    return CLI::Validator(
        [first, second](std::string& text) -> std::string {
            if (text == first || text == second) return {};
            return "expects " + first + " or " + second + ", got '" + text + "'";
        },
        first + "|" + second);
}

}  // namespace

// Ties each option to a member of this object, so the object must stay where it is until the
// command line has been parsed. The subcommand is kept too, because Problem() asks it which
// options were given.
void DxpOptions::AddTo(CLI::App& app) {
    command = app.add_subcommand(
        "dxp",
        "Play 10 x 10 international draughts against another program over TCP, by the "
        "draughts exchange protocol (DXP), with the analysis engine. Listens on 127.0.0.1 "
        "unless --bind names another address. Standard output records each game: its start, "
        "every turn ('move 1 white 32-28 ours') and its end with the final position. White, "
        "which opens from the start, is our Black side (the red pieces)");
    command
        ->add_option("--listen", listenPort,
                     "Wait for the peer to connect on this TCP port, 0 to 65535 (0: a free "
                     "port, said on the first line of the output; the protocol's usual "
                     "port is 27531). One connection is served, then the program exits")
        ->transform(WholeNumberIn(0, 65535, "from 0 to 65535"));
    command->add_option("--bind", bind,
                        "With --listen: the numeric address to listen on (default 127.0.0.1, "
                        "this machine only; 0.0.0.0 or :: lets other machines connect)");
    command->add_option("--connect", connect,
                        "Connect to the peer at HOST:PORT ([::1]:PORT for "
                        "IPv6)");
    command
        ->add_option("--role", role,
                     "initiator (asks for the games) or follower (accepts them); default: the "
                     "side that connects initiates")
        ->check(OneOf("initiator", "follower"));
    command->add_option("--name", name,
                        "Our name in the protocol, 1 to 32 printable ASCII characters (default "
                        "checkers-cli)");
    command
        ->add_option("--colour", colour,
                     "Initiator: the colour we play in the first game, white or black (default "
                     "white); the colours change from game to game")
        ->check(OneOf("white", "black"));
    command
        ->add_option("--minutes", minutes,
                     "Initiator: thinking time of each player for a whole game in minutes, 0 to "
                     "999 (default 5; 0 for no clock)")
        ->transform(WholeNumberIn(0, 999, "from 0 to 999"));
    command
        ->add_option("--moves", moves,
                     "Initiator: moves of each player after which the side on move ends the "
                     "game with its judgement, 0 to 999 (default 75; 0 for no limit)")
        ->transform(WholeNumberIn(0, 999, "from 0 to 999"));
    command
        ->add_option("--games", games,
                     "Initiator: games to play on the connection, 1 to 1000 (default 1)")
        ->transform(WholeNumberIn(1, 1000, "from 1 to 1000"));
    command->add_option("--fen", fen,
                        "Initiator: the start position as in game files, the colour to move "
                        "first, then each colour's squares (\"B:W31,32,K46:B1,2\"); default the "
                        "standard start, white to move");
    command
        ->add_option("--ms", ms,
                     "Our thinking time a turn at most, in milliseconds, 0 to 600000 (default: "
                     "from the game's clock, or 1000 without one; 0 for no time limit, with "
                     "--depth)")
        ->transform(WholeNumberIn(0, 600000, "from 0 to 600000"));
    command
        ->add_option("--depth", depth,
                     "Our deepest search in turns, 1 to " + std::to_string(kDeepest) +
                         " (default: as deep as the time allows)")
        ->transform(WholeNumberIn(1, kDeepest, "from 1 to " + std::to_string(kDeepest)));
    command
        ->add_option("--timeout", timeout,
                     "Seconds to wait for the peer at most, 1 to 86400 (default 120); a turn "
                     "of the peer's may take what its clock has left on top")
        ->transform(WholeNumberIn(1, 86400, "from 1 to 86400"));
}

// Checks what no single option can see by itself and gives an empty text when all is well. Run and
// RunInitiator read --connect and --fen again without testing the outcome, so they depend on this
// having passed.
std::string DxpOptions::Problem() const {
    // The two are equal when both are given or neither is, and both cases are refused.
    if (listenPort.has_value() == connect.has_value())
        return "dxp: give either --listen PORT or --connect HOST:PORT";
    if (bind && !listenPort) return "dxp: --bind goes with --listen";
    if (bind) {
        // Large enough for either kind of address. Only the success of the parse matters; the
        // bytes are not used.
        in6_addr address{};
        if (::inet_pton(AF_INET, bind->c_str(), &address) != 1 &&
            ::inet_pton(AF_INET6, bind->c_str(), &address) != 1)
            return "dxp: --bind: '" + *bind +
                   "' is not a numeric IPv4 or IPv6 address (127.0.0.1, ::1, 0.0.0.0)";
    }
    if (connect) {
        if (auto target = ParseHostPort(*connect); !target) return "dxp: " + target.error().message;
    }
    if (ms && *ms == 0 && depth == 0) return "dxp: --ms 0 (no time limit) needs --depth";
    // The test for an empty name comes first, since front() needs a character. Bytes above 0x7e
    // are refused whether char is signed or not: as negative values they fall below 0x20.
    if (name.empty() || name.size() > Dxp::kNameWidth || name.front() == ' ' ||
        std::ranges::any_of(name, [](char c) { return c < 0x20 || c > 0x7e; }))
        return "dxp: --name must be 1 to 32 printable ASCII characters, not starting with a blank";
    // Run works out the role by the same rule, and the two must stay in step, or these checks
    // would be for the wrong role.
    const bool initiator = role ? *role == "initiator" : connect.has_value();
    if (!initiator) {
        // Asks whether the option was typed, not what it holds, so the defaults pass while
        // "--games 1" from a follower is refused.
        for (const char* option : {"--colour", "--minutes", "--moves", "--games", "--fen"})
            if (command->count(option) > 0)
                return std::string("dxp: ") + option +
                       " is the initiator's choice; the follower plays the games it is asked "
                       "for";
    }
    // Only the initiator gets here with a position; a follower that gave --fen has been turned
    // away above.
    if (fen) {
        if (auto start = StartFromFen(*fen); !start) return "dxp: " + start.error().message;
    }
    return {};
}

namespace DxpCommand {

int Run(const DxpOptions& options, std::ostream& out, std::ostream& err) {
    // A peer that goes away is told by the failed send, not by a signal that ends us.
    std::signal(SIGPIPE, SIG_IGN);
    const milliseconds wait(options.timeout * 1000LL);
    int fd = -1;
    if (options.listenPort) {
        auto listener = DxpListener::Open(options.bind.value_or("127.0.0.1"), *options.listenPort);
        if (!listener) {
            err << "checkers-cli: dxp: " << checkers::printable(listener.error().message) << '\n';
            return 1;
        }
        // Said and flushed before the wait begins: with port 0 this line is the only place where
        // the user learns which port to give the peer.
        out << "listening on " << listener->where() << '\n';
        out.flush();
        // The wait for a connection has the same limit as the wait for a message.
        auto accepted = listener->AcceptOne(wait);
        if (!accepted) {
            err << "checkers-cli: dxp: " << checkers::printable(accepted.error().message) << '\n';
            return 1;
        }
        fd = *accepted;
    } else {
        // Taken without a test because Problem() has parsed the same text.
        const HostPort target = *ParseHostPort(*options.connect);
        auto connected = ConnectTo(target.host, target.port, wait);
        if (!connected) {
            err << "checkers-cli: dxp: " << checkers::printable(connected.error().message) << '\n';
            return 1;
        }
        fd = *connected;
    }
    DxpLink link(fd);
    const bool initiator =
        options.role ? *options.role == "initiator" : options.connect.has_value();
    out << "connected to " << link.peer() << " as the " << (initiator ? "initiator" : "follower")
        << '\n';
    out.flush();
    return Session(options, link, initiator, out, err).Run();
}

}  // namespace DxpCommand

}  // namespace CheckersCli
