// checkers-cli dxp: whole games between two of our engines over a loopback connection, and
// the test as the peer, sending messages split, joined, malformed and out of turn.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliProcess.h"
#include "cli/DxpPeer.h"
#include "support/RunningProgram.h"

using CliTest::DxpPeer;
using CliTest::Lines;
using CliTest::RunCli;
using TestSupport::RunningProgram;
using namespace std::chrono_literals;

namespace {

// The name our program sends when --name is not given. It appears in acceptances and in the peer's
// record.
const std::string kOurName = "checkers-cli";

// A name field has exactly 32 characters: a shorter name is filled with blanks and a longer one is
// cut.
std::string Padded(const std::string& name) {
    std::string text = name;
    text.resize(32, ' ');
    return text;
}

// A game request of the test's: the follower plays `followerColour`.
std::string Request(char followerColour = 'Z', const std::string& tail = "005075A") {
    // The parts are R, version 01, the 32-character name, the colour and the tail, 43 characters
    // in all. The default tail reads as 005 minutes, 075 moves and A for the standard start. A
    // tail with B goes on with the side to move and 50 board letters.
    return "R01" + Padded("test peer") + followerColour + tail;
}

std::string Accepted(int code = 0) {
    // Code 0 accepts, 1 refuses the version and 2 refuses for another reason. The sum gives one
    // digit, so the code must lie between 0 and 9.
    return "A" + Padded(kOurName) + static_cast<char>('0' + code);
}

// A 50-square board with the given letters on the given squares, the rest empty.
std::string Board(const std::vector<std::pair<int, char>>& pieces) {
    // Squares are numbered from 1, so square 20 is stored at index 19. Numbers outside 1 to 50
    // must not be passed.
    std::string board(50, 'e');
    for (const auto& [square, letter] : pieces)
        board[static_cast<std::size_t>(square - 1)] = letter;
    return board;
}

// A follower started on a free loopback port; `port` is where it listens.
struct Follower {
    // Held by pointer because the program can start only after the constructor has put its
    // arguments together.
    std::unique_ptr<RunningProgram> program;
    // Stays 0 if the program did not report a port, which is what the tests check before
    // connecting.
    int port = 0;
    // Filled by Finish, so it is empty while the session runs. The "listening on" line is not in
    // it, since the constructor has already read that.
    std::vector<std::string> lines;

    // Port 0 lets the system choose a free port, so tests can run side by side. Waiting for the
    // "listening on" line gives the real number and also ensures that the program accepts
    // connections before a test tries one.
    explicit Follower(std::vector<std::string> extra) {
        std::vector<std::string> args = {"dxp", "--listen", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        program = std::make_unique<RunningProgram>(CHECKERS_CLI_PATH, args);
        const auto first = program->readLine(10s);
        const std::string prefix = "listening on 127.0.0.1:";
        if (first && first->starts_with(prefix)) port = std::stoi(first->substr(prefix.size()));
    }
    // Every line of the record, once the program has ended.
    int Finish() {
        while (auto line = program->readLine(30s)) lines.push_back(*line);
        // The exit status is taken only after the output has been read, so the record is complete
        // when a test looks at it.
        return program->wait(30s);
    }
};

// Looks for the text anywhere within a line, so a test can give just the part it cares about.
bool Has(const std::vector<std::string>& lines, const std::string& wanted) {
    for (const std::string& line : lines)
        if (line.find(wanted) != std::string::npos) return true;
    return false;
}

// The turns of a record, each without its last word (ours or theirs).
std::vector<std::string> Turns(const std::vector<std::string>& lines) {
    // One side writes "move 1 white 32-28 ours" and the other "move 1 white 32-28 theirs". Cutting
    // at the last blank leaves "move 1 white 32-28" in both, so the two records can be compared
    // directly.
    std::vector<std::string> turns;
    for (const std::string& line : lines)
        if (line.starts_with("move ")) turns.push_back(line.substr(0, line.rfind(' ')));
    return turns;
}

// The final positions the record's games ended in.
std::vector<std::string> Finals(const std::vector<std::string>& lines) {
    // The two sides word the end of a game differently, so only the position after "; final " is
    // kept. The 8 is the length of that marker.
    std::vector<std::string> finals;
    for (const std::string& line : lines)
        if (line.starts_with("game ") && line.find(" over: ") != std::string::npos)
            finals.push_back(line.substr(line.rfind("; final ") + 8));
    return finals;
}

// Depths without a time limit make the game repeatable, and depth 5 against depth 1 makes the
// winner predictable. The follower runs in the background while RunCli waits for the initiator to
// end.
TEST(CliDxp, TwoOfOurEnginesPlayAWholeGameToItsEnd) {
    Follower follower({"--ms", "0", "--depth", "1"});
    ASSERT_NE(follower.port, 0) << follower.program->errText();
    const auto initiator = RunCli({"dxp", "--connect", "127.0.0.1:" + std::to_string(follower.port),
                                   "--ms", "0", "--depth", "5", "--moves", "0"},
                                  60s);
    // The initiator has ended by now, so the follower should end by itself. Its record is complete
    // only after Finish.
    ASSERT_EQ(follower.Finish(), 0) << follower.program->errText();
    ASSERT_EQ(initiator.status, 0) << initiator.err;
    EXPECT_EQ(initiator.err, "");
    std::vector<std::string> lines = Lines(initiator.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(),
              "connected to 127.0.0.1:" + std::to_string(follower.port) + " as the initiator");
    // --moves 0 is shown as "no move limit". The start is written as a FEN: W to move, White's men
    // on 31 to 50 and Black's on 1 to 20.
    const std::string start =
        "5 minutes, no move limit, from W:W31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,"
        "48,49,50:B1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20";
    // The same game is announced from both ends, with the colours mirrored: the initiator has
    // white and the follower black.
    EXPECT_TRUE(Has(lines, "game 1: we play white against 'checkers-cli', " + start));
    EXPECT_TRUE(Has(follower.lines, "game 1: we play black against 'checkers-cli', " + start));

    // Both kept the same game, turn for turn, white first, each side's turns its own.
    const std::vector<std::string> turns = Turns(lines);
    EXPECT_EQ(turns, Turns(follower.lines));
    // Two empty lists would also be equal, so a minimum length shows that a real game was played.
    ASSERT_GT(turns.size(), 20u);
    EXPECT_TRUE(turns.front().starts_with("move 1 white ")) << turns.front();
    // "move 1 white " is 13 characters long, so substr(13) leaves the bare turn, for example
    // "32-28". It must be marked as ours in one record and theirs in the other.
    EXPECT_TRUE(Has(lines, "move 1 white " + turns.front().substr(13) + " ours"));
    EXPECT_TRUE(Has(follower.lines, "move 1 white " + turns.front().substr(13) + " theirs"));

    // The deeper search wins: black, on move without a turn, says it loses; white answers.
    EXPECT_TRUE(Has(follower.lines, "over: black has no turn, white wins; final "));
    // The loser finds out first and sends the end of the game, so the winner's record names both
    // the message and the reason it worked out for itself.
    EXPECT_TRUE(Has(lines,
                    "over: black ended the game and says it loses; black has no turn, "
                    "white wins; final "));
    EXPECT_EQ(Finals(lines), Finals(follower.lines));
    // Guards the comparison above, which two empty lists would pass.
    EXPECT_EQ(Finals(lines).size(), 1u);
    for (const std::vector<std::string>* record : {&lines, &follower.lines}) {
        EXPECT_TRUE(Has(*record, "no more games"));
        EXPECT_EQ(record->back(), "session over");
    }
}

// Covers what a single game cannot: the colours change after a game, the side to move comes from
// the FEN, and the session ends after the number of games asked for.
TEST(CliDxp, GamesInARowFromAPositionWithBlackToMoveChangeColours) {
    Follower follower({"--ms", "0", "--depth", "3"});
    ASSERT_NE(follower.port, 0) << follower.program->errText();
    // The leading B puts Black on move, so the initiator, who has white in game 1, waits for the
    // follower's first turn.
    const std::string fen = "B:W31,32,33,36,37:B16,17";
    const auto initiator = RunCli({"dxp", "--connect", "127.0.0.1:" + std::to_string(follower.port),
                                   "--ms", "0", "--depth", "3", "--games", "2", "--fen", fen},
                                  60s);
    ASSERT_EQ(follower.Finish(), 0) << follower.program->errText();
    ASSERT_EQ(initiator.status, 0) << initiator.err;
    std::vector<std::string> lines = Lines(initiator.out);
    // Without --moves the limit is 75 moves each, where the test above turned it off with 0.
    EXPECT_TRUE(Has(lines,
                    "game 1: we play white against 'checkers-cli', 5 minutes, 75 moves "
                    "each, from " +
                        fen));
    EXPECT_TRUE(Has(lines,
                    "game 2: we play black against 'checkers-cli', 5 minutes, 75 moves "
                    "each, from " +
                        fen));
    EXPECT_TRUE(Has(follower.lines, "game 1: we play black"));
    EXPECT_TRUE(Has(follower.lines, "game 2: we play white"));
    // Black opens both games; the same engines play the same game twice.
    const std::vector<std::string> turns = Turns(lines);
    EXPECT_EQ(turns, Turns(follower.lines));
    // turns[1] is read below, so at least two turns are needed.
    ASSERT_GE(turns.size(), 2u);
    EXPECT_TRUE(turns.front().starts_with("move 1 black ")) << turns.front();
    EXPECT_TRUE(turns[1].starts_with("move 2 white ")) << turns[1];
    // One final position for each game, in the same order on both sides.
    EXPECT_EQ(Finals(lines).size(), 2u);
    EXPECT_EQ(Finals(lines), Finals(follower.lines));
    // The second game's end carries the stop: both sides close, neither waits for a third.
    for (const std::vector<std::string>* record : {&lines, &follower.lines}) {
        EXPECT_TRUE(Has(*record, "no more games"));
        EXPECT_EQ(record->back(), "session over");
    }
}

// TCP delivers a stream of bytes without message borders, so the follower has to find the messages
// by their closing NUL, however the bytes arrive.
TEST(CliDxp, MessagesSplitByteByByteOrJoinedInOneSendReadTheSame) {
    Follower follower({"--ms", "0", "--depth", "1"});
    ASSERT_NE(follower.port, 0);
    DxpPeer peer(follower.port);
    ASSERT_TRUE(peer.connected());
    // The follower plays black; the test, white, moves first.
    for (const char c : Request('Z') + '\0') {
        ASSERT_TRUE(peer.sendRaw(std::string(1, c)));
        std::this_thread::sleep_for(1ms);
    }
    // A single acceptance shows that the 44 bytes were read as one request.
    EXPECT_EQ(peer.receive(10s), Accepted());
    // Two chats and a turn in one send.
    ASSERT_TRUE(peer.sendRaw(std::string("Chello\0Cand again\0M0000322800\0", 30)));
    const auto reply = peer.receive(10s);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->front(), 'M') << *reply;
    // A turn without capture is M, four digits of time, two each for the from and to squares and
    // two for the number captured, 11 in all. Each captured square would add two more.
    EXPECT_EQ(reply->size(), 11u) << *reply;  // no capture is possible yet
    // White gives up and wants no more games: the answer is reason 0 with the stop.
    ASSERT_TRUE(peer.send("E11"));
    EXPECT_EQ(peer.receive(10s), "E01");
    // Receiving nothing could also mean that the wait ran out, so closed() is checked as well.
    EXPECT_EQ(peer.receive(10s), std::nullopt);
    EXPECT_TRUE(peer.closed());
    peer.close();
    ASSERT_EQ(follower.Finish(), 0) << follower.program->errText();
    const auto& lines = follower.lines;
    EXPECT_TRUE(Has(lines, "game 1: we play black against 'test peer', 5 minutes, 75 moves each"));
    EXPECT_TRUE(Has(lines, "chat from the peer: hello"));
    EXPECT_TRUE(Has(lines, "chat from the peer: and again"));
    // "M0000322800" is time 0000, from 32, to 28, 00 captured, which the record writes as 32-28.
    EXPECT_TRUE(Has(lines, "move 1 white 32-28 theirs"));
    EXPECT_TRUE(Has(lines, "game 1 over: white ended the game and says it loses; final "));
    EXPECT_EQ(lines.back(), "session over");
}

// Each bad message must have the same outcome: an error chat giving the reason, a closed
// connection, exit status 1 and one line on the error stream with the same reason.
TEST(CliDxp, MalformedOrUnexpectedMessagesGetAnErrorAndACleanClose) {
    struct Case {
        const char* what;
        // A game is running (the follower black, waiting for white's turn) when it comes.
        bool inGame;
        // Sent exactly as written, so each entry carries its own closing NUL, or leaves it out on
        // purpose.
        std::string bytes;
        // Only a part of the text, looked for both in the chat and on the error stream.
        std::string reason;
    };
    // Built by count, since a literal "\0" would convert to an empty string and add nothing.
    const std::string nul(1, '\0');
    // The faults go from the frame to the fields and then to the state of the game. The 200
    // letters have no NUL, so the 127-character limit has to stop the reading. For 21 captured
    // squares the message needs 42 digits. In "M00003212022727" the last six digits are count 02
    // and square 27 twice, so the count is right and only the repeat is wrong.
    const Case cases[] = {
        {"unknown header", false, "X123" + nul, "unknown message type 'X'"},
        {"empty message", false, nul, "an empty message"},
        {"lowercase header", true, "m0000322800" + nul, "unknown message type 'm'"},
        {"frame too long", false, std::string(200, 'C'),
         "more than 127 characters without the NUL"},
        {"byte outside ASCII", true, "C\xff" + nul, "outside ASCII 1-127"},
        {"chat without text", false, "C" + nul, "a CHAT without text"},
        {"short move", true, "M00003228" + nul, "MOVE of 9 characters"},
        {"move with a letter", true, "M00a0322800" + nul, "the time is not four digits"},
        {"square 51", true, "M0000512800" + nul, "no square 51"},
        {"square 00", true, "M0000002800" + nul, "no square 0"},
        {"too many captured", true, "M0000322821" + std::string(42, '1') + nul,
         "21 captured, at most 20"},
        {"captured twice", true, "M00003212022727" + nul, "captured square 27 is given twice"},
        {"illegal turn", true, "M0000322300" + nul, "illegal turn M0000322300 (32-23)"},
        {"capture that takes nothing there", true,
         "M0000322301"
         "27" +
             nul,
         "illegal turn M000032230127 (32x23 taking 27)"},
        {"move before a game", false, "M0000322800" + nul, "unexpected MOVE while no game"},
        {"game end before a game", false, "E00" + nul, "unexpected GAMEEND while no game"},
        {"accept with no request", false, Accepted() + nul, "unexpected GAMEACC"},
        {"take-back answer with no request", true, "K0" + nul, "unexpected BACKACC"},
        {"short game end", true, "E1" + nul, "GAMEEND of 2 characters"},
        {"bad reason", true, "E50" + nul, "GAMEEND: the reason is '5'"},
        {"bad stop code", true, "E12" + nul, "GAMEEND: the stop code is '2'"},
        {"bad take-back request", true, "B0a1W" + nul, "BACKREQ: the move number"},
        {"short accept", false, "A12" + nul, "GAMEACC of 3 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An error ends the session, so each case needs a follower of its own.
        Follower follower({"--ms", "0", "--depth", "1", "--timeout", "10"});
        ASSERT_NE(follower.port, 0);
        DxpPeer peer(follower.port);
        ASSERT_TRUE(peer.connected());
        // The request and its acceptance bring the follower into a game in which white, the test,
        // is on move. Without them a turn would be refused for having no game, and the intended
        // fault would not be reached.
        if (c.inGame) {
            ASSERT_TRUE(peer.send(Request('Z')));
            ASSERT_EQ(peer.receive(10s), Accepted());
        }
        ASSERT_TRUE(peer.sendRaw(c.bytes));
        const auto chat = peer.receive(10s);
        // The chat is dereferenced below, so a missing answer must stop the test here.
        ASSERT_TRUE(chat.has_value());
        EXPECT_TRUE(chat->starts_with("Cerror: ")) << *chat;
        EXPECT_NE(chat->find(c.reason), std::string::npos) << *chat;
        EXPECT_EQ(peer.receive(10s), std::nullopt);
        EXPECT_TRUE(peer.closed());
        peer.close();
        // A fault by the peer gives status 1, not the 2 used for mistakes on the command line.
        EXPECT_EQ(follower.Finish(), 1);
        const std::vector<std::string> err = Lines(follower.program->errText());
        // Exactly one line: the fault must not be reported a second time when the connection
        // closes.
        ASSERT_EQ(err.size(), 1u);
        EXPECT_TRUE(err.front().starts_with("checkers-cli: dxp: ")) << err.front();
        EXPECT_NE(err.front().find(c.reason), std::string::npos) << err.front();
    }
}

TEST(CliDxp, APeerThatStallsOrLeavesMidMessageEndsTheSessionCleanly) {
    {
        SCOPED_TRACE("silent peer");
        // A timeout of one second keeps the test short. The peer connects and sends nothing, so
        // the wait for a game request runs out.
        Follower follower({"--timeout", "1"});
        DxpPeer peer(follower.port);
        ASSERT_TRUE(peer.connected());
        const auto chat = peer.receive(10s);
        EXPECT_EQ(chat, "Cerror: no game request within 1 s");
        EXPECT_EQ(peer.receive(10s), std::nullopt);
        peer.close();
        EXPECT_EQ(follower.Finish(), 1);
        EXPECT_EQ(follower.program->errText(), "checkers-cli: dxp: no game request within 1 s\n");
    }
    {
        SCOPED_TRACE("a turn while the follower is on move");
        // With colour W the follower has the first turn, and 300 ms of thinking leaves time for
        // the test's message to arrive while it is still on move.
        Follower follower({"--ms", "300"});
        DxpPeer peer(follower.port);
        ASSERT_TRUE(peer.send(Request('W')));
        ASSERT_EQ(peer.receive(10s), Accepted());
        // The message is well formed, so it is refused only because it comes out of turn.
        ASSERT_TRUE(peer.send("M0000192300"));
        EXPECT_EQ(peer.receive(10s), "Cerror: unexpected MOVE while we are on move");
        EXPECT_EQ(peer.receive(10s), std::nullopt);
        peer.close();
        EXPECT_EQ(follower.Finish(), 1);
    }
    {
        SCOPED_TRACE("half a message, then gone");
        Follower follower({"--ms", "0", "--depth", "1"});
        DxpPeer peer(follower.port);
        ASSERT_TRUE(peer.send(Request('Z')));
        ASSERT_EQ(peer.receive(10s), Accepted());
        // Three characters without a NUL, and then the connection closes. The error must say that
        // a message was cut off, which is not the same as a peer leaving between messages.
        ASSERT_TRUE(peer.sendRaw("M00"));
        peer.close();
        EXPECT_EQ(follower.Finish(), 1);
        EXPECT_EQ(follower.program->errText(),
                  "checkers-cli: dxp: the peer closed the connection in the middle of a "
                  "message\n");
    }
}

// A refused request does not end the session, unlike a malformed message. One follower therefore
// serves the whole table and a real game after it, which shows that no refusal leaves anything
// behind.
TEST(CliDxp, GameRequestsWeWillNotPlayAreRefusedAndTheConnectionStaysOpen) {
    struct Case {
        const char* what;
        std::string request;
        int code;
        std::string reason;
    };
    // Code 1 is for the version, 2 for the rest. Tails of 6 and 8 characters in place of 7 give
    // the lengths 42 and 44. On the last board White's man on 6 has square 1 as its only forward
    // neighbour, a Black man stands there, and the board ends behind it, so White can neither step
    // nor jump.
    const Case cases[] = {
        {"another version", "R02" + Padded("test peer") + "Z005075A", 1, "version '02'"},
        {"a character short", Request('Z', "005075"), 2, "GAMEREQ of 42 characters"},
        {"a character long", Request('Z', "005075AW"), 2, "GAMEREQ of 44 characters"},
        {"colour X", Request('X'), 2, "the follower's colour is 'X'"},
        {"a real number of minutes", Request('Z', "1.5075A"), 2, "thinking time '1.5'"},
        {"start C", Request('Z', "005075C"), 2, "the start is 'C'"},
        {"a board letter q", Request('Z', "005075BW" + Board({{1, 'q'}})), 2, "square 1 holds 'q'"},
        {"a man on its crowning row", Request('Z', "005075BW" + Board({{1, 'w'}, {20, 'z'}})), 2,
         "a man on square 1, where it would have been crowned"},
        {"the other side has nothing", Request('Z', "005075BW" + Board({{33, 'w'}})), 2,
         "the side not to move has no piece"},
        {"the side to move is shut in", Request('Z', "005075BW" + Board({{6, 'w'}, {1, 'z'}})), 2,
         "the side to move has no legal turn"},
    };
    Follower follower({"--ms", "0", "--depth", "1"});
    ASSERT_NE(follower.port, 0);
    DxpPeer peer(follower.port);
    ASSERT_TRUE(peer.connected());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(peer.send(c.request));
        // The explanation comes first and the refusal code second, so the two must be read in this
        // order.
        const auto chat = peer.receive(10s);
        ASSERT_TRUE(chat.has_value());
        EXPECT_TRUE(chat->starts_with("Cerror: ")) << *chat;
        EXPECT_NE(chat->find(c.reason), std::string::npos) << *chat;
        // Reading the code also empties the connection before the next case, whose first answer
        // must be its own chat.
        EXPECT_EQ(peer.receive(10s), Accepted(c.code));
    }
    // The connection is still good for a game; a request in the middle of it is refused and
    // the game goes on.
    ASSERT_TRUE(peer.send(Request('Z')));
    ASSERT_EQ(peer.receive(10s), Accepted());
    // The same request that was just accepted is now refused, because of the running game and not
    // because of its content.
    ASSERT_TRUE(peer.send(Request('Z')));
    EXPECT_EQ(peer.receive(10s), "Cerror: a game is already being played");
    EXPECT_EQ(peer.receive(10s), Accepted(2));
    // The game must still be where it was: white's first turn is taken and black answers it.
    ASSERT_TRUE(peer.send("M0000322800"));
    const auto reply = peer.receive(10s);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->front(), 'M');
    // Reason 0 with stop code 1 ends the session after this game, and the follower answers with
    // the same message.
    ASSERT_TRUE(peer.send("E01"));
    EXPECT_EQ(peer.receive(10s), "E01");
    peer.close();
    EXPECT_EQ(follower.Finish(), 0) << follower.program->errText();
    // Refusals are told to the peer only. The session itself went well, so the error stream stays
    // empty and the status is 0.
    EXPECT_EQ(follower.program->errText(), "");
    EXPECT_EQ(follower.lines.back(), "session over");
}

TEST(CliDxp, CommandLineMistakesAreRefusedBeforeAnyConnection) {
    struct Case {
        std::vector<std::string> args;
        // 2 for a mistake on the command line, 1 for the last case, where the arguments are right
        // but the connection fails.
        int status;
        std::string err;
    };
    // Some values are just over a limit, such as a name of 33 characters against 32. In "W:W33:B"
    // Black has no piece, so the FEN can be read but gives no game to play.
    const Case cases[] = {
        {{"dxp"}, 2, "checkers-cli: dxp: give either --listen PORT or --connect HOST:PORT\n"},
        {{"dxp", "--listen", "0", "--connect", "127.0.0.1:1"},
         2,
         "checkers-cli: dxp: give either --listen PORT or --connect HOST:PORT\n"},
        {{"dxp", "--connect", "127.0.0.1:1", "--bind", "127.0.0.1"},
         2,
         "checkers-cli: dxp: --bind goes with --listen\n"},
        {{"dxp", "--listen", "0", "--bind", "localhost"},
         2,
         "checkers-cli: dxp: --bind: 'localhost' is not a numeric IPv4 or IPv6 address "
         "(127.0.0.1, ::1, 0.0.0.0)\n"},
        {{"dxp", "--connect", "nohost"},
         2,
         "checkers-cli: dxp: --connect: expects HOST:PORT (127.0.0.1:27531, [::1]:27531), got "
         "'nohost'\n"},
        {{"dxp", "--connect", "127.0.0.1:70000"},
         2,
         "checkers-cli: dxp: --connect: the port must be a whole number from 1 to 65535, got "
         "'70000'\n"},
        {{"dxp", "--listen", "0", "--colour", "black"},
         2,
         "checkers-cli: dxp: --colour is the initiator's choice; the follower plays the games "
         "it is asked for\n"},
        {{"dxp", "--connect", "127.0.0.1:1", "--ms", "0"},
         2,
         "checkers-cli: dxp: --ms 0 (no time limit) needs --depth\n"},
        {{"dxp", "--connect", "127.0.0.1:1", "--name", std::string(33, 'n')},
         2,
         "checkers-cli: dxp: --name must be 1 to 32 printable ASCII characters, not starting "
         "with a blank\n"},
        {{"dxp", "--connect", "127.0.0.1:1", "--fen", "W:W1:B20"},
         2,
         "checkers-cli: dxp: --fen: FEN 'W:W1:B20': a man of W on square 1, where it would have "
         "been crowned\n"},
        {{"dxp", "--connect", "127.0.0.1:1", "--fen", "W:W33:B"},
         2,
         "checkers-cli: dxp: --fen: no game to play from 'W:W33:B': the side not to move has "
         "no piece\n"},
        {{"dxp", "--connect", "127.0.0.1:1", "--timeout", "2"},
         1,
         "checkers-cli: dxp: cannot connect to 127.0.0.1:1: Connection refused\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        // The time limit keeps a run that starts to listen or wait by mistake from holding up the
        // test.
        const auto run = RunCli(c.args, 30s);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // The help says where a server listens by default.
    std::string help;
    // Joins the help into one line without indents, so that a sentence broken over two lines can
    // still be found. For a blank line find_first_not_of returns npos, on which substr would
    // throw; std::min turns it into the line's length and gives an empty string.
    for (const std::string& line : Lines(RunCli({"dxp", "--help"}).out))
        help += line.substr(std::min(line.find_first_not_of(' '), line.size())) + " ";
    EXPECT_NE(help.find("Listens on 127.0.0.1 unless --bind names another address"),
              std::string::npos)
        << help;
}

}  // namespace
