/*
 * Turns DXP messages into text and back, as fixed-width fields behind a first letter that gives
 * the type. Decode checks length and character range for the whole text, then picks a decoder by
 * that letter; each one checks the length before it reads a field by position, and returns a
 * reason at the first thing wrong. Encode does the reverse with one overload for each type, but
 * does not validate: it pads, cuts or clamps values to their field widths. The NUL that ends a
 * message belongs to the connection and is not part of the text here. Only the form is judged, not
 * whether a turn is legal on the board.
 */
#include "cli/DxpMessage.h"

#include <algorithm>
#include <cstdio>

namespace CheckersCli::Dxp {

namespace {

using checkers::fail;

// A field of `width` decimal digits at `at`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t width) {
    // A field that runs past the end counts as malformed, so callers need no bounds check of their
    // own. Signs and blanks are refused as well; "007" gives 7.
    if (at + width > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Writes exactly `width` digits, since one more would shift every field after it. Values out of
// range are clamped: with width 3, 7 gives "007", 1000 gives "999" and -5 gives "000".
std::string Padded(int value, int width) {
    int most = 1;
    for (int i = 0; i < width; ++i) most *= 10;
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, std::clamp(value, 0, most - 1));
    return text;
}

// Fills a short name with blanks and cuts a long one, so that the fields after it stay in place.
std::string Name(std::string name) {
    name.resize(kNameWidth, ' ');
    return name;
}

// A name as received: its blanks on the right taken off.
std::string Unpadded(std::string_view field) {
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    // A field of nothing but blanks gives an empty name.
    return std::string(field);
}

// A character of a message in a reason: itself when it prints, its code otherwise.
std::string Shown(char c) {
    // Plain char may be signed, so without the cast a byte above 127 would come out negative.
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code >= 0x7f) return "the byte " + std::to_string(code);
    return "'" + std::string(1, c) + "'";
}

// Capitals only. The squares of a board also allow small letters and are checked separately.
bool IsColour(char c) {
    return c == 'W' || c == 'Z';
}

std::string LengthProblem(std::string_view kind, std::size_t length, std::string_view expected) {
    return std::string(kind) + " of " + std::to_string(length) + " characters, expected " +
           std::string(expected);
}

// Expects the version to have been checked by Decode. Positions: 3 to 34 the name, 35 the
// follower's colour, 36 to 38 the minutes, 39 to 41 the moves, 42 the start. Start A ends there,
// at 43 characters; start B adds the colour to move at 43 and 50 squares from 44, which makes 94.
checkers::Result<Message> DecodeGameRequest(std::string_view text) {
    // Everything below indexes the text directly and depends on this test. The size comes first in
    // it, so that text[42] is read only when it exists.
    if (text.size() < 43 || (text[42] == 'A' && text.size() != 43) ||
        (text[42] == 'B' && text.size() != 94) || (text[42] != 'A' && text[42] != 'B')) {
        // A wrong start letter gets its own reason, as no length could be called the expected one.
        if (text.size() >= 43 && text[42] != 'A' && text[42] != 'B')
            return fail("GAMEREQ: the start is " + Shown(text[42]) + ", expected A or B");
        return fail(LengthProblem("GAMEREQ", text.size(), "43 (start A) or 94 (start B)"));
    }
    GameRequest request;
    request.initiatorName = Unpadded(text.substr(3, kNameWidth));
    request.followerColour = text[35];
    if (!IsColour(request.followerColour))
        return fail("GAMEREQ: the follower's colour is " + Shown(text[35]) + ", expected W or Z");
    request.minutes = Digits(text, 36, 3);
    if (request.minutes < 0)
        return fail("GAMEREQ: the thinking time '" + std::string(text.substr(36, 3)) +
                    "' is not three digits");
    request.moves = Digits(text, 39, 3);
    if (request.moves < 0)
        return fail("GAMEREQ: the number of moves '" + std::string(text.substr(39, 3)) +
                    "' is not three digits");
    request.standardStart = text[42] == 'A';
    // With start A, toMove and board keep the values GameRequest begins with.
    if (request.standardStart) return request;
    request.toMove = text[43];
    if (!IsColour(request.toMove))
        return fail("GAMEREQ: the colour to move is " + Shown(text[43]) + ", expected W or Z");
    request.board = std::string(text.substr(44, kBoardSquares));
    // Index 0 is square 1, hence the i + 1 in the reason.
    for (std::size_t i = 0; i < request.board.size(); ++i) {
        const char c = request.board[i];
        if (c != 'e' && c != 'w' && c != 'W' && c != 'z' && c != 'Z')
            return fail("GAMEREQ: square " + std::to_string(i + 1) + " holds " + Shown(c) +
                        ", expected e, w, W, z or Z");
    }
    return request;
}

// Reads "M", four digits of seconds, two each for from, to and the number captured, then two for
// each captured square. "M000527180122" is 5 seconds, 27 to 18, one captured, on 22: 11 + 2 = 13
// characters.
checkers::Result<Message> DecodeMove(std::string_view text) {
    if (text.size() < 11 || (text.size() - 11) % 2 != 0)
        return fail(LengthProblem("MOVE", text.size(), "11 and two more for each capture"));
    Move move;
    move.seconds = Digits(text, 1, 4);
    if (move.seconds < 0) return fail("MOVE: the time is not four digits");
    move.from = Digits(text, 5, 2);
    move.to = Digits(text, 7, 2);
    const int count = Digits(text, 9, 2);
    if (move.from < 0 || move.to < 0 || count < 0)
        return fail("MOVE: the squares and the number captured must be two digits each");
    // Tested before the length, so that an impossible count is named as such.
    if (count > 20) return fail("MOVE: " + std::to_string(count) + " captured, at most 20");
    // The first test only made sure that the length is 11 plus an even number; this one ties it to
    // the count, so the loop below stays inside the text.
    const std::size_t expected = 11 + 2 * static_cast<std::size_t>(count);
    if (text.size() != expected)
        return fail(LengthProblem(
            "MOVE", text.size(),
            std::to_string(expected) + " for " + std::to_string(count) + " captured"));
    for (int i = 0; i < count; ++i) {
        const int square = Digits(text, 11 + 2 * static_cast<std::size_t>(i), 2);
        if (square < 0) return fail("MOVE: a captured square is not two digits");
        move.captured.push_back(square);
    }
    for (const int square : {move.from, move.to})
        if (square < 1 || square > 50)
            return fail("MOVE: no square " + std::to_string(square) + " (squares are 01 to 50)");
    for (std::size_t i = 0; i < move.captured.size(); ++i) {
        const int square = move.captured[i];
        if (square < 1 || square > 50)
            return fail("MOVE: no captured square " + std::to_string(square) +
                        " (squares are 01 to 50)");
        // Looks only among the squares before this one: for 22, 22 the second is found at index 0.
        // With at most 20 entries the repeated search costs little.
        if (std::find(move.captured.begin(), move.captured.begin() + static_cast<long>(i),
                      square) != move.captured.begin() + static_cast<long>(i))
            return fail("MOVE: the captured square " + std::to_string(square) + " is given twice");
    }
    // Ending on the starting square is accepted with captures, because a capturing piece can
    // travel round and come back.
    if (move.from == move.to && move.captured.empty())
        return fail("MOVE: a turn from " + std::to_string(move.from) + " to itself");
    return move;
}

}  // namespace

// Values written as a single digit, the codes and the end reason, must be 0 to 9, as '0' plus the
// value is not checked.
std::string Encode(const Message& message) {
    struct Writer {
        std::string operator()(const GameRequest& m) const {
            std::string text = "R" + std::string(kVersion) + Name(m.initiatorName) +
                               m.followerColour + Padded(m.minutes, 3) + Padded(m.moves, 3);
            if (m.standardStart) return text + "A";
            std::string board = m.board;
            // A short board is filled up with empty squares and a long one cut, to give the exact
            // length Decode demands.
            board.resize(kBoardSquares, 'e');
            return text + "B" + m.toMove + board;
        }
        std::string operator()(const GameAccept& m) const {
            return "A" + Name(m.followerName) + static_cast<char>('0' + m.code);
        }
        // A turn from 32 to 28 after 12 seconds, nothing captured, becomes "M0012322800".
        std::string operator()(const Move& m) const {
            std::string text = "M" + Padded(m.seconds, 4) + Padded(m.from, 2) + Padded(m.to, 2) +
                               Padded(static_cast<int>(m.captured.size()), 2);
            for (const int square : m.captured) text += Padded(square, 2);
            return text;
        }
        std::string operator()(const GameEnd& m) const {
            // The letter is made a std::string first: adding a char to a literal would move a
            // pointer instead of joining text.
            return std::string("E") + static_cast<char>('0' + m.reason) + (m.stop ? '1' : '0');
        }
        std::string operator()(const Chat& m) const {
            // One character less than the limit, to leave room for the "C". Longer text is cut
            // without notice.
            return "C" + m.text.substr(0, kLongestMessage - 1);
        }
        std::string operator()(const BackRequest& m) const {
            return "B" + Padded(m.moveNumber, 3) + m.toMove;
        }
        std::string operator()(const BackAccept& m) const {
            return std::string("K") + static_cast<char>('0' + m.code);
        }
    };
    return std::visit(Writer{}, message);
}

// A request too short to hold a version, such as "R" alone, counts as another version too. The
// test for empty text must come first, since substr(1, 2) throws when the start lies beyond the
// end.
bool IsOtherVersion(std::string_view text) {
    return !text.empty() && text.front() == 'R' && text.substr(1, 2) != kVersion;
}

// The order of the checks matters: front() needs text that is not empty, and the decoders assume
// the length and characters have passed.
checkers::Result<Message> Decode(std::string_view text) {
    if (text.empty()) return fail("an empty message");
    if (text.size() > kLongestMessage)
        return fail("a message of " + std::to_string(text.size()) +
                    " characters, the longest allowed is 127");
    // The cast makes bytes from 128 up compare as such even where char is signed. Positions in the
    // reason count from 1.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        if (code == 0 || code > 127)
            return fail("character " + std::to_string(i + 1) + " is the byte " +
                        std::to_string(code) + ", outside ASCII 1-127");
    }
    switch (text.front()) {
        case 'R':
            if (IsOtherVersion(text))
                return fail("GAMEREQ of version '" + std::string(text.substr(1, 2)) +
                            "', only 01 is known");
            return DecodeGameRequest(text);
        case 'A': {
            // One letter, 32 characters of name and one code digit make 34.
            if (text.size() != 34) return fail(LengthProblem("GAMEACC", text.size(), "34"));
            const char code = text[33];
            if (code < '0' || code > '3')
                return fail("GAMEACC: the code is " + Shown(code) + ", expected 0, 1, 2 or 3");
            // The code was checked as a character, so subtracting '0' gives 0 to 3.
            return GameAccept{Unpadded(text.substr(1, kNameWidth)), code - '0'};
        }
        case 'M':
            return DecodeMove(text);
        case 'E': {
            if (text.size() != 3) return fail(LengthProblem("GAMEEND", text.size(), "3"));
            if (text[1] < '0' || text[1] > '3')
                return fail("GAMEEND: the reason is " + Shown(text[1]) + ", expected 0, 1, 2 or 3");
            if (text[2] != '0' && text[2] != '1')
                return fail("GAMEEND: the stop code is " + Shown(text[2]) + ", expected 0 or 1");
            // "E11" gives reason 1 with stop set; "E00" gives reason 0 without it.
            return GameEnd{text[1] - '0', text[2] == '1'};
        }
        case 'C':
            if (text.size() < 2) return fail("a CHAT without text");
            return Chat{std::string(text.substr(1))};
        case 'B': {
            if (text.size() != 5) return fail(LengthProblem("BACKREQ", text.size(), "5"));
            const int number = Digits(text, 1, 3);
            // Catches both the -1 Digits returns for a malformed field and the 0 of "000".
            if (number < 1) return fail("BACKREQ: the move number must be 001 to 999");
            if (!IsColour(text[4]))
                return fail("BACKREQ: the colour is " + Shown(text[4]) + ", expected W or Z");
            return BackRequest{number, text[4]};
        }
        case 'K': {
            if (text.size() != 2) return fail(LengthProblem("BACKACC", text.size(), "2"));
            if (text[1] < '0' || text[1] > '2')
                return fail("BACKACC: the code is " + Shown(text[1]) + ", expected 0, 1 or 2");
            return BackAccept{text[1] - '0'};
        }
        default:
            return fail("unknown message type " + Shown(text.front()));
    }
}

// The names are looked up by the variant's index, so they must stand in the same order as the
// alternatives of Message; a new type needs its name at the matching place.
std::string_view KindName(const Message& message) {
    static constexpr std::string_view kNames[] = {"GAMEREQ", "GAMEACC", "MOVE",   "GAMEEND",
                                                  "CHAT",    "BACKREQ", "BACKACC"};
    return kNames[message.index()];
}

}  // namespace CheckersCli::Dxp
